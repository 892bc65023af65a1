#include "engine/scene/template_pool.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/tween/tweens.h"

namespace hw {

TemplatePool& TemplatePool::Of(World& world) { return world.Extension<TemplatePool>(); }

TemplatePool::Item* TemplatePool::Find(GameObject* copy) {
  for (Item& it : items_)
    if (it.object.Get() == copy) return &it;
  return nullptr;
}

GameObject* TemplatePool::Take(const std::string& templateName, Transform* parent) {
  // Forget copies destroyed from outside (their handles read empty).
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Item& it) { return !it.object; }), items_.end());
  for (Item& it : items_) {
    GameObject* g = it.object.Get();
    if (it.taken || it.name != templateName || g->IsDestroyRequested()) continue;
    it.taken = true;
    if (g->transform()->parent() != parent) g->transform()->SetParent(parent, /*worldPositionStays=*/false);
    // Last among its siblings, as a new copy would be: drawn above the older ones.
    if (parent) g->transform()->SetSiblingIndex(parent->childCount() - 1);
    g->SetActive(true);
    return g;
  }
  GameObject* g = InstantiateTemplate(templateName, parent);
  if (!g) return nullptr;
  items_.push_back({templateName, Ref<GameObject>(g), true});
  return g;
}

void TemplatePool::Release(GameObject* copy, float seconds) {
  Item* it = copy ? Find(copy) : nullptr;
  if (!it) return;
  Ref<GameObject> ref(copy);
  TemplatePool* self = this;
  auto hide = [self, ref] {
    GameObject* g = ref.Get();
    if (!g) return;
    g->SetActive(false);
    if (Item* item = self->Find(g)) item->taken = false;
  };
  if (seconds <= 0.0f) {
    hide();
    return;
  }
  // Game time, as a delayed destroy would count it; the pool outlives the tween
  // (both belong to the world).
  Tweens::DelayedCall(seconds, hide, /*ignoreTimeScale=*/false);
}

void TemplatePool::Prewarm(const std::string& templateName, int count, Transform* parent) {
  // Every new copy is shown until all of them exist, then all are hidden: the lists
  // their showing joins (enabled renderers, event handlers) grow here to what the
  // same copies shown together in play will need.
  const std::size_t first = items_.size();
  for (int n = CopiesOf(templateName); n < count; ++n) {
    GameObject* g = InstantiateTemplate(templateName, parent);
    if (!g) break;
    items_.push_back({templateName, Ref<GameObject>(g), false});
  }
  for (std::size_t i = first; i < items_.size(); ++i) {
    GameObject* g = items_[i].object.Get();
    if (!g) continue;
    warmScratch_.clear();
    g->GetComponentsInChildren<Component>(warmScratch_, /*includeInactive=*/true);
    for (Component* c : warmScratch_) c->OnPrewarm();
    g->SetActive(false);
  }
}

int TemplatePool::CopiesOf(std::string_view templateName) const {
  int n = 0;
  for (const Item& it : items_)
    if (it.name == templateName && it.object) ++n;
  return n;
}

}  // namespace hw
