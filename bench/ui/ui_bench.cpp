// A menu-like screen (three canvases, about two hundred images, labels and
// buttons): batching an unchanged UI, laying it out again after a resize,
// hit-testing the pointer, whole frames with their heap allocations, and the GL
// draw of the batched list on a hidden window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include "engine/platform/gl.h"
#include <memory>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_gl_renderer.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace hw {
namespace {

class MenuScreen {
 public:
  MenuScreen() {
    world.CreateScene("Bench");
    UiSystem::Current().SetScreenSize(1280, 720);
    world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    // Background: a full-screen picture and scattered decorations.
    GameObject* bg = MakeCanvas("Background", 0);
    Image(Rect("Sky", bg, {0, 0}, {1, 1}, {0, 0}, {0, 0}), Sprite::Named("builtin/white"), ImageType::Simple);
    for (int i = 0; i < 20; ++i)
      Image(Rect("Dot", bg, {0, 0}, {0, 0}, {40.0f + 37.0f * i, 30.0f + 25.0f * (i % 7)}, {24, 24}), Sprite::Named("builtin/circle"),
            ImageType::Simple);
    // Level select: a title and a 6 x 5 grid of level buttons with a number, a
    // lock and a progress ring.
    GameObject* menu = MakeCanvas("Menu", 1);
    Label(Rect("Title", menu, {0, 1}, {1, 1}, {0, -40}, {0, 60}), "SELECT LEVEL", 36);
    for (int i = 0; i < 30; ++i) {
      float x = -250.0f + 100.0f * (i % 6), y = 150.0f - 90.0f * (i / 6);
      RectTransformUI* b = Rect("Level", menu, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {80, 70});
      Image(b, Sprite::Named("builtin/rounded"), ImageType::Sliced);
      b->gameObject()->AddComponent<Button>();
      Label(Rect("Number", b->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), std::to_string(i + 1), 24);
      Image(Rect("Lock", b->gameObject(), {1, 1}, {1, 1}, {-10, -10}, {18, 18}), Sprite::Named("builtin/circle"), ImageType::Simple);
      UIImage* ring = Image(Rect("Progress", b->gameObject(), {0, 0}, {0, 0}, {12, 12}, {20, 20}), Sprite::Named("builtin/circle"),
                            ImageType::Filled);
      ring->fillAmount = (i % 10) / 10.0f;
    }
    // Shop strip, faded in by a group: eight cards with a picture, a name, a price and a buy button.
    GameObject* shop = MakeCanvas("Shop", 2);
    shop->AddComponent<CanvasGroup>()->alpha = 0.9f;
    for (int i = 0; i < 8; ++i) {
      RectTransformUI* card = Rect("Card", shop, {0, 0}, {0, 0}, {80.0f + 150.0f * i, 90}, {140, 160});
      Image(card, Sprite::Named("builtin/rounded"), ImageType::Sliced);
      Image(Rect("Picture", card->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -50}, {80, 80}), Sprite::Named("builtin/white"),
            ImageType::Simple);
      Label(Rect("Name", card->gameObject(), {0, 0.5f}, {1, 0.5f}, {0, -10}, {-10, 24}), "Skin " + std::to_string(i), 18);
      RectTransformUI* buy = Rect("Buy", card->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 22}, {100, 32});
      Image(buy, Sprite::Named("builtin/rounded"), ImageType::Sliced);
      buy->gameObject()->AddComponent<Button>();
      Label(Rect("Price", buy->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), std::to_string(250 * (i + 1)), 18);
      Label(Rect("Owned", card->gameObject(), {1, 1}, {1, 1}, {-20, -12}, {40, 16}), "NEW", 12);
    }
    // Settle: Start calls and the first text layouts.
    for (int i = 0; i < 3; ++i) Frame();
  }

  void Frame() {
    world.RunFrame(1.0f / 60.0f);
    batcher.Build(list);
  }
  int Elements() const { return static_cast<int>(rects.size()); }

  World world;
  UiBatcher batcher;
  UiDrawList list;
  std::vector<RectTransformUI*> rects;

 private:
  GameObject* MakeCanvas(const char* name, int order) {
    GameObject* g = world.CreateGameObject(name);
    g->AddComponent<RectTransformUI>();
    g->AddComponent<Canvas>()->sortingOrder = order;
    auto* scaler = g->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    return g;
  }
  RectTransformUI* Rect(const char* name, GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size) {
    GameObject* g = world.CreateGameObject(name, parent->transform());
    auto* r = g->AddComponent<RectTransformUI>();
    r->anchorMin = aMin;
    r->anchorMax = aMax;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    rects.push_back(r);
    return r;
  }
  UIImage* Image(RectTransformUI* r, SpriteRef sprite, ImageType type) {
    auto* img = r->gameObject()->AddComponent<UIImage>();
    img->sprite = std::move(sprite);
    img->type = type;
    return img;
  }
  void Label(RectTransformUI* r, std::string s, int size) {
    auto* t = r->gameObject()->AddComponent<Text>();
    t->text = std::move(s);
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
  }
};

