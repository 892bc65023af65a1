/*
 * Plays a rise, hold and fall on a canvas group's alpha when the craft's combo event fires. The
 * handler is attached while the component is enabled, and disabling it also stops a running fade.
 */
#include "game/effects/combo_edge_glow.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/core/assist_settings.h"
#include "game/player/player_controller.h"

namespace hw {

void ComboEdgeGlow::Start() {
  if (CanvasGroup* g = glow.Get()) g->alpha = 0.0f;
}

void ComboEdgeGlow::OnEnable() { Subscribe(true); }
void ComboEdgeGlow::OnDisable() {
  Subscribe(false);
  if (fade_.IsActive()) fade_.Kill();
}

void ComboEdgeGlow::Subscribe(bool on) {
  PlayerController* pc = craft.Get();
  if (!pc) return;
  // Removing the old handler first keeps a repeated enable from adding a second one, which would
  // flare twice per start.
  if (subscribed_) pc->RingComboStartedExternal.Remove(this, &ComboEdgeGlow::Flare);
  subscribed_ = false;
  if (on) {
    pc->RingComboStartedExternal.Add(this, &ComboEdgeGlow::Flare);
    subscribed_ = true;
  }
}

void ComboEdgeGlow::Flare() {
  CanvasGroup* g = glow.Get();
  if (!g) return;
  ++flares_;
  Log::Info("[Feel] combo edge glow");
  if (fade_.IsActive()) fade_.Kill();
  g->alpha = 0.0f;
  // Reduced flashing: a slow rise to half the light, no flare.
  const bool calm = assist::Current().reduceFlashing;
  Sequence sequence = Sequence::Create();
  // With the default fields the calm rise takes max(0.08, 0.5) = 0.5 seconds to alpha 0.5.
  sequence.Append(Tweens::To(
      g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, calm ? kCalmPeak : 1.0f,
      calm ? std::max(fadeInSeconds, kCalmRiseSeconds) : fadeInSeconds));
  sequence.AppendInterval(holdSeconds);
  sequence.Append(Tweens::To(
      g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0.0f, fadeOutSeconds));
  sequence.SetUpdate(true);
  fade_ = sequence;
}

}  // namespace hw
