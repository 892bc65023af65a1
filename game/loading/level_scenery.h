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

class Transform;

// The rule that places a slot: plain data, shared by the level scenery and the
// endless run's (which lays a slot out again each time it comes round).
struct SceneryLayout {
  static constexpr int kMaxKinds = 8;  // alternatives past this many are never shown

  std::int32_t seed = 0;
  float shiftX = 2.0f;  // a slot moves up to this far either way along x
  // The lane a slot is set in (world z); when both are 0 the slot keeps its depth.
  float depthMin = 0.0f;
  float depthMax = 0.0f;
  float scaleMin = 0.8f;
  float scaleMax = 1.25f;
  float emptyMax = 0.3f;  // the largest share of slots a variant leaves empty
  bool turn = true;       // turn each slot about the vertical

  struct Placement {
    float shiftX = 0.0f;
    float depth = 0.0f;  // used only when the lane is set
    float scale = 1.0f;
    float yawDegrees = 0.0f;
    int kind = -1;  // the alternative shown; -1: none (the slot stays empty)
  };
  // Where slot `slot` goes in `variant` (a level, or a lap of the endless run) and
  // what it shows, given how many alternatives it holds (0: a lone prop, always shown).
  Placement Place(int variant, int slot, int kinds) const;

  // The pose a slot had as authored, which every layout starts from (so laying
  // out again does not drift).
  struct Base {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
  };
  static Base BaseOf(const Transform& slot);
  // Poses `slot` by `p` from `base` and shows only alternative p.kind among the
  // children of `alternatives` (the slot itself, or one of its groups).
  void Apply(Transform& slot, const Base& base, const Placement& p, Transform* alternatives) const;
};

class LevelScenery : public Component {
 public:
  SceneryLayout layout;

  void Start() override;
  // Lays the slots out for `level` (Start does it for the stored level).
  void Arrange(int level);

 private:
  std::vector<SceneryLayout::Base> bases_;  // one per slot, in child order
};

}  // namespace hw
