/*
 * Computes eased progress from closed formulas and gives curve numbers their names. EaseValue
 * settles both ends first, so its switch sees only t strictly between 0 and 1. The three bounce
 * curves share OutBounce, which is flipped for the in form and squeezed into each half for the
 * in-out form. No state is kept between calls.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace hw {
namespace {

constexpr float kPiF = 3.14159265358979323846f;

// Four arcs of the same parabola, each shifted to its own lowest point and raised so that it meets
// its neighbours. For t = 0.5, past 1/2.75 but below 2/2.75, t becomes about -0.0455 and the
// result is 0.0156 + 0.75, about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t, float s) {
  // The ends are returned exactly because some formulas miss them: InExpo would give 2^-10, about
  // 0.001, at t = 0.
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPiF * 0.5f);
    case Ease::OutSine: return std::sin(t * kPiF * 0.5f);
    case Ease::InOutSine: return -0.5f * (std::cos(kPiF * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::Unset:
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = t - 1.0f; return u * u * u + 1.0f; }
    case Ease::InOutCubic: {
      // Both halves give 0.5 in the middle: 4 * 0.125 on this side, and u = -1, so -0.5 + 1, on
      // the other.
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { float u = t - 1.0f; return 1.0f - u * u * u * u; }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      float u = t - 1.0f;
      return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { float u = t - 1.0f; return u * u * u * u * u + 1.0f; }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u * u * u + 1.0f;
    }
    case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
      return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: { float u = t - 1.0f; return std::sqrt(1.0f - u * u); }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
      float u = 2.0f * t - 2.0f;
      return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    // Elastic: amplitude 1, period 0.3 (0.45 for in-out), as in the classic formulas.
    case Ease::InElastic: {
      constexpr float p = 0.3f, sh = p / 4.0f;
      float u = t - 1.0f;
      // The quarter-period shift puts the sine at -1 when u reaches 0, so the curve arrives at 1.
      return -std::pow(2.0f, 10.0f * u) * std::sin((u - sh) * (2.0f * kPiF) / p);
    }
    case Ease::OutElastic: {
      constexpr float p = 0.3f, sh = p / 4.0f;
      return std::pow(2.0f, -10.0f * t) * std::sin((t - sh) * (2.0f * kPiF) / p) + 1.0f;
    }
    case Ease::InOutElastic: {
      constexpr float p = 0.45f, sh = p / 4.0f;
      float u = 2.0f * t - 1.0f;
      if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - sh) * (2.0f * kPiF) / p);
      return 0.5f * std::pow(2.0f, -10.0f * u) * std::sin((u - sh) * (2.0f * kPiF) / p) + 1.0f;
    }
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: { float u = t - 1.0f; return u * u * ((s + 1.0f) * u + s) + 1.0f; }
    case Ease::InOutBack: {
      // Halving the output would halve the overshoot too; raising the default 1.70158 to about
      // 2.595 keeps the dip near 0.1, as in InBack.
      float s2 = s * 1.525f;
      float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
      u -= 2.0f;
      return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
  }
  return -t * (t - 2.0f);  // unknown numbers behave like the default
}

const char* EaseName(Ease ease) {
  // Indexed by the enum's value, so the order must follow Ease exactly: OutQuad is 6 and the
  // seventh name. A curve added to the enum needs its name at the same place.
  static const char* const kNames[] = {
      "Unset",     "Linear",     "InSine",       "OutSine",   "InOutSine",  "InQuad",       "OutQuad",
      "InOutQuad", "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",     "InOutQuart",
      "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",    "OutExpo",    "InOutExpo",    "InCirc",
      "OutCirc",   "InOutCirc",  "InElastic",    "OutElastic", "InOutElastic", "InBack",    "OutBack",
      "InOutBack", "InBounce",   "OutBounce",    "InOutBounce"};
  auto i = static_cast<int>(ease);
  if (i < 0 || i >= static_cast<int>(sizeof kNames / sizeof kNames[0])) return "Unset";
  return kNames[i];
}

}  // namespace hw
