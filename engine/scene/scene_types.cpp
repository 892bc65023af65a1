/*
 * Registers Transform with the registry under the name scene data uses, tying each property name
 * to its getter and, where there is one, its setter. The two active flags live on the game object,
 * so lambdas forward to it; activeInHierarchy gets no setter and can only be read, while
 * activeSelf is written through SetActive.
 */
#include "engine/scene/scene_types.h"

#include "engine/core/transform.h"
#include "engine/scene/registry.h"

namespace hw {

void RegisterSceneTypes() {
  static bool done = false;
  if (done) return;
  // Set before registering, so a second call returns early and Transform is registered once per
  // process.
  done = true;
  Registry::Register<Transform>("Transform")
      .Property("position", &Transform::position, &Transform::set_position)
      .Property("localPosition", &Transform::localPosition, &Transform::set_localPosition)
      .Property("eulerAngles", &Transform::eulerAngles, &Transform::set_eulerAngles)
      .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::set_localEulerAngles)
      .Property("localScale", &Transform::localScale, &Transform::set_localScale)
      .Property("rotation", &Transform::rotation, &Transform::set_rotation)
      .Property<Transform, bool>("activeInHierarchy",
                                 std::function<bool(const Transform*)>(
                                     [](const Transform* t) { return t->gameObject()->activeInHierarchy(); }))
      .Property<Transform, bool>(
          "activeSelf", std::function<bool(const Transform*)>([](const Transform* t) { return t->gameObject()->activeSelf(); }),
          std::function<void(Transform*, bool)>([](Transform* t, bool v) { t->gameObject()->SetActive(v); }));
}

}  // namespace hw
