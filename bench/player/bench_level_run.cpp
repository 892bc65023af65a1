// The whole scripted course of the FlightTest level (or of level 1 of the level
// scene, which follows the same course), flown from the first press to the finish:
// heap allocations in each frame after the first ring (the goal is none: ring
// passes, coins, checkpoints, sounds, logs and the finish included) and the cost of
// a frame. With --where, prints a stack trace of every such allocation.
// --autopilot flies the level with the autopilot instead of the scripted presses
// (the scripted course crashes early in the level scene's levels), to the finish;
// --level N picks the level scene's level (0-based, stored as the saved level).
// --info logs as the shipped game does (information lines on stderr too; the
// default is warnings only), so what building those lines costs is counted.
// --replays records every flight into a scratch replays folder, so the runs after
// the first fly beside the ghost of the best one (what recording and a ghost cost).
//
//   bench_level_run [--scene FlightTest|_Level_1-10] [--level N] [--autopilot] [--info] [--replays] [--where] [--runs
//   N]
#include "bench/support/alloc_counter.h"
#include "bench/support/game_content.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/level_run.h"

namespace {

using namespace hw;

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
  test::LevelRunResult run;
  long allocationsAfterFirstRing = 0;
  long worstFrame = 0;
  double microsPerFrame = 0;
};

RunResult FlyOnce(const test::LevelRunOptions& o, bool where) {
  RunResult r;
  double spent = 0;
  r.run = test::FlyLevel(o, [&](World& world, bool counting, float dt) {
    const long before = bench::AllocationCount();
    if (counting && where) g_tracing = true;
    const auto t0 = std::chrono::steady_clock::now();
    world.RunFrame(dt);
    const auto t1 = std::chrono::steady_clock::now();
    g_tracing = false;
    if (!counting) return;
    const long n = bench::AllocationCount() - before;
    r.allocationsAfterFirstRing += n;
    r.worstFrame = std::max(r.worstFrame, n);
    spent += std::chrono::duration<double, std::micro>(t1 - t0).count();
  });
  const long frames = r.run.framesAfterFirstRing;
  r.microsPerFrame = frames ? spent / static_cast<double>(frames) : 0;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  test::LevelRunOptions o;
  bool where = false;
  bool info = false;
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--where") == 0) where = true;
    if (std::strcmp(argv[i], "--autopilot") == 0) o.autopilot = true;
    if (std::strcmp(argv[i], "--info") == 0) info = true;
    if (std::strcmp(argv[i], "--replays") == 0) {
      char folder[] = "/tmp/hoopwing-bench-replays-XXXXXX";
      if (mkdtemp(folder)) o.replays = folder;
    }
    if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) o.scene = argv[++i];
    if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) o.level = std::max(0, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  }
  bench::UseGameContent();
  if (info) Log::SetStderrLevel(LogLevel::Info);
  bench::g_onAllocation = &PrintWhere;
  std::vector<double> micros;
  RunResult last;
  for (int i = 0; i < runs; ++i) {
    last = FlyOnce(o, where && i == runs - 1);
    micros.push_back(last.microsPerFrame);
  }
  std::sort(micros.begin(), micros.end());
  std::printf("%s%s %s: score %d, %s; %d frames after the first ring\n", o.scene,
              o.level >= 0 ? (" level " + std::to_string(o.level + 1)).c_str() : "",
              o.autopilot ? "with the autopilot" : "course", last.run.score,
              last.run.finished ? "finished" : (last.run.died ? "crashed" : "did not finish"),
              last.run.framesAfterFirstRing);
  const int frames = last.run.framesAfterFirstRing;
  std::printf("allocations after the first ring: %ld (%.4f per frame, worst frame %ld)%s\n",
              last.allocationsAfterFirstRing,
              frames ? static_cast<double>(last.allocationsAfterFirstRing) / static_cast<double>(frames) : 0.0,
              last.worstFrame,
              last.allocationsAfterFirstRing == 0 ? "" : where ? "; their call sites are above" : "; --where prints their call sites");
  std::printf("frame (logic + physics, headless): median %.2f us over %d runs%s%s\n", micros[micros.size() / 2], runs,
              info ? ", logging information lines" : "",
              o.replays.empty() ? "" : ", recorded, beside the best run's ghost from the second run");
  if (!o.replays.empty()) std::filesystem::remove_all(o.replays);
  return 0;
}
