#pragma once
// The screen's edges glow when the craft's combo starts: a frame of light (a
// canvas group over four edge strips) flares in and fades out once per start, on
// real time. One flare per combo start keeps it far under three flashes a second.
#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace hw {

class PlayerController;

class ComboEdgeGlow : public Component {
 public:
  Ref<PlayerController> craft;
  Ref<CanvasGroup> glow;
  float fadeInSeconds = 0.08f;
  float holdSeconds = 0.25f;
  float fadeOutSeconds = 0.5f;
  // With reduced flashing: the glow rises this slowly to this much of its light.
  static constexpr float kCalmRiseSeconds = 0.5f;
  static constexpr float kCalmPeak = 0.5f;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void Flare();
  int Flares() const { return flares_; }

 private:
  void Subscribe(bool on);
  bool subscribed_ = false;
  Sequence fade_;
  int flares_ = 0;
};

}  // namespace hw
