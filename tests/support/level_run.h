#pragma once
// One whole flight of a level, from loading its scene to the finish (or a crash, or
// a frame cap): the flight test course's presses (flight_course.h) or the
// autopilot. The caller runs each frame through `runFrame(world, afterFirstRing)`,
// so it can count or time around it. Shared by the allocation test and the
// level-run benchmark. The game's content, types and build list must be set up.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/core/pref_keys.h"
#include "game/levels/autopilot.h"
#include "game/player/player_controller.h"
#include "game/replay/run_recorder.h"
#include "tests/support/flight_course.h"

namespace hw::test {

struct LevelRunOptions {
  const char* scene = "FlightTest";
  int level = -1;  // the level scene's level (0-based), stored as the saved level; -1 leaves it
  bool autopilot = false;
  // Not empty: the flight is recorded (and kept in this replays folder), and the
  // best run kept there flies beside it as a ghost.
  std::string replays;
};

struct LevelRunResult {
  int framesAfterFirstRing = 0;
  int score = 0;
  bool finished = false;
  bool died = false;
};

template <typename RunFrame>
LevelRunResult FlyLevel(const LevelRunOptions& o, RunFrame runFrame) {
  constexpr float kDt = 1.0f / 60.0f;
  LevelRunResult r;
  Input::State().ReleaseAll();
  if (o.level >= 0) Prefs::SetInt(keys::kLevelIndex, o.level);
  auto world = std::make_unique<World>();
  if (!o.replays.empty()) replays::RunRecorder::Install({o.replays, "", "", 0, 0});
  SceneManager::LoadSceneNow(o.scene);
  GameObject* player = world->FindByPath("Player");
  PlayerController* pc = player ? player->GetComponent<PlayerController>() : nullptr;
  if (!pc) {
    replays::RunRecorder::Uninstall();
    return r;
  }
  const std::vector<int> edges = FlightCourseEdges();
  std::size_t next = 0;
  int frame = 0;
  if (o.autopilot) {
    pc->gameObject()->AddComponent<Autopilot>();
  } else {
    world->AddHook(FrameStage::Input, [&] {
      while (next < edges.size() && edges[next] == frame) {
        if (next % 2 == 0) Input::State().KeyDown(KeyCode::Space);
        else Input::State().KeyUp(KeyCode::Space);
        ++next;
      }
    });
  }
  // The scripted course is over in 40 s; the longest level takes 87 s to fly.
  const int maxFrames = o.autopilot ? 60 * 120 : 2400;
  for (; frame < maxFrames && !pc->hasFinished && !pc->isDead; ++frame) {
    const bool counting = pc->currentScore > 0;
    runFrame(*world, counting, kDt);
    if (counting) ++r.framesAfterFirstRing;
  }
  r.score = pc->currentScore;
  r.finished = pc->hasFinished;
  r.died = pc->isDead;
  replays::RunRecorder::Uninstall();
  world.reset();
  Input::State().ReleaseAll();
  return r;
}

}  // namespace hw::test
