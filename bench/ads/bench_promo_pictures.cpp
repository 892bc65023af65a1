// Frame time while the promotion banner fetches hostile pictures from a local
// test server, one after another: a progressive JPEG whose last scan repeats
// thousands of times, and a PNG whose data inflates to forty times its rows.
// Decoding runs on its own thread, so the frames should cost what they cost
// without a banner; the counters give the mean and the worst frame in
// milliseconds (the wait that paces the frames at 60 Hz not counted). For comparison, Decode/* times each picture's
// refusal as the game's thread would pay it if it decoded the picture itself.
//
//   bench_promo_pictures [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/http_client.h"
#include "engine/net/image_decode.h"
#include "engine/net/url_opener.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ads/promo_fetcher.h"
#include "tests/support/local_http_server.h"
#include "tests/support/picture_bytes.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Bytes(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

const std::vector<std::uint8_t>& Hostile(int which) {
  static const std::vector<std::uint8_t> jpeg =
      hw::test::JpegWithRepeatedLastScan(hw::test::Checker(2048, 2048), 10000);
  static const std::vector<std::uint8_t> png =
      hw::test::PngInflatingPastItsRows(hw::test::Checker(1024, 1024), 40u * 1024 * 1025 * 4);
  return which == 0 ? jpeg : png;
}

void FramesWhileFetching(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  hw::Log::SetStderrEnabled(false);
  hw::test::LocalHttpServer server;
  server.Set("/hostile", hw::test::Reply(200, Bytes(Hostile(which)), which == 0 ? "image/jpeg" : "image/png"));
  hw::SetHttpClient(hw::MakeCurlHttpClient());
  hw::SetUrlOpener(std::make_unique<hw::RecordingUrlOpener>());
  auto world = std::make_unique<hw::World>();
  world->CreateScene("Bench");
  hw::GameObject* root = world->CreateGameObject("Banner");
  root->SetActive(false);
  auto* fetcher = root->AddComponent<hw::PromoFetcher>();
  fetcher->apiUrl = server.Url("/none");
  fetcher->fallbackImageUrl = server.Url("/hostile");
  fetcher->requestTimeoutSeconds = 10.0f;
  fetcher->titleText = world->CreateGameObject("Title", root->transform())->AddComponent<hw::Text>();
  fetcher->promoImage = world->CreateGameObject("Picture", root->transform())->AddComponent<hw::UIImage>();
  root->SetActive(true);
  double worst = 0.0, total = 0.0;
  std::int64_t frames = 0;
  std::size_t fetched = 0;
  for (auto _ : state) {
    // Another hostile picture whenever the last one has been asked for.
    if (server.Requests().size() > fetched) {
      fetched = server.Requests().size();
      fetcher->StartRoutine(fetcher->LoadImage(server.Url("/hostile")));
    }
    const auto start = Clock::now();
    world->RunFrame(1.0f / 60.0f);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    worst = std::max(worst, ms);
    total += ms;
    ++frames;
    // Frames at the pace of a 60 Hz display, so the downloads take their real time.
    state.PauseTiming();
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    state.ResumeTiming();
  }
  state.counters["mean_ms"] = total / static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["worst_ms"] = worst;
  state.counters["pictures"] = static_cast<double>(server.Requests().size());
  world.reset();
  server.Stop();
  hw::SetHttpClient(nullptr);
  hw::SetUrlOpener(nullptr);
}
BENCHMARK(FramesWhileFetching)->Arg(0)->Arg(1)->ArgName("png")->Iterations(360)->Unit(benchmark::kMillisecond);

void Decode(benchmark::State& state) {
  const auto& bytes = Hostile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    hw::Image out;
    std::string error;
    benchmark::DoNotOptimize(hw::DecodeImage(bytes.data(), bytes.size(), {}, &out, &error));
  }
}
BENCHMARK(Decode)->Arg(0)->Arg(1)->ArgName("png")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
