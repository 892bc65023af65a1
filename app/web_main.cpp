// The browser build's entry point. The page's frame callback drives the game:
// the runner lives on the heap for the page's whole life, each callback runs one
// frame, and nothing waits (the browser paces frames and stops them while the
// page is hidden).
//
// Start-up order: the preference store's folder is read back from the page's
// storage first (asynchronously); the window, the store and the first scene are
// opened on the first frame after that.
//
// After each frame the page's status element gets the run facts that changed
// (scene, run phase, score, screen size: app/page_status.h); hiding the page runs
// one more frame, in which a flying run pauses.
#include <emscripten.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/headless_runner.h"
#include "app/options.h"
#include "app/page_status.h"
#include "app/windowed_runner.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/l10n/localization.h"
#include "engine/net/os_description.h"
#include "engine/net/url_opener.h"
#include "engine/platform/web/browser_page.h"
#include "engine/platform/platform.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_path.h"
#include "engine/scene_render/camera.h"
#include "engine/text/font_library.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_services.h"
#include "game/player/player_controller.h"

namespace hw::app {
namespace {

class BrowserUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override { return Platform::Get().OpenUrl(url); }
};

bool gGameOpen = false;  // the store is open (the hooks below may use it)
struct WebGame;
WebGame* gGame = nullptr;  // the page's game, for the hooks below

struct WebGame {
  Options options;
  std::unique_ptr<WindowedRunner> runner;
  std::chrono::steady_clock::time_point loaded = std::chrono::steady_clock::now();
  int frames = 0;
  bool wasHidden = false;
  bool failed = false;
  bool closed = false;
  // The status element's run facts: the craft is looked up again when the scene
  // changes (and, while there is none, every half second).
  PageStatus status;
  const Scene* statusScene = nullptr;
  Ref<PlayerController> craft;
};

void Fail(WebGame& g, const std::string& why) {
  g.failed = true;
  Log::Error("hoopwing: " + why);
  web::SetStatus("state", "failed");
  web::SetStatus("error", why);
  emscripten_cancel_main_loop();
}

// The canvas follows the page: its CSS size in window coordinates, times the
// device pixel ratio in pixels. (The window's own resize events, which the
// browser sends for most changes, reach the game through its event pump.)
void FollowCanvas(WebGame& g, bool first = false) {
  if (!web::FollowCanvas(*g.runner->window()) && !first) return;
  g.runner->ScreenSizeChanged();
}

void ReportStatus(WebGame& g) {
  World* world = g.runner->world();
  const Scene* scene = world ? world->ActiveScene() : nullptr;
  if (scene != g.statusScene || (!g.craft.Get() && g.frames % 30 == 0)) {
    g.statusScene = scene;
    g.craft = world ? world->FindObjectOfType<PlayerController>() : nullptr;
  }
  const PlayerController* craft = g.craft.Get();
  PageFacts facts;
  if (scene) facts.scene = scene->name();
  facts.phase = PhaseOf(craft != nullptr, craft && craft->gameStarted, Time::timeScale());
  facts.score = craft ? craft->currentScore : 0;
  facts.screenWidth = Camera::ScreenWidth();
  facts.screenHeight = Camera::ScreenHeight();
  facts.device = CurrentDevice();
  g.status.Update(facts, [](const char* key, const std::string& value) { web::SetStatus(key, value); });
}

// One frame of the game and the status after it.
void Step(WebGame& g) {
  FollowCanvas(g);
  const int before = g.runner->FramesRun();
  if (!g.runner->RunOneFrame()) {
    g.runner->Close();
    g.closed = true;
    gGameOpen = false;
    web::SaveStorage();
    web::SetStatus("state", "closed");
    emscripten_cancel_main_loop();
    return;
  }
  if (g.runner->FramesRun() == before) return;  // a call the frame rate's target skipped
  ++g.frames;
  ReportStatus(g);
  if (g.frames == 1) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g.loaded).count();
    char line[96];
    std::snprintf(line, sizeof line, "[Web] first frame %.0f ms after start-up", ms);
    Log::Info(line);
    web::SetStatus("state", "running");
  }
  if (g.frames % 30 == 0) web::SetStatus("frames", std::to_string(g.frames));
}

// The browser runs no frames for a hidden page. One frame runs at once instead,
// in which the game sees its window hidden (a focus loss: a flying run pauses, as
// when a desktop window is left); the page's audio is suspended meanwhile (see
// web::ManageAudio). When the page is shown again the paused run waits for the
// player.
void VisibilityChanged(bool hidden, void* arg) {
  WebGame& g = *static_cast<WebGame*>(arg);
  if (!hidden || g.failed || g.closed || !g.runner || g.wasHidden) return;
  g.runner->RunNextFrameNow();
  Step(g);
  g.wasHidden = true;
}

