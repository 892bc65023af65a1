// Layout cost of typical UI texts, and the allocation-free cached path.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_shaper.h"

namespace {
// Tallies heap allocations for the benchmarks below, which lay text out once untimed, read the
// tally, run the timed loop and report the growth divided by iterations.
std::atomic<long> g_allocations{0};
}

// Array forms are counted too, since the library's default new[] calls this one. A zero-byte
// request asks malloc for 1 byte, because malloc(0) may return null and would throw here.
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Both forms must use free, as the memory comes from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace hw::text;

const char* kHints[] = {
    "In a combo, coins are worth double and fly to you by themselves.",
    "В комбо монеты стоят вдвое больше и сами летят к тебе.",
    "في الكومبو تتضاعف قيمة العملات وتنجذب إليك تلقائياً.",
};

// The argument indexes kHints, so registered values must stay within 0 to 2.
void BM_LayoutHint(benchmark::State& state) {
  FontLibrary fonts;
  GlyphAtlas atlas;
  TextShaper shaper(fonts, atlas);
  TextStyle style;
  style.maxWidth = 400;
  TextLayout out;
  const char* text = kHints[state.range(0)];
  shaper.Layout(text, style, out);  // warm the atlas and the buffers
  long before = g_allocations.load();
  for (auto _ : state) {
    shaper.Layout(text, style, out);
    benchmark::DoNotOptimize(out.glyphs.data());
  }
  state.counters["allocs_per_layout"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LayoutHint)->Arg(0)->Arg(1)->Arg(2);

void BM_CachedLabel(benchmark::State& state) {
  FontLibrary fonts;
  GlyphAtlas atlas;
  TextShaper shaper(fonts, atlas);
  TextStyle style;
  shaper.Cached("NEXT LEVEL", style);
  long before = g_allocations.load();
  // Taking the address keeps the lookup's result in use without copying the layout inside the
  // timing.
  for (auto _ : state) benchmark::DoNotOptimize(&shaper.Cached("NEXT LEVEL", style));
  state.counters["allocs_per_lookup"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CachedLabel);

}  // namespace

BENCHMARK_MAIN();
