/*
 * Works out activity and paths by walking up the parent transforms, and reports flips of the
 * active flag and new components to the current world, if there is one.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace hw {

GameObject::GameObject() = default;

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
    if (!g->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // Taken before the flag flips, as it cannot be worked out afterwards. Under an inactive parent
  // it is false, and activity stays false after SetActive(true).
  bool was = activeInHierarchy();
  activeSelf_ = value;
  if (World* w = World::Current()) w->OnActiveChanged(this, was);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c, unsigned callbackMask, bool runLifecycle) {
  Component* raw = c.get();
  // Owner and list entry are set before the world is told, since Awake may run inside that call
  // and look up siblings.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (World* w = World::Current()) w->OnComponentAdded(raw, callbackMask, runLifecycle);
  return raw;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->TypeName() == typeName && !c->IsDestroyRequested()) return c.get();
  return nullptr;
}

std::string GameObject::Path() const {
  std::string p = name_;
  for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
  return p;
}

}  // namespace hw
