// The whole scripted course of the FlightTest level (or of level 1 of the level
// scene, which follows the same course), flown from the first press to the finish:
// heap allocations in each frame after the first ring (the goal is none: ring
// passes, coins, checkpoints, sounds, logs and the finish included) and the cost of
// a frame. With --where, prints a stack trace of every such allocation.
//
//   bench_level_run [--scene FlightTest|_Level_1-10] [--where] [--runs N]
#include "bench/support/alloc_counter.h"
#include "bench/support/game_content.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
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
};

RunResult FlyOnce(const char* scene, bool where) {
  RunResult r;
  Input::State().ReleaseAll();
  auto world = std::make_unique<World>();
  SceneManager::LoadSceneNow(scene);
  const std::vector<int> edges = test::FlightCourseEdges();
  size_t next = 0;
  int frame = 0;
  world->AddHook(FrameStage::Input, [&] {
    while (next < edges.size() && edges[next] == frame) {
      if (next % 2 == 0) Input::State().KeyDown(KeyCode::Space);
      else Input::State().KeyUp(KeyCode::Space);
      ++next;
    }
  });
  PlayerController* pc = world->FindByPath("Player")->GetComponent<PlayerController>();
  double spent = 0;
  for (; frame < 2400 && !pc->hasFinished && !pc->isDead; ++frame) {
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
  r.microsPerFrame = r.framesAfterFirstRing ? spent / static_cast<double>(r.framesAfterFirstRing) : 0;
  world.reset();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  bool where = false;
  int runs = 5;
  const char* scene = "FlightTest";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--where") == 0) where = true;
    if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) scene = argv[++i];
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  }
  bench::UseGameContent();
  bench::g_onAllocation = &PrintWhere;
  std::vector<double> micros;
  RunResult last;
  for (int i = 0; i < runs; ++i) {
    last = FlyOnce(scene, where && i == runs - 1);
    micros.push_back(last.microsPerFrame);
  }
  std::sort(micros.begin(), micros.end());
  std::printf("%s course: score %d, %s; %ld frames after the first ring\n", scene, last.score,
              last.finished ? "finished" : "did not finish", last.framesAfterFirstRing);
  std::printf("allocations after the first ring: %ld (%.4f per frame, worst frame %ld)\n",
              last.allocationsAfterFirstRing,
              last.framesAfterFirstRing ? static_cast<double>(last.allocationsAfterFirstRing) /
                                              static_cast<double>(last.framesAfterFirstRing)
                                        : 0.0,
              last.worstFrame);
  std::printf("frame (logic + physics, headless): median %.2f us over %d runs\n", micros[micros.size() / 2], runs);
  return 0;
}
