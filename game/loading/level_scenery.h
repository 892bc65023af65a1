#pragma once
// Lays an environment's scenery out once more for the level being played. One
// environment scene serves a range of levels; without this every level of the
// range would pass the same trees in the same places.
//
// The object's children are slots. A slot with children holds alternatives (one
// kind of prop each): a level shows at most one of them. A slot without children
// is one prop that is only moved. Every level weighs the kinds its own way and
// leaves its own share of the slots empty; every slot is shifted along x, set in
// the depth lane, scaled and turned. All of it comes from numbers seeded by
// (seed, level, slot) alone, so a level always looks the same, and the run's
// random streams are never drawn from (runs replay the same with or without it).
//
// The level is the stored "LevelIndex" (0 when absent), read when the scenery starts.
// Nothing here collides: only where props stand and which show changes.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hw {

class LevelScenery : public Component {
 public:
  static constexpr int kMaxKinds = 8;  // alternatives past this many are never shown

  std::int32_t seed = 0;
  float shiftX = 2.0f;  // a slot moves up to this far either way along x
  // The lane a slot is set in (world z, the slot's own depth when both are 0).
  float depthMin = 0.0f;
  float depthMax = 0.0f;
  float scaleMin = 0.8f;
  float scaleMax = 1.25f;
  float emptyMax = 0.3f;  // the largest share of slots a level leaves empty
  bool turn = true;       // turn each slot about the vertical

  struct Placement {
    float shiftX = 0.0f;
    float depth = 0.0f;  // meaningful only when the lane is set
    float scale = 1.0f;
    float yawDegrees = 0.0f;
    int kind = -1;  // the alternative shown; -1: none (the slot stays empty)
  };
  // Where slot `slot` of level `level` goes and what it shows, given how many
  // alternatives it holds (0: a lone prop, always shown).
  Placement Place(int level, int slot, int kinds) const;

  void Start() override;
  // Lays the slots out for `level` (Start does it for the stored level). Slots
  // keep the place they were authored at as their base, so laying out again
  // for another level does not drift.
  void Arrange(int level);

 private:
  struct Base {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  std::vector<Base> bases_;  // one per slot, in child order
};

}  // namespace hw
