#pragma once
// The revival offer's countdown: digits 3, 2, 1 over a shrinking bar on scaled
// time, a tick at each whole second and an end sound, then onCountdownFinished.
// It holds while the window has lost the focus (the player switched away or hid
// the browser tab) and goes on when the focus comes back.
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace hw {

class RingSfxController;
class Slider;

class RevivalCountdownUI : public Component {
 public:
  Ref<GameObject> countdownRoot;
  Ref<GameObject> threeImage;
  Ref<GameObject> twoImage;
  Ref<GameObject> oneImage;
  Ref<Slider> countdownSlider;
  float durationSeconds = 3.0f;
  Ref<RingSfxController> ringSfxController;  // the scene's first one (inactive included) when empty
  Event<> onCountdownFinished;
  RoutineHandle routine;
  float remainingSeconds = 0.0f;
  std::int32_t lastWhole = 0;

  void Awake() override;
  void Begin(float seconds);
  void StartCountdown();
  void StopCountdown();
  bool IsCounting() const { return routine && IsRoutineRunning(routine); }

 private:
  Routine Countdown();
  void ShowDigits(float left);
  void HideDigits();
};

}  // namespace hw
