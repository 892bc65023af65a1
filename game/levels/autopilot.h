#pragma once
// Flies a craft by itself, through the same input a player gives: it presses and
// releases the craft's key (Space for player 1, Up Arrow for player 2) in the
// input stage of the frame, or its on-screen hold button in the two-player
// scene, so the first press that starts the run goes the player's way too.
//
// While the craft flies it plans every frame: input sequences over the next
// `horizon` seconds (one change allowed every `segment` seconds) are flown
// through the flight model against what it read of the level (rings, coins,
// solids on the obstacle layer, the floor and the ceiling), and the first input
// of the cheapest sequence is given. Solids are read live each plan, so moving
// ones are seen where they are now. A plan costs a few thousand model steps and
// allocates nothing once the level is read.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/levels/level_layout.h"
#include "game/player/flight_model.h"

namespace hw {

class Collider;
class PlayerController;

class Autopilot : public Component {
 public:
  Ref<PlayerController> craft;  // the one on this object when empty
  float horizon = 1.6f;         // seconds looked ahead
  float segment = 0.2f;         // seconds between input changes within a plan
  float safety = 0.12f;         // distance kept from solids on top of the craft's box

  // True while the autopilot holds the input.
  bool IsHolding() const { return holding_; }
  // Plans from a craft state against the level read so far; true: hold.
  bool Decide(const flight::CraftState& s, const flight::Tuning& t);
  // Reads the level again (rings, coins, solids) from the active colliders.
  void Survey();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Solid {
    Ref<Collider> collider;
    levels::Box2 box;  // as surveyed; the live bounds are read when planning
  };
  struct Target {
    Ref<Collider> collider;
    float x, y, halfHeight;
    int value;  // coins
  };

  void OnFrameInput();
  void SetHeld(PlayerController& pc, bool held);
  void Release();
  PlayerController* Craft();
  void GatherWindow(float x0, float x1);
  void Search(const flight::CraftState& s, int depth, bool held, float cost, float t, bool& firstInput,
              bool rootInput);
  float StepCost(const flight::CraftState& from, const flight::CraftState& to, float t, bool& dead) const;
  float GuideY(float x) const;

  int hookId_ = -1;
  bool holding_ = false;
  bool surveyed_ = false;
  std::size_t surveyedColliders_ = 0;  // the world's live colliders when last surveyed
  static std::size_t LiveColliders();
  bool sceneHook_ = false;
  flight::Tuning tuning_;
  float craftSizeX_ = 1.0f, craftSizeY_ = 0.4f;
  float floorY_ = -1e9f, ceilingY_ = 1e9f;
  std::vector<Solid> solids_;    // short solids by x
  std::vector<Solid> bands_;     // long ones (floor, ceiling, long walls), always checked
  std::vector<Target> rings_, coins_;  // by x
  float longestSolid_ = 0;
  // Scratch of one plan.
  std::vector<levels::Box2> window_;
  std::vector<Collider*> surveyScratch_;  // Survey's list of colliders, kept for its room
  float bestCost_ = 0;
  bool bestFirst_ = false;
  float prevRingX_ = 0, prevRingY_ = 0;
  int nextRing_ = 0;
};

}  // namespace hw
