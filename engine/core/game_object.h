/*
 * Holds an object's components and finds them by type on the object itself, down through its
 * children or up through its parents. Both tree searches go through the transforms and apply
 * GetComponent or GetComponents at each object, so they share its rules: a component matches by
 * dynamic_cast, and one whose destruction was requested is passed over. The Component lookups at
 * the end forward to the same searches on the owner.
 */
#pragma once
// A named thing in a scene: a transform, ordered components, a tag, a layer and
// an active flag.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace hw {

class Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int l) { layer_ = l; }

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  // Adds a component of type T. On an active object its Awake and OnEnable run at once.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    // The callback mask is worked out here, while T is still known; past this call the component
    // is only a Component pointer.
    Attach(std::move(c), CallbackMaskOf<T>());
    return raw;
  }
  // Adds an already built component (the registry's factories use this).
  Component* AddComponent(std::unique_ptr<Component> c, unsigned callbackMask, bool runLifecycle = true);

  template <typename T>
  T* GetComponent() const {
    // Goes in the order of adding, so the first match wins. T may be a base class or an interface,
    // because the cast is dynamic.
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    // Appends without clearing, which lets GetComponentsInChildren gather a whole tree into one
    // vector.
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // Repeated at each level of the recursion, so an inactive child is skipped together with
    // everything below it.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    // Depth first: a match deep under the first child is returned before one directly on the
    // second child.
    for (Transform* ch : transform_->children())
      if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents<T>(out);
    for (Transform* ch : transform_->children()) ch->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g; g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr) {
      // Skips the object but keeps climbing, since an ancestor can be active above an inactive
      // one. With an active root, an inactive middle and a leaf, a search from the leaf passes
      // over leaf and middle and looks only at the root.
      if (!includeInactive && !g->activeInHierarchy()) continue;
      if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* GetComponentByTypeName(std::string_view typeName) const;

  // Object path from the scene root, names joined by '/'.
  std::string Path() const;

 private:
  friend class World;
  friend class Transform;
  // Private, so that only the friends and the class itself can create one.
  GameObject();
  void Attach(std::unique_ptr<Component> c, unsigned callbackMask) { AddComponent(std::move(c), callbackMask, true); }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // The hierarchy walks use this without a null check, so it must be set before any of them runs.
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::size_t worldIndex_ = 0;
  bool removed_ = false;  // callbacks done, deleted at the next compaction
  // Owns the components. Growing the vector moves the pointers, not the components, so raw
  // pointers handed out by AddComponent stay valid.
  std::vector<std::unique_ptr<Component>> components_;
};

// Defined here rather than in component.h, where GameObject is only declared; code that calls
// these lookups needs this header.
template <typename T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace hw
