/*
 * Presses and releases a craft's input according to a short search over its possible flights.
 * OnFrameInput, run as an input-stage hook, has Survey read the colliders when the level may have
 * changed, then calls Decide with the craft's state and tuning. Decide gathers the solids near the
 * path, finds the next ring and lets Search branch on hold or release, with StepCost pricing each
 * model step. The search works on shared members (window_, nextRing_, bestCost_, bestFirst_), so
 * these must be set before it runs. SetHeld turns the answer into key or touch events.
 */
#include "game/levels/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "game/core/assist_settings.h"
#include "game/core/scene_names.h"
#include "game/levels/level_survey.h"
#include "game/player/flight_law.h"
#include "game/player/player_controller.h"

namespace hw {
namespace {

constexpr float kDeadCost = 1e4f;
constexpr float kLongSolid = 40.0f;  // solids wider than this are checked on every plan

levels::Box2 BoxOf(const Bounds& b) {
  Vec3 mn = b.min(), mx = b.max();
  return {mn.x, mx.x, mn.y, mx.y};
}

}  // namespace

void Autopilot::Awake() {
  if (!craft) craft = GetComponent<PlayerController>();
  // Room for a long level's (or the endless track's) volumes, so surveys in flight
  // allocate nothing.
  solids_.reserve(512);
  bands_.reserve(128);
  rings_.reserve(256);
  coins_.reserve(256);
  surveyScratch_.reserve(2048);
  window_.reserve(640);
}

void Autopilot::OnEnable() {
  if (World* w = World::Current()) {
    if (hookId_ < 0) hookId_ = w->AddHook(FrameStage::Input, [this] { OnFrameInput(); });
  }
  if (!sceneHook_) {
    // Every scene load (additive ones too) can bring or take level pieces.
    SceneManager::AddSceneLoaded(this, [this](Scene*, LoadSceneMode) { surveyed_ = false; });
    SceneManager::AddSceneUnloaded(this, [this](const std::string&) { surveyed_ = false; });
    sceneHook_ = true;
  }
}

// Letting go here keeps the key from staying down once the hook no longer runs. The scene
// callbacks stay until OnDestroy, so a scene loaded while this is disabled still marks the survey
// as out of date.
void Autopilot::OnDisable() {
  if (World* w = World::Current())
    if (hookId_ >= 0) w->RemoveHook(hookId_);
  hookId_ = -1;
  Release();
}

void Autopilot::OnDestroy() {
  if (sceneHook_) {
    SceneManager::RemoveSceneLoaded(this);
    SceneManager::RemoveSceneUnloaded(this);
    sceneHook_ = false;
  }
}

PlayerController* Autopilot::Craft() {
  if (!craft) craft = GetComponent<PlayerController>();
  return craft.Get();
}

// Sends one press or one release for each change of holding_; a repeat of the same state sends
// nothing.
void Autopilot::SetHeld(PlayerController& pc, bool held) {
  if (held == holding_) return;
  holding_ = held;
  if (scenes::IsTwoPlayer(scenes::ActiveSceneName())) {
    if (held) pc.OnTouchDown();
    else pc.OnTouchUp();
    return;
  }
  KeyCode key = Actions::FirstKey(pc.playerID == 2 ? Action::HoldPlayer2 : Action::HoldPlayer1);
  if (held) Input::State().KeyDown(key);
  else Input::State().KeyUp(key);
}

void Autopilot::Release() {
  if (PlayerController* pc = craft.Get()) SetHeld(*pc, false);
  holding_ = false;
}

void Autopilot::OnFrameInput() {
  PlayerController* pc = Craft();
  // A craft that cannot be flown gets its input released, so a press does not outlast a crash or
  // the finish.
  if (!pc || !pc->enabled() || !pc->gameObject()->activeInHierarchy() || pc->isDead || pc->hasFinished) {
    if (pc) SetHeld(*pc, false);
    return;
  }
  if (!pc->gameStarted) {
    // Waiting: a press starts the delay; release and press again until it runs
    // (each press is a new key-down, as a player's taps are).
    if (pc->canStart && !pc->startDelayActive) SetHeld(*pc, !holding_);
    else SetHeld(*pc, false);
    return;
  }
  // A track laid and removed as it is flown (the endless scene) is read again
  // whenever the world's colliders change.
  if (!surveyed_ || LiveColliders() != surveyedColliders_) Survey();
  flight::CraftState s;
  s.position = pc->transform()->position();
  s.rotation = pc->transform()->rotation();
  s.verticalSpeed = pc->currentVerticalVelocity;
  flight::Tuning t;
  t.moveSpeed = pc->moveSpeed;
  t.rotationSpeed = pc->rotationSpeed;
  t.tiltAngle = pc->tiltAngle;
  t.verticalAcceleration = pc->verticalAcceleration;
  t.maxVerticalSpeed = pc->maxVerticalSpeed;
  if (Rigidbody* body = pc->rb.Get()) {
    s.velocity = body->velocity;
    t.drag = body->drag;
  }
  const bool climb = Decide(s, t);
  if (assist::Current().ModeOf(pc->playerID) == assist::InputMode::Toggle) {
    // Its presses become toggles: a tap (pressed, let go the next frame) whenever
    // the craft's climbing is not what the plan wants.
    if (holding_) SetHeld(*pc, false);
    else if (climb != pc->IsToggleClimbing()) SetHeld(*pc, true);
    return;
  }
  SetHeld(*pc, climb);
}

std::size_t Autopilot::LiveColliders() {
  World* w = World::Current();
  return w ? PhysicsWorld::Of(*w).ColliderCount() : 0;
}

void Autopilot::Survey() {
  surveyed_ = true;
  surveyedColliders_ = LiveColliders();
  solids_.clear();
  bands_.clear();
  rings_.clear();
  coins_.clear();
  longestSolid_ = 0;
  PlayerController* pc = Craft();
  if (pc)
    if (auto* box = pc->GetComponent<BoxCollider>()) {
      craftSizeX_ = box->size.x * std::fabs(pc->transform()->lossyScale().x);
      craftSizeY_ = box->size.y * std::fabs(pc->transform()->lossyScale().y);
    }
  World* w = World::Current();
  if (!w) return;
  surveyScratch_.clear();
  w->FindObjectsOfType<Collider>(surveyScratch_);
  for (Collider* c : surveyScratch_) {
    if (!c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
    if (pc && c->gameObject() == pc->gameObject()) continue;
    Bounds b = c->bounds();
    switch (levels::KindOf(*c)) {
      case levels::SurveyKind::Obstacle: {
        Solid s{Ref<Collider>(c), BoxOf(b)};
        // Very wide solids go to bands_, which each plan checks in full. That keeps longestSolid_
        // at 40 or less, and with it the stretch GatherWindow has to look back through solids_.
        if (s.box.Width() > kLongSolid) bands_.push_back(s);
        else {
          solids_.push_back(s);
          longestSolid_ = std::max(longestSolid_, s.box.Width());
        }
        break;
      }
      case levels::SurveyKind::Ring: rings_.push_back({Ref<Collider>(c), b.center.x, b.center.y, b.extents.y, 0}); break;
      case levels::SurveyKind::Coin: {
        GameObject* go = c->gameObject();
        int value = go->CompareTag("coin10x") ? 10 : go->CompareTag("coin5x") ? 5 : 1;
        coins_.push_back({Ref<Collider>(c), b.center.x, b.center.y, b.extents.y, value});
        break;
      }
      default: break;
    }
  }
  surveyScratch_.clear();
  auto byX = [](const auto& a, const auto& b) { return a.x < b.x; };
  std::sort(rings_.begin(), rings_.end(), byX);
  std::sort(coins_.begin(), coins_.end(), byX);
  std::sort(solids_.begin(), solids_.end(), [](const Solid& a, const Solid& b) { return a.box.x0 < b.box.x0; });
  window_.reserve(solids_.size() + bands_.size());
}

void Autopilot::GatherWindow(float x0, float x1) {
  window_.clear();
  // These limits stand for no floor and no ceiling. Decide narrows them from bands_ after this
  // call; the other way round its values would be lost.
  floorY_ = -1e9f;
  ceilingY_ = 1e9f;
  for (const Solid& s : bands_) {
    Collider* c = s.collider.Get();
    if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
    window_.push_back(BoxOf(c->bounds()));
  }
  // The list is sorted by left edge, so the search steps back by the longest width to find solids
  // that begin earlier but still reach x0. With x0 at 100 and longestSolid_ at 8 it starts at 91,
  // and a solid from 92 to 100 is included.
  auto it = std::lower_bound(solids_.begin(), solids_.end(), x0 - longestSolid_ - 1.0f,
                             [](const Solid& s, float x) { return s.box.x0 < x; });
  for (; it != solids_.end() && it->box.x0 <= x1 + 2.0f; ++it) {
    Collider* c = it->collider.Get();
    if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
    levels::Box2 live = BoxOf(c->bounds());  // moving solids where they are now
    if (live.x1 < x0 - 1.0f || live.x0 > x1 + 1.0f) continue;
    window_.push_back(live);
  }
}

float Autopilot::GuideY(float x) const {
  // The line from where the craft is towards the rings ahead.
  float px = prevRingX_, py = prevRingY_;
  // Walks from ring to ring until x lies before one, then interpolates: from (0, 0) to a ring at
  // (10, 4), x = 5 gives 2. Rings whose collider is gone are passed over, and beyond the last ring
  // its height holds.
  for (size_t i = static_cast<size_t>(nextRing_); i < rings_.size(); ++i) {
    const Target& r = rings_[i];
    if (!r.collider) continue;
    if (x <= r.x) {
      float t = (x - px) / std::max(r.x - px, 1e-3f);
      return py + (r.y - py) * std::clamp(t, 0.0f, 1.0f);
    }
    px = r.x;
    py = r.y;
  }
  return py;
}

float Autopilot::StepCost(const flight::CraftState& from, const flight::CraftState& to, float t, bool& dead) const {
  const float dt = flight::kPhysicsStep;
  const float x = to.position.x, y = to.position.y;
  Vec2 half = flight::TiltedHalfExtents(craftSizeX_, craftSizeY_, flight::SignedZAngle(to.rotation));
  const levels::Box2 me{x - half.x - safety, x + half.x + safety, y - half.y - safety, y + half.y + safety};
  float cost = 0;
  for (const levels::Box2& b : window_) {
    if (me.Overlaps(b)) {
      dead = true;
      // An earlier crash costs more: with a horizon of 1.6, one at 0.4 s costs 22000 and one at
      // 1.4 s costs 12000. When no sequence survives, the search therefore leans to the one that
      // flies longest.
      return kDeadCost * (1.0f + horizon - t);
    }
    // Keep a little more room where there is some.
    float dx = std::max({b.x0 - me.x1, me.x0 - b.x1, 0.0f});
    float dy = std::max({b.y0 - me.y1, me.y0 - b.y1, 0.0f});
    float d = std::max(dx, dy);
    // The gap d is taken on the axis with the larger separation and starts outside the safety
    // distance. A gap of 0.15 costs 0.2 * 30 = 6 per second of flight, and from 0.35 on nothing.
    if (d < 0.35f) cost += (0.35f - d) * 30.0f * dt;
  }
  for (size_t i = static_cast<size_t>(nextRing_); i < rings_.size(); ++i) {
    const Target& r = rings_[i];
    if (r.x > x) break;
    // A ring counts in the one step that crosses it, start excluded and end included. The craft's
    // height is interpolated at the ring: from (9, 2) to (11, 3) past a ring at x = 10 it is 2.5,
    // and e is its distance from the ring's centre.
    if (r.x <= from.position.x || !r.collider) continue;
    float f = (r.x - from.position.x) / std::max(x - from.position.x, 1e-6f);
    float e = std::fabs(from.position.y + (y - from.position.y) * f - r.y);
    cost += 4.0f * e * e;
    // Through the hole without touching its rim (the edge volumes outside it end the streak).
    if (e + half.y > r.halfHeight) cost += 30.0f;
  }
  auto coin = std::lower_bound(coins_.begin(), coins_.end(), from.position.x,
                               [](const Target& c, float px) { return c.x <= px; });
  for (; coin != coins_.end() && coin->x <= x; ++coin) {
    if (!coin->collider || !coin->collider->gameObject()->activeInHierarchy()) continue;
    float e = std::fabs(y - coin->y);
    // The miss is capped at 1, so sequences that pass a coin by 1 or more all pay the same 0.6
    // (1.2 when it is worth more than 1), and a far coin does not pull the craft off its path.
    cost += 0.6f * std::min(e, 1.0f) * (coin->value > 1 ? 2.0f : 1.0f);
  }
  float g = y - GuideY(x);
  cost += 0.5f * g * g * dt;
  return cost;
}

void Autopilot::Search(const flight::CraftState& s, int depth, bool held, float cost, float t, bool& firstInput,
                       bool rootInput) {
  const int steps = std::max(1, static_cast<int>(std::lround(segment / flight::kPhysicsStep)));
  flight::CraftState cur = s;
  for (int i = 0; i < steps; ++i) {
    flight::CraftState next = flight::Step(cur, held, tuning_);
    bool dead = false;
    t += flight::kPhysicsStep;
    cost += StepCost(cur, next, t, dead);
    // No step lowers the cost, so a sequence that has reached the best one's cost cannot beat it
    // and is dropped with all its branches.
    if (cost >= bestCost_) return;
    if (dead) {
      bestCost_ = cost;
      bestFirst_ = rootInput;
      return;
    }
    cur = next;
  }
  if (t + 1e-4f >= horizon || depth <= 1) {
    // What the craft does next: heading into a solid band soon is bad.
    float ahead = cur.position.y + cur.velocity.y * 0.4f;
    // Looks 0.4 s past the plan at the present vertical speed. At y = 3 and a speed of -5 the
    // craft would be at 1, so a floor above 0.4 adds 20.
    if (ahead - 0.6f < floorY_ || ahead + 0.6f > ceilingY_) cost += 20.0f;
    if (cost < bestCost_) {
      bestCost_ = cost;
      bestFirst_ = rootInput;
    }
    return;
  }
  // The same input first: a good bound early, and no change without a reason.
  Search(cur, depth - 1, held, cost, t, firstInput, rootInput);
  Search(cur, depth - 1, !held, cost + 0.02f, t, firstInput, rootInput);
}

bool Autopilot::Decide(const flight::CraftState& s, const flight::Tuning& t) {
  tuning_ = t;
  const float reach = flight::CruiseSpeed(t) * horizon + 2.0f;
  GatherWindow(s.position.x, s.position.x + reach);
  // The floor and ceiling for the end-of-plan look: the bands below and above the craft.
  for (const Solid& b : bands_) {
    if (!b.collider) continue;
    if (b.box.y1 <= s.position.y) floorY_ = std::max(floorY_, b.box.y1);
    if (b.box.y0 >= s.position.y) ceilingY_ = std::min(ceilingY_, b.box.y0);
  }
  nextRing_ = static_cast<int>(std::lower_bound(rings_.begin(), rings_.end(), s.position.x,
                                                [](const Target& r, float x) { return r.x <= x; }) -
                               rings_.begin());
  prevRingX_ = s.position.x;
  prevRingY_ = s.position.y;
  // The small subtraction absorbs rounding: 1.6 / 0.2 gives 8 levels even if the quotient comes
  // out just above 8. Two choices at each level make 256 sequences before pruning.
  const int depth = std::max(1, static_cast<int>(std::ceil(horizon / segment - 1e-3f)));
  // With no bound yet, the first sequence is followed to its end or its crash, so bestFirst_ comes
  // from a plan that was really flown.
  bestCost_ = INFINITY;
  bestFirst_ = holding_;
  bool unused = false;
  Search(s, depth, holding_, 0.0f, 0.0f, unused, holding_);
  Search(s, depth, !holding_, 0.02f, 0.0f, unused, !holding_);
  return bestFirst_;
}

}  // namespace hw
