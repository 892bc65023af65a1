/*
 * Runs the countdown as a routine that takes one step per frame. Begin sets the time and
 * StartCountdown resets the display and starts the routine, which updates digits, slider and ticks
 * until no time is left. It then hides the display, plays the end sound and tells the listeners;
 * StopCountdown ends it early without the sound or the event.
 */
#include "game/run/revival_countdown_ui.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/slider.h"
#include "game/audio/ring_sfx_controller.h"

namespace hw {

namespace {
void Show(const Ref<GameObject>& obj, bool shown) {
  if (GameObject* g = obj.Get(); g && g->activeSelf() != shown) g->SetActive(shown);
}
}  // namespace

void RevivalCountdownUI::Awake() {
  if (!ringSfxController) ringSfxController = FindObjectOfType<RingSfxController>(/*includeInactive=*/true);
}

void RevivalCountdownUI::Begin(float seconds) {
  durationSeconds = seconds;
  remainingSeconds = seconds;
  StartCountdown();
}

void RevivalCountdownUI::StartCountdown() {
  // Ends an earlier countdown first: two routines would both subtract the frame time and run the
  // clock at double speed.
  StopCountdown();
  Show(countdownRoot, true);
  HideDigits();
  if (Slider* s = countdownSlider.Get()) {
    s->minValue = 0.0f;
    s->maxValue = durationSeconds;
    s->SetValueWithoutNotify(std::max(remainingSeconds, 0.0f));
  }
  // The routine ticks only when the whole second drops, so the opening number needs its tick here.
  if (remainingSeconds > 0.0f)
    if (RingSfxController* sfx = ringSfxController.Get()) sfx->PlayCountdownTick();
  lastWhole = static_cast<std::int32_t>(std::ceil(remainingSeconds));
  routine = StartRoutine(Countdown());
}

void RevivalCountdownUI::StopCountdown() {
  if (routine) StopRoutine(routine);
  HideDigits();
  Show(countdownRoot, false);
}

void RevivalCountdownUI::ShowDigits(float left) {
  // The upper bound belongs to each digit: 2.5 shows three, exactly 2.0 shows two and 1.0 shows
  // one. More than 3 seconds also shows three.
  Show(threeImage, left > 2.0f);
  Show(twoImage, left > 1.0f && left <= 2.0f);
  Show(oneImage, left > 0.0f && left <= 1.0f);
}

void RevivalCountdownUI::HideDigits() {
  Show(threeImage, false);
  Show(twoImage, false);
  Show(oneImage, false);
}

Routine RevivalCountdownUI::Countdown() {
  while (remainingSeconds > 0.0f) {
    ShowDigits(remainingSeconds);
    if (Slider* s = countdownSlider.Get()) s->SetValueWithoutNotify(remainingSeconds);
    if (Input::HasFocus()) remainingSeconds -= Time::deltaTime();
    const auto w = static_cast<std::int32_t>(std::ceil(remainingSeconds));
    // Rounded up, 2.01 is still 3 and 1.99 is 2, which ticks. Zero is left out because the end
    // sound marks it.
    if (w > 0 && w < lastWhole) {
      if (RingSfxController* sfx = ringSfxController.Get()) sfx->PlayCountdownTick();
      lastWhole = w;
    }
    co_await NextFrame();
  }
  HideDigits();
  Show(countdownRoot, false);
  if (RingSfxController* sfx = ringSfxController.Get()) sfx->PlayCountdownEnd();
  // Cleared before the event, so a listener finds IsCounting false and can start a new countdown
  // without stopping this routine from within.
  routine = {};
  onCountdownFinished.Invoke();
}

}  // namespace hw
