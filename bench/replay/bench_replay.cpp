// What recording a run and flying a ghost cost a frame, against a frame with
// neither, and the heap allocations per frame (the goal is none): a world with a
// craft-like body moving at flight speed, 60 frames a second.
//   BM_Frame/0: neither; /1: recorded (an input event every 20 frames, a pose per
//   physics step); /2: recorded and a ghost flying a 90-second path.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/core/world.h"
#include "engine/replay/recording.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/replay/ghost.h"

namespace {

using namespace hw;

class Mover : public Component {
 public:
  void FixedUpdate() override { transform()->set_position(transform()->position() + Vec3{0.074f, 0.01f, 0.0f}); }
};

void BM_Frame(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  World world;
  world.SetActiveScene(world.CreateScene("Bench"));
  GameObject* craft = world.CreateGameObject("Player");
  craft->AddComponent<Mover>();
  replay::Recorder recorder;
  int hook = -1;
  if (mode >= 1) {
    recorder.Begin("Bench", world, Input::State(), 60 * 60 * 6, 1);
    hook = world.AddHook(FrameStage::AfterFixedStep,
                         [&] { recorder.AddPose(0, craft->transform()->position(), craft->transform()->rotation()); });
  }
  if (mode >= 2) {
    std::vector<replay::Pose> path;
    for (int i = 0; i < 90 * 50; ++i) path.push_back(replay::Pose::From({0.074f * i, 4.0f, 0.0f}, Quat::Identity()));
    Ghost::Create(std::move(path));
  }
  Time::setTimeScale(1.0f);
  for (int i = 0; i < 10; ++i) world.RunFrame(1.0f / 60.0f);
  long frames = 0, restarts = 0;
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    if (frames % 20 == 0) Input::State().KeyDown(KeyCode::Space);
    if (frames % 20 == 10) Input::State().KeyUp(KeyCode::Space);
    world.RunFrame(1.0f / 60.0f);
    ++frames;
    // A long benchmark outgrows a six-minute recording: start it again off the clock.
    if (mode >= 1 && recorder.replay().frameTimes.size() >= 60 * 60 * 5) {
      state.PauseTiming();
      const long restart = bench::AllocationCount();
      recorder.End();
      recorder.Begin("Bench", world, Input::State(), 60 * 60 * 6, 1);
      restarts += bench::AllocationCount() - restart;
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before - restarts) / static_cast<double>(frames));
  // The recording's size, as a file, per minute of this flight.
  if (mode >= 1 && !recorder.replay().frameTimes.empty())
    state.counters["file_bytes_per_minute"] = static_cast<double>(replay::Encode(recorder.replay()).size()) * 3600.0 /
                                              static_cast<double>(recorder.replay().frameTimes.size());
  if (hook >= 0) world.RemoveHook(hook);
  recorder.End();
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