// The page packs fonts cut down to the game's own texts; a text from the network
// that needs more gets the complete font, a file beside the page, when it asks.
struct CompleteFontWait {
  text::FontFamily family;
  bool bold;
  std::string path;
};
void CompleteFontFetched(bool ok, void* arg) {
  std::unique_ptr<CompleteFontWait> wait(static_cast<CompleteFontWait*>(arg));
  if (ok) UiTextServices::Get().fonts.CompleteFontArrived(wait->family, wait->bold, wait->path);
}
void FetchCompleteFonts() {
  UiTextServices::Get().fonts.SetCompleteFontFetch([](text::FontFamily family, bool bold, const char* file) {
    auto* wait = new CompleteFontWait{family, bold, std::string("/fonts/complete/") + file};
    Log::Info(std::string("[Web] fetching the complete font ") + file + " for a text outside the packed glyphs");
    web::FetchPageFile(std::string("fonts/") + file, wait->path, CompleteFontFetched, wait);
  });
}

bool Open(WebGame& g) {
  g.runner = std::make_unique<WindowedRunner>();
  g.runner->SetHostPaced(true);
  g.runner->SetAfterStoreSync([] { web::SaveStorage(); });
  std::string error;
  if (!g.runner->Open(g.options, false, &error)) {
    Fail(g, error);
    return false;
  }
  SetUrlOpener(std::make_unique<BrowserUrlOpener>());
  FetchCompleteFonts();
  FollowCanvas(g, true);
  web::WatchVisibility(VisibilityChanged, &g);
  // The chosen language is a file beside the store: to the page's storage at
  // once, where the next visit's loading screen reads it too.
  l10n::Localization::Global().LanguageChanged.Add(&g, [] { web::SaveStorage(); });
  gGameOpen = true;
  return true;
}

void Frame(void* arg) {
  WebGame& g = *static_cast<WebGame*>(arg);
  if (g.failed || g.closed) return;
  if (!g.runner) {
    if (!web::StorageReady()) return;
    if (!Open(g)) return;
  }
  if (web::PageHidden()) {
    g.wasHidden = true;
    return;
  }
  if (g.wasHidden) {
    g.wasHidden = false;
    g.runner->RestartFrameClock();
  }
  Step(g);
}

}  // namespace
}  // namespace hw::app

