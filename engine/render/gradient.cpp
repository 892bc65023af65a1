/*
 * Evaluates timed keys, for gradients and curves alike, through one shared sampler. SetKeys and
 * the LinearCurve constructor sort the keys by time, and Sample relies on that order, stopping at
 * the first key at or after t. Colour and alpha are sampled from separate lists, so their key
 * times need not match.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace hw {
namespace {

// Value at t between the surrounding keys; shared by colour, alpha and curve keys.
template <typename K, typename Get>
float Sample(const std::vector<K>& keys, float t, GradientMode mode, Get get) {
  if (keys.empty()) return 1.0f;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      if (mode == GradientMode::Fixed) return get(keys[i]);
      float span = keys[i].time - keys[i - 1].time;
      // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.1 / 0.4 = 0.25.
      float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
      return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
    }
  }
  // A NaN t fails each comparison above and ends here; curves pass t unchecked.
  return get(keys.back());
}

}  // namespace

Gradient Gradient::FromTo(Color a, Color b) {
  Gradient g;
  g.SetKeys({{a, 0.0f}, {b, 1.0f}}, {{a.a, 0.0f}, {b.a, 1.0f}});
  return g;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  for (auto& k : colorKeys) k.time = Clamp01(k.time);
  for (auto& k : alphaKeys) k.time = Clamp01(k.time);
  // Stable, so two keys at one time keep their given order and make a hard step.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
  // Infinity counts as non-finite too, so it gives the start and not the end.
  t = Clamp01(IsFinite(t) ? t : 0.0f);
  float r = Sample(colorKeys_, t, mode, [](const GradientColorKey& k) { return k.color.r; });
  float g = Sample(colorKeys_, t, mode, [](const GradientColorKey& k) { return k.color.g; });
  float b = Sample(colorKeys_, t, mode, [](const GradientColorKey& k) { return k.color.b; });
  float a = Sample(alphaKeys_, t, mode, [](const GradientAlphaKey& k) { return k.alpha; });
  return {r, g, b, a};
}

LinearCurve::LinearCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float LinearCurve::Evaluate(float t) const {
  return Sample(keys_, t, GradientMode::Blend, [](const CurveKey& k) { return k.value; });
}

}  // namespace hw
