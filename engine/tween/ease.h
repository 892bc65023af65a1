#pragma once
// Easing curves: the Penner set. Values are numbered in the order scene files use
// (Unset = 0, Linear = 1, then In/Out/InOut of each family), so a number in a
// scene file names the same curve everywhere.
#include <cstdint>

namespace hw {

enum class Ease : std::int32_t {
  Unset = 0,  // the library's default (out-quad) applies
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

constexpr float kDefaultBackOvershoot = 1.70158f;

// Eased progress for t in 0..1 (t outside is clamped). Back and elastic curves leave
// 0..1 on the way; every curve gives 0 at t = 0 and 1 at t = 1. Unset reads as out-quad.
float EaseValue(Ease ease, float t, float overshoot = kDefaultBackOvershoot);

// "OutQuad" and so on; "Unset" for unknown values.
const char* EaseName(Ease ease);

}  // namespace hw
