// The whole scripted course of the FlightTest level (or of level 1 of the level
// scene, which follows the same course), flown from the first press to the finish:
// heap allocations in each frame after the first ring (the goal is none: ring
// passes, coins, checkpoints, sounds, logs and the finish included) and the cost of
// a frame. With --where, prints a stack trace of every such allocation.
// --autopilot flies the level with the autopilot instead of the scripted presses
// (the scripted course crashes early in the level scene's levels), to the finish;
// --level N picks the level scene's level (0-based, stored as the saved level).
//
//   bench_level_run [--scene FlightTest|_Level_1-10] [--level N] [--autopilot] [--where] [--runs N]
#include "bench/support/alloc_counter.h"
#include "bench/support/game_content.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/core/pref_keys.h"
#include "game/player/autopilot.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"
#include "tests/support/flight_course.h"

namespace {

using namespace hw;

constexpr float kDt = 1.0f / 60.0f;

bool g_tracing = false;
void PrintWhere() {
  if (!g_tracing) return;
  g_tracing = false;  // backtrace itself may allocate once
  void* frames[24];
  const int n = backtrace(frames, 24);
  const char line[] = "---- allocation\n";
  (void)!write(2, line, sizeof line - 1);
  backtrace_symbols_fd(frames + 2, n - 2, 2);
  g_tracing = true;
}

struct RunResult {
  long framesAfterFirstRing = 0;
  long allocationsAfterFirstRing = 0;
  long worstFrame = 0;
  double microsPerFrame = 0;
  int score = 0;
  bool finished = false;
  bool died = false;
};

struct RunOptions {
  const char* scene = "FlightTest";
  int level = -1;  // the saved level as it is
  bool autopilot = false;
  bool where = false;
};

RunResult FlyOnce(const RunOptions& o, bool where) {
  RunResult r;
  Input::State().ReleaseAll();
  if (o.level >= 0) Prefs::SetInt(keys::kLevelIndex, o.level);
  auto world = std::make_unique<World>();
  SceneManager::LoadSceneNow(o.scene);
  const std::vector<int> edges = test::FlightCourseEdges();
  size_t next = 0;
  int frame = 0;
  PlayerController* pc = world->FindByPath("Player")->GetComponent<PlayerController>();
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
  double spent = 0;
  for (; frame < maxFrames && !pc->hasFinished && !pc->isDead; ++frame) {
    const bool counting = pc->currentScore > 0;
    const long before = bench::AllocationCount();
    if (counting && where) g_tracing = true;
    const auto t0 = std::chrono::steady_clock::now();
    world->RunFrame(kDt);
    const auto t1 = std::chrono::steady_clock::now();
    g_tracing = false;
    if (!counting) continue;
    const long n = bench::AllocationCount() - before;
    r.allocationsAfterFirstRing += n;
    r.worstFrame = std::max(r.worstFrame, n);
    ++r.framesAfterFirstRing;
    spent += std::chrono::duration<double, std::micro>(t1 - t0).count();
  }
  r.score = pc->currentScore;
  r.finished = pc->hasFinished;
  r.died = pc->isDead;
  r.microsPerFrame = r.framesAfterFirstRing ? spent / static_cast<double>(r.framesAfterFirstRing) : 0;
  world.reset();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  RunOptions o;
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--where") == 0) o.where = true;
    if (std::strcmp(argv[i], "--autopilot") == 0) o.autopilot = true;
    if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) o.scene = argv[++i];
    if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) o.level = std::max(0, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  }
  bench::UseGameContent();
  bench::g_onAllocation = &PrintWhere;
  std::vector<double> micros;
  RunResult last;
  for (int i = 0; i < runs; ++i) {
    last = FlyOnce(o, o.where && i == runs - 1);
    micros.push_back(last.microsPerFrame);
  }
  std::sort(micros.begin(), micros.end());
  std::printf("%s%s %s: score %d, %s; %ld frames after the first ring\n", o.scene,
              o.level >= 0 ? (" level " + std::to_string(o.level + 1)).c_str() : "",
              o.autopilot ? "with the autopilot" : "course", last.score,
              last.finished ? "finished" : (last.died ? "crashed" : "did not finish"), last.framesAfterFirstRing);
  std::printf("allocations after the first ring: %ld (%.4f per frame, worst frame %ld)\n",
              last.allocationsAfterFirstRing,
              last.framesAfterFirstRing ? static_cast<double>(last.allocationsAfterFirstRing) /
                                              static_cast<double>(last.framesAfterFirstRing)
                                        : 0.0,
              last.worstFrame);
  std::printf("frame (logic + physics, headless): median %.2f us over %d runs\n", micros[micros.size() / 2], runs);
  return 0;
}
