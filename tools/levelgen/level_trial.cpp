/*
 * Flies one generated level in a real World, with a scripted key or the autopilot at the controls,
 * and reports how far the craft got and what it passed. FlyLevel first resets the process-wide
 * input, player count, assist and speed state, then builds the level and craft and surveys the
 * layout. It runs frames until the craft dies, finishes, disappears or runs out of time. RingTally
 * rides on the craft and gathers its counts during those frames; they are copied into the result
 * before the world is destroyed.
 */
#include "tools/levelgen/level_trial.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "game/core/tags.h"
#include "game/levels/level_survey.h"
#include "game/levels/autopilot.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"

namespace hw::levelgen {
namespace {

// Counts the ring volumes the craft enters (each once) and the edge touches.
class RingTally : public Component {
 public:
  std::set<std::int32_t> rings;
  int ringOuts = 0;
  int presses = 0, heldFrames = 0;  // of player 1's first climb key, while flying
  void Update() override {
    PlayerController* pc = GetComponent<PlayerController>();
    // Nothing is counted until gameStarted is set, so keys during the start delay stay out of both
    // figures.
    if (!pc || !pc->gameStarted) return;
    const KeyCode key = Actions::FirstKey(Action::HoldPlayer1);
    presses += Input::GetKeyDown(key);
    heldFrames += Input::GetKey(key);
  }
  void OnTriggerEnter(Collider* other) override {
    if (!other) return;
    if (other->gameObject()->CompareTag(tags::kRing)) rings.insert(other->gameObject()->GetInstanceID());
    else if (other->gameObject()->CompareTag(tags::kRingOut)) ++ringOuts;
  }
};

}  // namespace

// hold is in seconds of flight and matters only to Pilot::HoldOnce; the same frameSeconds is
// passed to every frame.
TrialResult FlyLevel(const std::string& templateName, Pilot pilot, float frameSeconds, const CourseFrame& frame,
                     const assist::Settings& assistSettings, HoldWindow hold) {
  TrialResult r;
  RegisterAllTypes();
  Prefs::Use(nullptr);
  Input::State().ReleaseAll();
  Input::State().BeginFrame();
  // A static count, so one left by an earlier flight would carry over into this one.
  PlayerController::alivePlayerCount = 0;
  auto world = std::make_unique<World>();
  Scene* scene = world->CreateScene("_Level_1-10");
  world->SetActiveScene(scene);
  assist::Use(assistSettings);
  Time::setWorldTimeFactor(assistSettings.GameSpeedFactor());
  int inputHook = -1, frameNo = 0, startFrame = -1;
  {
    GameObject* level = InstantiateTemplate(templateName);
    if (!level) return r;
    GameObject* g = world->CreateGameObject("Player", nullptr, scene);
    g->set_tag(tags::kPlayer);
    g->transform()->set_position({frame.startX, frame.startY, 0});
    g->AddComponent<Rigidbody>();
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {1.0f, 0.4f, 0.8f};
    auto* pc = g->AddComponent<PlayerController>();
    pc->moveSpeed = frame.moveSpeed;
    auto* tally = g->AddComponent<RingTally>();
    if (pilot == Pilot::Autopilot) g->AddComponent<Autopilot>();
    else
      inputHook = world->AddHook(FrameStage::Input, [&frameNo, &startFrame, pilot, hold, frameSeconds] {
        // The first press comes from every scripted pilot. TapOnce lets go one frame later; a
        // pilot that is neither TapOnce nor HoldOnce keeps the key down throughout.
        if (frameNo == 0) Input::State().KeyDown(KeyCode::Space);
        if (pilot == Pilot::TapOnce && frameNo == 1) Input::State().KeyUp(KeyCode::Space);
        if (pilot != Pilot::HoldOnce) return;
        // Counted from the frame the craft started flying in.
        const int from = static_cast<int>(std::lround(hold.from / frameSeconds));
        const int to = static_cast<int>(std::lround(hold.to / frameSeconds));
        // -1 until the flight starts, then 0 in the first flown frame, so neither comparison below
        // can match early.
        const int flown = startFrame < 0 ? -1 : frameNo - startFrame;
        // With 60 frames a second, a hold from 0.3 to 1.3 gives from 18 and to 78: up in frame 1,
        // down at flown 18, up at 78. When from is 0 or 1 the starting press simply stays down and
        // becomes the hold.
        if (from > 1 && frameNo == 1) Input::State().KeyUp(KeyCode::Space);
        if (from > 1 && flown == from) Input::State().KeyDown(KeyCode::Space);
        if (flown == std::max(to, 1)) Input::State().KeyUp(KeyCode::Space);
      });
    // Surveyed before the first RunFrame, so the layout describes the level as instantiated.
    r.layout = levels::SurveyLevel(level, {frame.startX, frame.startY});
    r.rings = static_cast<int>(r.layout.rings.size());
    r.coins = static_cast<int>(r.layout.coins.size());
    r.obstacles = static_cast<int>(r.layout.obstacles.size());
    const float length = r.layout.finishX - r.layout.startX;
    // RunFrame may destroy the craft, so it is looked up again through the Ref after each frame.
    Ref<PlayerController> craft(pc);
    Ref<RingTally> tallyRef(tally);
    // Two clocks: flightStart follows game time, realStart unscaled time, and they drift apart
    // when the speed factor is not 1.
    double flightStart = -1, realStart = -1;
    // Start delay plus the level at cruise speed, with room for a slow run.
    const double limit = 1.5 + 2.0 * length / 3.0 / assistSettings.GameSpeedFactor();
    for (frameNo = 0; frameNo < 1000000; ++frameNo) {
      world->RunFrame(frameSeconds);
      PlayerController* p = craft.Get();
      if (!p) break;
      if (p->gameStarted && flightStart < 0) {
        startFrame = frameNo + 1;  // the next frame is the first it flies
        flightStart = Time::timeAsDouble();
        realStart = Time::unscaledTimeAsDouble();
      }
      float x = p->transform()->position().x;
      r.progress = std::max(r.progress, (x - r.layout.startX) / length);
      if (p->isDead || p->hasFinished) break;
      if (Time::unscaledTimeAsDouble() > limit) break;
    }
    if (PlayerController* p = craft.Get()) {
      r.dead = p->isDead;
      r.finished = p->hasFinished;
    }
    if (flightStart >= 0) {
      r.flownSeconds = static_cast<float>(Time::timeAsDouble() - flightStart);
      r.realSeconds = static_cast<float>(Time::unscaledTimeAsDouble() - realStart);
    }
    if (RingTally* t = tallyRef.Get()) {
      r.ringsPassed = static_cast<int>(t->rings.size());
      r.ringOuts = t->ringOuts;
      r.presses = t->presses;
      r.heldFrames = t->heldFrames;
    }
  }
  // The hook refers to frameNo and startFrame on this stack frame, so it is removed before they go
  // away.
  if (inputHook >= 0) world->RemoveHook(inputHook);
  world.reset();
  Input::State().ReleaseAll();
  Time::setTimeScale(1.0f);
  Time::setWorldTimeFactor(1.0f);
  assist::Use({});
  return r;
}

}  // namespace hw::levelgen