// The page's hooks into saved progress (its tests and the browser console):
// Module.ccall('hw_pref_set', 'number', ['string', 'string'], [key, value]) writes
// and flushes like the game does; hw_pref_get reads. Only once the game runs.
extern "C" {
EMSCRIPTEN_KEEPALIVE int hw_pref_set(const char* key, const char* value) {
  if (!hw::app::gGameOpen) return 0;
  return hw::Prefs::SetString(key, value) && hw::Prefs::Flush() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* hw_pref_get(const char* key) {
  static std::string value;
  value = hw::app::gGameOpen ? hw::Prefs::GetString(key) : std::string();
  return value.c_str();
}
// Frames the game has run since the page opened. Module.ccall('hw_frames', 'number').
EMSCRIPTEN_KEEPALIVE int hw_frames() { return hw::app::gGame ? hw::app::gGame->frames : 0; }
// The craft's height (world y) as the status element's run facts see it; NaN
// while there is no craft. Module.ccall('hw_craft_height', 'number').
EMSCRIPTEN_KEEPALIVE double hw_craft_height() {
  const hw::PlayerController* craft = hw::app::gGame ? hw::app::gGame->craft.Get() : nullptr;
  return craft ? static_cast<double>(craft->transform()->position().y) : std::nan("");
}
// Whether a game button takes the pointer at a point of the canvas (CSS pixels
// from its top-left): the page keeps its own buttons off the game's with it.
// Module.ccall('hw_button_at', 'number', ['number', 'number'], [x, y]).
EMSCRIPTEN_KEEPALIVE int hw_button_at(double cssX, double cssY) {
  hw::EventSystem* events = hw::app::gGameOpen ? hw::EventSystem::current() : nullptr;
  if (!events) return 0;
  int w = 0, h = 0;
  hw::web::CanvasCssSize(&w, &h);
  if (w <= 0 || h <= 0) return 0;
  const double sx = hw::Camera::ScreenWidth() / static_cast<double>(w),
               sy = hw::Camera::ScreenHeight() / static_cast<double>(h);
  const hw::Vec2 p{static_cast<float>(cssX * sx), static_cast<float>((h - cssY) * sy)};
  for (hw::GameObject* o = events->RaycastTop(p); o;
       o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr) {
    if (auto* b = o->GetComponent<hw::Button>(); b && b->enabled()) return 1;
  }
  return 0;
}
// Where a shown text of the game reads exactly `label` (a button's words): its
// centre in CSS pixels from the canvas's top-left as "x,y", or "" when no such
// text is shown. Page tests press the game's buttons by their words with it.
// Module.ccall('hw_text_at', 'string', ['string'], [label]).
EMSCRIPTEN_KEEPALIVE const char* hw_text_at(const char* label) {
  static std::string at;
  at.clear();
  if (!hw::app::gGameOpen || !label) return at.c_str();
  int w = 0, h = 0;
  hw::web::CanvasCssSize(&w, &h);
  if (w <= 0 || h <= 0) return at.c_str();
  for (hw::Text* t : hw::FindObjectsOfType<hw::Text>()) {
    const hw::RectTransformUI* r = t->isActiveAndEnabled() && t->text == label ? t->rectTransform() : nullptr;
    if (!r) continue;
    const hw::Vec2 c = r->ScreenRect().center();
    at = std::to_string(c.x * w / hw::Camera::ScreenWidth()) + "," +
         std::to_string(h - c.y * h / hw::Camera::ScreenHeight());
    break;
  }
  return at.c_str();
}
// How many characters of a text the game's fonts have no glyph for now (a text
// outside the packed glyphs asks for the complete font, as a promotion title
// from the network does). Module.ccall('hw_missing_glyphs', 'number', ['string'], [text]).
EMSCRIPTEN_KEEPALIVE int hw_missing_glyphs(const char* utf8) {
  static hw::text::TextLayout layout;
  hw::UiTextServices::Get().shaper.Layout(utf8 ? utf8 : "", hw::text::TextStyle{}, layout);
  int missing = 0;
  for (const hw::text::GlyphQuad& g : layout.glyphs) missing += g.glyphId == 0;
  return missing;
}

// Takes the store's writes still waiting for their sync to the file now: the page
// calls it as it is hidden or left, before copying the files to its storage.
EMSCRIPTEN_KEEPALIVE void hw_settle_store() {
  if (hw::app::gGameOpen) hw::Prefs::FlushAndWait();
}
}

int main(int argc, char** argv) {
  using namespace hw;
  // The store's syncs (commit and checkpoint) run after the frame that asked,
  // in the next turn of the page's event loop, not inside it.
  StoreSync::SetDeferredPoster([](void (*call)(void*), void* arg) { emscripten_async_call(call, arg, 0); });
  std::string error;
  auto options = app::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "hoopwing: %s\n%s", error.c_str(), app::UsageText());
    web::SetStatus("state", "failed");
    web::SetStatus("error", error);
    return 2;
  }
  // The user agent stands for the operating system (the promotion's platform check).
  OverrideOperatingSystemDescription(web::UserAgent());
  if (options->headless) {
    // A scripted run at full speed inside the page, for timing the game's logic.
    // headless-ms: the whole run, scene loading included; frames-ms: the frames
    // after the first (FrameLoopTime), over frame-count of them.
    const auto start = std::chrono::steady_clock::now();
    app::FrameLoopTime loop;
    const int code = app::RunHeadless(*options, {}, &loop);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char line[160];
    std::snprintf(line, sizeof line, "[Web] headless run of %d frames: %.1f ms (%d frames after the first: %.3f ms), exit code %d",
                  options->frames, ms, loop.frames, loop.seconds * 1000.0, code);
    Log::Info(line);
    web::SetStatus("headless-ms", std::to_string(ms));
    web::SetStatus("frames-ms", std::to_string(loop.seconds * 1000.0));
    web::SetStatus("frame-count", std::to_string(loop.frames));
    web::SetStatus("state", "finished");
    return code;
  }
  auto* game = new app::WebGame();  // lives as long as the page
  app::gGame = game;
  game->options = *options;
  game->options.unknownSceneOpensFirst = true;  // ?scene= is typed by anyone
  const std::string prefs = options->prefsPath.empty() ? DefaultPrefsPath() : options->prefsPath;
  web::LoadStorage(std::filesystem::path(prefs).parent_path().string());
  web::ManageAudio();
  web::WatchDevice();  // the first frame knows the screen
  web::SetStatus("state", "loading");
  // 0: the browser's frame rate; true: main() does not return into a torn-down stack.
  emscripten_set_main_loop_arg(app::Frame, game, 0, true);
  return 0;
}