void Report(benchmark::State& state, const MenuScreen& m, long allocsBefore) {
  state.counters["elements"] = m.Elements();
  state.counters["batches"] = static_cast<double>(m.list.batches.size());
  state.counters["vertices"] = static_cast<double>(m.list.vertices.size());
  state.counters["allocs_per_iter"] =
      static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(state.iterations());
}

// Rebuilding the draw list of an unchanged screen (every frame with a GL context does this).
void BM_BatchUnchanged(benchmark::State& state) {
  MenuScreen m;
  long before = bench::AllocationCount();
  for (auto _ : state) {
    m.batcher.Build(m.list);
    benchmark::DoNotOptimize(m.list.vertices.data());
  }
  Report(state, m, before);
}
BENCHMARK(BM_BatchUnchanged);

// Every element's screen rectangle after the window changed size.
void BM_LayoutAfterResize(benchmark::State& state) {
  MenuScreen m;
  bool wide = false;
  long before = bench::AllocationCount();
  for (auto _ : state) {
    wide = !wide;
    UiSystem::Current().SetScreenSize(wide ? 1920 : 1280, wide ? 1080 : 720);
    float sum = 0;
    for (RectTransformUI* r : m.rects) sum += r->ScreenRect().width;
    benchmark::DoNotOptimize(sum);
  }
  Report(state, m, before);
}
BENCHMARK(BM_LayoutAfterResize);

// A resize followed by the draw list: stretched labels are laid out again.
void BM_BatchAfterResize(benchmark::State& state) {
  MenuScreen m;
  bool wide = false;
  long before = bench::AllocationCount();
  for (auto _ : state) {
    wide = !wide;
    UiSystem::Current().SetScreenSize(wide ? 1920 : 1280, wide ? 1080 : 720);
    m.batcher.Build(m.list);
  }
  Report(state, m, before);
}
BENCHMARK(BM_BatchAfterResize);

// The topmost hit under a point, over a grid of points that hit buttons, cards and the background.
void BM_HitTest(benchmark::State& state) {
  MenuScreen m;
  EventSystem* es = EventSystem::current();
  std::vector<Vec2> points;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) points.push_back({80.0f + 160.0f * x, 45.0f + 90.0f * y});
  size_t i = 0;
  int hits = 0;
  long before = bench::AllocationCount();
  for (auto _ : state) {
    hits += es->RaycastTop(points[i]) != nullptr;
    i = (i + 1) % points.size();
  }
  Report(state, m, before);
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HitTest);

// A whole frame of an unchanged screen with the pointer resting on a button:
// the event system's hover test, then the draw list. Allocations should be zero.
void BM_FrameUnchanged(benchmark::State& state) {
  MenuScreen m;
  Input::State().PointerMove(390, 720 - 510);
  for (int i = 0; i < 3; ++i) m.Frame();
  long before = bench::AllocationCount();
  for (auto _ : state) m.Frame();
  Report(state, m, before);
  Input::State().ReleaseAll();
}
BENCHMARK(BM_FrameUnchanged);

// The GL draw of the list on a hidden window (software rasteriser on CI machines),
// finished before the clock stops.
void BM_GlDraw(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowSettings ws;
  ws.width = 1280;
  ws.height = 720;
  ws.hidden = true;
  ws.vsync = false;
  std::string why;
  std::unique_ptr<Window> window = Window::Create(ws, &why);
  std::unique_ptr<UiGlRenderer> gl = window ? UiGlRenderer::Create(&why) : nullptr;
  if (!gl) {
    state.SkipWithError(("no GL: " + why).c_str());
    return;
  }
  MenuScreen m;
  UiSystem::Current().SetScreenSize(window->DrawableWidth(), window->DrawableHeight());
  m.batcher.Build(m.list);
  gl->Draw(m.list, window->DrawableWidth(), window->DrawableHeight());
  glFinish();
  long before = bench::AllocationCount();
  for (auto _ : state) {
    gl->Draw(m.list, window->DrawableWidth(), window->DrawableHeight());
    glFinish();
  }
  Report(state, m, before);
  state.counters["draw_calls"] = gl->LastDrawCalls();
  gl.reset();
}
BENCHMARK(BM_GlDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hw

BENCHMARK_MAIN();

// Mesa's EGL driver keeps a few per-process allocations until exit; the GL draw
// benchmark opens a window, so leak checking (sanitizer builds) is off here.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
