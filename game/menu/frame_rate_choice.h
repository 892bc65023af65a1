#pragma once
// The frame-rate choice of the settings panel: 60, 120 or the display's own rate,
// written to keys::kFrameRate and put in force at once (ApplyFrameRateSetting).
// With the key absent each scene keeps its own rate and no option is marked.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace hw {

class FrameRateChoice : public Component {
 public:
  // The marks of 60, 120 and the display's rate, in that order.
  std::vector<Ref<GameObject>> marks;

  void Start() override { Refresh(); }
  // 60, 120, or 0 for the display's rate; anything else changes nothing.
  void Choose(int rate);
  void Refresh();
};

}  // namespace hw
