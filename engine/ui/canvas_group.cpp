/*
 * Combines the enabled canvas groups from an object up to its root; a null object gives the
 * defaults.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace hw {

GroupState EffectiveGroupState(const GameObject* go) {
  GroupState s;
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    auto* g = t->gameObject()->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    s.alpha *= g->alpha;
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    // Tested after the merge, so this group's own values still count.
    if (g->ignoreParentGroups) break;
  }
  return s;
}

}  // namespace hw
