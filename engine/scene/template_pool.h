#pragma once
// Copies of templates kept for reuse, for effects shown again and again in play
// (coin popups, collect bursts): Take() shows a free copy, or makes one when none
// is free; Release() hides it again after some game time instead of destroying
// it, so a busy run builds no objects once its pools have filled.
//
// One pool per world (a world extension), so copies die with their world. A copy
// taken again is re-parented, shown (its OnEnable runs again) and otherwise left as
// it was hidden: callers set what they change. It goes last among its siblings,
// as a new copy would. A copy destroyed from outside is
// forgotten. Prewarm() makes copies up front, hidden, typically when a level starts;
// each component of a new copy gets OnPrewarm() first.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace hw {

class Component;
class GameObject;
class Transform;
class World;

class TemplatePool {
 public:
  static TemplatePool& Of(World& world);

  // A shown copy of the template under parent (nullptr: a scene root), or nullptr
  // when the template cannot be made (the loader logs why).
  GameObject* Take(const std::string& templateName, Transform* parent = nullptr);
  // Hides the copy after `seconds` of game time (at once for 0); it is free then.
  void Release(GameObject* copy, float seconds);
  // Makes copies until `count` of them exist, hidden.
  void Prewarm(const std::string& templateName, int count, Transform* parent = nullptr);

  int CopiesOf(std::string_view templateName) const;

 private:
  struct Item {
    std::string name;
    Ref<GameObject> object;
    bool taken = false;
  };
  Item* Find(GameObject* copy);
  std::vector<Item> items_;
  std::vector<Component*> warmScratch_;
};

}  // namespace hw
