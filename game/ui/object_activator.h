#pragma once
// Shows a random (or leading) selection of objects from a list and hides the
// rest; at start it shows numberToActivate distinct objects at random.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace hw {

class ObjectActivator : public Component {
 public:
  std::vector<Ref<GameObject>> objectList;
  int numberToActivate = 2;

  void Start() override;

  void DeactivateAllObjects();
  void ActivateRandomObjects(int count);
  void ActivateObjectsInOrder(int count);

  // The warning for a count of 0 or less or an empty list, as the tools print it.
  static const char* const kBadRequestWarning;
};

}  // namespace hw
