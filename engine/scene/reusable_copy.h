#pragma once
// A built copy (of a template, say) kept to be used again instead of being
// destroyed and built anew: building a copy costs thousands of allocations,
// reusing one costs none.
//
// Capture() right after the copy is built records what play may change: every
// object's active flag and local pose, every component's enabled flag, and the
// order its components were built in. Restore() puts all of that back, so the
// copy starts its next use as a new copy would.
//
// What play may do to a kept copy and still have it restored:
//   - move, turn, scale, show and hide its objects; switch components on and off;
//   - add components to its objects (a falling piece's physics body): Restore()
//     destroys them;
//   - end an object's part in play with DestroyOrHide() instead of Destroy(): inside
//     a kept copy it only hides the object (a collected coin, a ring's fallen parts),
//     elsewhere it destroys it as before.
// A copy that lost an object or component, holds one waiting for destruction or got
// new child objects cannot be restored (Restorable() is false): destroy it instead.
//
// Hide() takes the copy out of play: it is deactivated (its routines stop with
// that), and its tweens and delayed calls are killed. Restore() leaves it hidden,
// runs every component's OnReuse() (component.h) in build order, and the caller
// places and shows it. Nothing here allocates once Capture() has run, except when
// Restore() destroys added components (destruction itself allocates nothing).
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hw {

class GameObject;

// Marks the root of a kept copy (added by Capture()); DestroyOrHide() looks for it.
class KeptCopyMark final : public Component {};

// Destroys `obj` after `delaySeconds` of game time, or, when it lies inside a kept
// copy, hides it then instead.
void DestroyOrHide(GameObject* obj, float delaySeconds = 0.0f);

class ReusableCopy {
 public:
  // Records the copy's state; call once, right after it is built (before play changes it).
  void Capture(GameObject* root);
  GameObject* root() const;
  // Every captured object and component is still there and none waits for
  // destruction, and no object gained children.
  bool Restorable() const;
  void Hide();
  // Back to the captured state (see above). The root stays hidden.
  void Restore();

 private:
  struct ObjectState {
    Ref<GameObject> object;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    bool active = true;
    int children = 0;
    int components = 0;
  };
  struct ComponentState {
    Ref<Component> component;
    bool enabled = true;
  };
  void CaptureTree(GameObject* g);
  Ref<GameObject> root_;
  std::vector<ObjectState> objects_;        // the tree, parents before children
  std::vector<ComponentState> components_;  // each object's own, in objects_ order
  std::vector<Ref<Component>> buildOrder_;  // the same components as built
};

}  // namespace hw
