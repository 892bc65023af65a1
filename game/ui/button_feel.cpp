#include "game/ui/button_feel.h"

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "game/audio/ring_sfx_controller.h"
#include "game/core/assist_settings.h"

namespace hw {

void ButtonFeel::OnEnable() { Button::Pressed().Add(this, &ButtonFeel::OnPressed); }
void ButtonFeel::OnDisable() { Button::Pressed().Remove(this, &ButtonFeel::OnPressed); }

void ButtonFeel::OnPressed(Button& button) {
  Transform* t = button.transform();
  if (t != transform() && !t->IsChildOf(transform())) return;
  ++presses_;
  if (RingSfxController* s = sfx.Get()) s->PlayButton();
  if (assist::Current().reduceMotion) return;  // heard, not shaken
  // From its resting scale (a play scene's buttons are unscaled): a punch that starts
  // while another runs would drift.
  Tweens::Kill(t);
  t->set_localScale({1, 1, 1});
  Tweens::DOPunchScale(t, punch, punchSeconds, 8, 0.8f).SetUpdate(true);
}

}  // namespace hw
