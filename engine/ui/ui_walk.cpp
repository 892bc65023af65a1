/*
 * Gathers a canvas's graphics by a depth-first walk that starts from the group state above the
 * canvas. Walk takes the state by value, so a group affects its own object and descendants but not
 * its siblings.
 */
#include "engine/ui/ui_walk.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace hw {
namespace {

void Walk(GameObject* go, Canvas* canvas, GroupState state, std::vector<UiElement>& out) {
  // An inactive object drops its whole subtree, whereas a disabled graphic further down drops only
  // itself.
  if (!go->activeSelf() || go->IsDestroyRequested()) return;
  if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) {
    // The reset comes before this group's own values are applied, so they still count. Without it,
    // a parent alpha of 0.5 and an own alpha of 0.5 give 0.25.
    if (g->ignoreParentGroups) state = {};
    state.alpha *= g->alpha;
    state.interactable = state.interactable && g->interactable;
    state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
  }
  for (auto& c : go->components()) {
    auto* gr = dynamic_cast<Graphic*>(c.get());
    if (gr && gr->enabled() && !gr->IsDestroyRequested()) out.push_back({gr, canvas, state});
  }
  for (Transform* ch : go->transform()->children()) Walk(ch->gameObject(), canvas, state, out);
}

}  // namespace

void CollectGraphics(Canvas* canvas, std::vector<UiElement>& out) {
  if (!canvas || !canvas->gameObject()->activeInHierarchy()) return;
  // Groups above the canvas still apply (a faded parent panel).
  GroupState above;
  if (Transform* p = canvas->transform()->parent()) above = EffectiveGroupState(p->gameObject());
  Walk(canvas->gameObject(), canvas, above, out);
}

}  // namespace hw
