#pragma once
// Settings every new tween manager starts from (Tweens::Init changes them).
#include "engine/tween/tween_types.h"

namespace hw {
TweenSettings& ProcessTweenSettings();
}  // namespace hw
