#pragma once
// Reads a built level back as plain data, from its colliders as the physics
// world sees them: ring volumes (tag "Ring"), coins (the three coin tags),
// checkpoints, the finish, and every solid on the "Obstacle" layer.
#include <vector>

#include "engine/core/math.h"
#include "game/levels/level_layout.h"

namespace hw {
class Collider;
class GameObject;
}  // namespace hw

namespace hw::levels {

// The layout of the active colliders under root (or of every active collider in
// the world when root is null). start is where the craft waits. The floor and
// the ceiling are the widest solids below and above the start.
LevelLayout SurveyLevel(const GameObject* root, Vec2 start);

// What the survey reads from one collider; false when it is none of the above.
enum class SurveyKind { None, Ring, Coin, Checkpoint, Finish, Obstacle };
SurveyKind KindOf(const Collider& c);

}  // namespace hw::levels
