/*
 * Records a freshly built object tree and puts it back between uses, so the same objects serve
 * again. Capture walks the tree depth first and fills objects_ and components_ in step; Restorable
 * and Restore walk them again with one running index into components_, so both lists must keep the
 * order CaptureTree gave them. A round goes Capture, play, Hide, then Restorable before Restore.
 * DestroyOrHide ties play to this by looking for the mark that Capture puts on the root.
 */
#include "engine/scene/reusable_copy.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

namespace hw {

void DestroyOrHide(GameObject* obj, float delaySeconds) {
  if (!obj) return;
  // Inactive parents count too; otherwise a part of an already hidden copy would be destroyed and
  // the copy lost for reuse.
  if (!obj->GetComponentInParent<KeptCopyMark>(/*includeInactive=*/true)) {
    Destroy(obj, delaySeconds);
    return;
  }
  if (delaySeconds <= 0.0f) {
    obj->SetActive(false);
    return;
  }
  // Game time, as the delayed destruction counts it; the copy's Hide() kills it.
  Ref<GameObject> ref(obj);
  Tweens::DelayedCall(
      delaySeconds,
      [ref] {
        if (GameObject* g = ref.Get()) g->SetActive(false);
      },
      /*ignoreTimeScale=*/false)
      .SetTarget(obj);
}

GameObject* ReusableCopy::root() const { return root_.Get(); }

void ReusableCopy::CaptureTree(GameObject* g) {
  Transform* t = g->transform();
  ObjectState s;
  s.object = g;
  s.position = t->localPosition();
  s.rotation = t->localRotation();
  s.scale = t->localScale();
  s.active = g->activeSelf();
  s.children = t->childCount();
  s.components = static_cast<int>(g->components().size());
  objects_.push_back(s);
  for (const auto& c : g->components()) {
    components_.push_back({Ref<Component>(c.get()), c->enabled()});
    buildOrder_.emplace_back(c.get());
  }
  for (Transform* child : t->children()) CaptureTree(child->gameObject());
}

void ReusableCopy::Capture(GameObject* root) {
  objects_.clear();
  components_.clear();
  buildOrder_.clear();
  root_ = root;
  if (!root) return;
  // The mark goes on before the tree is walked, so it counts among the root's captured components.
  // Added afterwards, it would be destroyed by Restore() as something play added.
  if (!root->GetComponent<KeptCopyMark>()) root->AddComponent<KeptCopyMark>();
  CaptureTree(root);
  // Instance ids grow as objects are made: their order is the build order (a
  // template's own components come before those an entry using it adds, even
  // when the template's children were built in between).
  std::stable_sort(buildOrder_.begin(), buildOrder_.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    return a.Get()->GetInstanceID() < b.Get()->GetInstanceID();
  });
}

bool ReusableCopy::Restorable() const {
  GameObject* root = root_.Get();
  if (!root || objects_.empty()) return false;
  const World* world = World::Current();
  std::size_t next = 0;
  for (const ObjectState& s : objects_) {
    const GameObject* g = s.object.Get();
    if (!g || (world && world->IsDestroyPending(g))) return false;
    if (g->transform()->childCount() != s.children) return false;
    const auto& list = g->components();
    // Extra components are fine, as long as the captured ones still fill the first places. With 3
    // captured and 5 present, indexes 0 to 2 are compared and 3 and 4 are left for Restore() to
    // remove.
    if (static_cast<int>(list.size()) < s.components) return false;
    for (int i = 0; i < s.components; ++i) {
      const Component* c = components_[next++].component.Get();
      if (!c || c != list[static_cast<std::size_t>(i)].get() || (world && world->IsDestroyPending(c))) return false;
    }
  }
  return true;
}

void ReusableCopy::Hide() {
  GameObject* root = root_.Get();
  if (!root) return;
  root->SetActive(false);
  for (const ObjectState& s : objects_) {
    GameObject* g = s.object.Get();
    if (!g) continue;
    // A tween's target may be the object or one of its components, so both are killed.
    Tweens::Kill(g);
    for (const auto& c : g->components()) {
      Tweens::Kill(c.get());
      c->CancelInvoke();
    }
  }
}

void ReusableCopy::Restore() {
  GameObject* root = root_.Get();
  if (!root) return;
  if (root->activeSelf()) root->SetActive(false);
  std::size_t next = 0;
  for (const ObjectState& s : objects_) {
    GameObject* g = s.object.Get();
    if (!g) {
      // Steps over the lost object's records, so that the next object reads its own.
      next += static_cast<std::size_t>(s.components);
      continue;
    }
    // What play added goes again.
    const auto& list = g->components();
    for (std::size_t i = static_cast<std::size_t>(s.components); i < list.size(); ++i)
      if (!list[i]->IsDestroyRequested()) Destroy(list[i].get());
    Transform* t = g->transform();
    t->set_localPosition(s.position);
    t->set_localRotation(s.rotation);
    t->set_localScale(s.scale);
    // The root is left out, so the copy stays hidden whatever flag was captured for it.
    if (g != root) g->SetActive(s.active);
    for (int i = 0; i < s.components; ++i) {
      const ComponentState& cs = components_[next++];
      Component* c = cs.component.Get();
      if (c && c != t && c->enabled() != cs.enabled) c->set_enabled(cs.enabled);
    }
  }
  // Runs after the whole tree is back, so an OnReuse() that looks at other objects finds them
  // restored as well.
  for (const Ref<Component>& r : buildOrder_)
    if (Component* c = r.Get()) c->OnReuse();
}

}  // namespace hw
