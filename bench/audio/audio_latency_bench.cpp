// Latency from a Play call to the clip's first sample, and the per-frame cost of
// the audio update.
//
//   loopback: samples mixed after Play until the first non-zero one (the mixer's
//             own delay, independent of any device buffer);
//   device:   real time after Play until the device has consumed the first
//             samples of the clip (OpenAL Soft's null output under
//             ALSOFT_DRIVERS=null, which paces itself like a sound card), with
//             the short-buffer config from content/audio/alsoft.conf.
// Run with ALSOFT_DRIVERS=null to measure without a sound card.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"

namespace hw {
namespace {

AudioClipPtr Constant(float seconds) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * 48000), 16000);
  return AudioClip::FromSamples("dc", 48000, 1, std::move(s));
}

void BM_DevicePlayToFirstSample(benchmark::State& state);
BENCHMARK(BM_DevicePlayToFirstSample)->Arg(1)->Iterations(30)->UseRealTime();

void BM_LoopbackPlayToFirstSample(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  AudioSettings settings;
  settings.output = AudioOutput::Loopback;
  AudioSystem& system = AudioSystem::Init(settings);
  const int chunk = static_cast<int>(state.range(0));
  auto clip = Constant(0.5f);
  AudioSource source;
  source.SetClip(clip);
  std::vector<float> buffer(static_cast<std::size_t>(chunk) * 2);
  double totalFrames = 0.0;
  int runs = 0;
  for (auto _ : state) {
    source.Stop();
    for (int i = 0; i < 4; ++i) system.RenderLoopback(buffer.data(), chunk);  // let the stop settle
    source.Play();
    long frames = 0;
    bool heard = false;
    while (!heard && frames < 48000) {
      system.RenderLoopback(buffer.data(), chunk);
      for (int i = 0; i < chunk && !heard; ++i) {
        if (buffer[2 * i] != 0.0f) heard = true;
        else ++frames;
      }
    }
    totalFrames += static_cast<double>(frames);
    ++runs;
  }
  state.counters["latency_ms"] = totalFrames / runs / 48.0;
  state.counters["chunk_ms"] = chunk / 48.0;
  AudioSystem::Shutdown();
}
BENCHMARK(BM_LoopbackPlayToFirstSample)->Arg(64)->Arg(240)->Arg(480);

void BM_DevicePlayToFirstSample(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  AudioSettings settings;
  settings.output = AudioOutput::Device;
  // Arg 1: with the config sfxgen writes (it must be the first device opened in
  // the process to count, so this runs before the loopback benchmarks).
  if (state.range(0) == 1) settings.openAlConfigFile = HW_BENCH_ALSOFT_CONF;
  AudioSystem& system = AudioSystem::Init(settings);
  if (system.IsSilent() || !system.OpenAl()) {
    state.SkipWithError("no output device");
    return;
  }
  auto clip = Constant(2.0f);
  AudioSource source;
  source.SetClip(clip);
  double totalMs = 0.0;
  int runs = 0;
  for (auto _ : state) {
    source.Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto start = std::chrono::steady_clock::now();
    source.Play();
    while (source.Time() <= 0.0f && source.IsPlaying()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  state.counters["latency_ms"] = totalMs / runs;
  state.counters["period_ms"] = 1000.0 * system.OpenAl()->UpdateFrames() / system.OpenAl()->SampleRate();
  state.counters["refresh_hz"] = system.OpenAl()->RefreshHz();
  AudioSystem::Shutdown();
}

void BM_UpdateWithSources(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  AudioSettings settings;
  settings.output = AudioOutput::Loopback;
  AudioSystem& system = AudioSystem::Init(settings);
  auto clip = Constant(10.0f);
  std::vector<std::unique_ptr<AudioSource>> sources;
  for (int i = 0; i < state.range(0); ++i) {
    sources.push_back(std::make_unique<AudioSource>());
    sources.back()->SetClip(clip);
    sources.back()->SetLoop(true);
    sources.back()->Play();
  }
  for (auto _ : state) system.Update(1.0f / 60.0f);
  sources.clear();
  AudioSystem::Shutdown();
}
BENCHMARK(BM_UpdateWithSources)->Arg(8)->Arg(64);

}  // namespace
}  // namespace hw
