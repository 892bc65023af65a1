#pragma once
// Colour gradients (colour keys and alpha keys at 0..1) and a piecewise-linear
// curve, as trails and particles use them.
#include <vector>

#include "engine/core/math.h"

namespace hw {

struct GradientColorKey {
  Color color{1, 1, 1, 1};  // alpha ignored; alpha comes from the alpha keys
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  Gradient() = default;
  // Two keys, from one colour (with its alpha) to the other.
  static Gradient FromTo(Color a, Color b);

  // Keys are kept sorted by time; times are clamped to 0..1.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }
  // Room for this many keys of each kind: copying a gradient of up to that many
  // into this one then allocates nothing (a trail switching gradients in play).
  void Reserve(std::size_t keys) {
    colorKeys_.reserve(keys);
    alphaKeys_.reserve(keys);
  }
  GradientMode mode = GradientMode::Blend;

  // Colour at t (clamped to 0..1). Before the first key the first key holds, after
  // the last the last; no keys at all gives white / opaque. Fixed mode steps to
  // the first key at or after t.
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
};

// Linear between keys, constant outside them; an empty curve is 1 everywhere.
class LinearCurve {
 public:
  LinearCurve() = default;
  explicit LinearCurve(std::vector<CurveKey> keys);
  static LinearCurve Line(float from, float to) { return LinearCurve({{0, from}, {1, to}}); }
  bool Empty() const { return keys_.empty(); }
  const std::vector<CurveKey>& Keys() const { return keys_; }
  float Evaluate(float t) const;

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace hw
