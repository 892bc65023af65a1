#pragma once
// Scenery without an end, for the endless run. The object's children stand along
// x (tiles of ground or haze, slots of props); one that falls more than `behind`
// units behind the camera moves `span` units ahead, into the fog, so the same few
// pieces pass by again and again.
//
// With `byLook` set, a slot's children are groups, one per look of the scene's
// EndlessEnvironment (group i: look i's props, its children the alternatives).
// Each time a slot comes round it shows the group of the look current then, one of
// that group's alternatives, and is placed by `layout` for that lap. The props of
// a new phase therefore come in from the distance; nothing visible pops.
//
// Moves happen in Update (after the camera's follow of the previous frame): no
// allocation and no random stream of the run are used.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/loading/level_scenery.h"

namespace hw {

class EndlessEnvironment;
class Transform;

class EndlessScenery : public Component {
 public:
  float span = 300.0f;   // how far ahead a piece moves when it falls behind
  float behind = 60.0f;  // how far behind the camera a piece may fall
  bool byLook = false;
  SceneryLayout layout;
  Ref<Transform> target;                // the main camera when not set
  Ref<EndlessEnvironment> environment;  // found in the scene when not set (byLook)

  void Start() override;
  void Update() override;
  // Lays slot i out for lap `lap` with look `look` (a move, and what it shows).
  void Dress(int i, int lap, int look);

 private:
  std::vector<SceneryLayout::Base> bases_;  // one per child, in child order
  std::vector<std::int32_t> laps_;          // how often each child came round
};

}  // namespace hw
