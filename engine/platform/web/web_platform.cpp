// The browser platform: the page's canvas as the window (SDL2 built with
// emscripten, the same window and event code as the desktop), the page's clock,
// and window.open for links. A page must not block: Sleep returns at once (the
// browser paces frames through its frame callback).
#include <emscripten.h>

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_event_pump.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/platform/web/browser_page.h"

namespace hw {
namespace {

class WebPlatform : public Platform {
 public:
  std::unique_ptr<Window> OpenWindow(const WindowSettings& settings, std::string* error) override {
    return SdlWindow::Open(settings, error);
  }
  std::unique_ptr<EventPump> OpenEventPump(InputState& input) override {
    return std::make_unique<SdlEventPump>(input);
  }
  double Now() override { return emscripten_get_now() / 1000.0; }
  void Sleep(double) override {}
  void SetDefaultCursor() override {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_Cursor* c = SDL_GetDefaultCursor()) SDL_SetCursor(c);
  }
  bool OpenUrl(const std::string& url) override {
    if (!IsOpenableUrl(url)) {
      Log::Warning("[Platform] not opening an address that is not a plain http(s) link");
      return false;
    }
    return web::OpenWindow(url);
  }
  bool HasCurrentGlContext() override {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentContext() != nullptr;
  }
  // A phone's vibration (navigator.vibrate); desktop browsers have none and ignore it.
  void Rumble(float strength, float seconds) override {
    if (!(strength > 0.0f) || !(seconds > 0.0f)) return;
    web::Vibrate(static_cast<int>(std::min(seconds, 2.0f) * 1000.0f));
  }
  bool TouchCapable() override { return web::DeviceTouch(); }
  SafeAreaInsets SafeArea() override {
    float v[4];
    web::DeviceSafeArea(v);
    return SafeAreaInsets{v[0], v[1], v[2], v[3]};
  }
};

}  // namespace

std::unique_ptr<Platform> Platform::CreateDefault() { return std::make_unique<WebPlatform>(); }

namespace web {

bool FollowCanvas(Window& window) {
  int w = 0, h = 0;
  CanvasCssSize(&w, &h);
  if (w <= 0 || h <= 0) return false;
  // SDL sizes the drawing buffer at the device pixel ratio for high-DPI windows;
  // a changed ratio (the page moved to another screen, a zoom) shows in it.
  const int drawW = window.DrawableWidth(), drawH = window.DrawableHeight();
  const double ratio = DevicePixelRatio();
  if (w == window.Width() && h == window.Height() && drawW == static_cast<int>(w * ratio + 0.5) &&
      drawH == static_cast<int>(h * ratio + 0.5))
    return false;
  SDL_SetWindowSize(static_cast<SdlWindow&>(window).Native(), w, h);
  return true;
}

}  // namespace web
}  // namespace hw
