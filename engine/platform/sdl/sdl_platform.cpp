// The desktop platform: SDL2 for windows, events, the clock, the cursor and the
// browser.
#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_event_pump.h"
#include "engine/platform/sdl/sdl_window.h"

namespace hw {
namespace {

class SdlPlatform : public Platform {
 public:
  std::unique_ptr<Window> OpenWindow(const WindowSettings& settings, std::string* error) override {
    return SdlWindow::Open(settings, error);
  }
  std::unique_ptr<EventPump> OpenEventPump(InputState& input) override {
    return std::make_unique<SdlEventPump>(input);
  }
  double Now() override {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
  }
  void Sleep(double seconds) override {
    if (seconds > 0.0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
  }
  void SetDefaultCursor() override {
    // Only when a window system is up; tests and the headless runner have none.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_Cursor* c = SDL_GetDefaultCursor()) SDL_SetCursor(c);
  }
  bool OpenUrl(const std::string& url) override {
    if (!IsOpenableUrl(url)) {
      Log::Warning("[Platform] not opening an address that is not a plain http(s) link");
      return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
      Log::Warning(std::string("[Platform] cannot open the browser: ") + SDL_GetError());
      return false;
    }
    return true;
  }
  bool HasCurrentGlContext() override {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentContext() != nullptr;
  }
  // A touch screen (not a touchpad, which moves a pointer) among SDL's touch
  // devices. SDL lists them once its video is up, which opening the window does.
  bool TouchCapable() override {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const int n = SDL_GetNumTouchDevices();
    for (int i = 0; i < n; ++i)
      if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
  }
  // SDL 2 has no safe area of a desktop window: the default (none) holds.
  void Rumble(float strength, float seconds) override {
    // Controllers are opened by the event pump; without its subsystem there are none.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 || !(seconds > 0.0f)) return;
    const Uint16 low = RumbleLevel(strength), high = RumbleLevel(strength * 0.5f);
    const Uint32 ms = static_cast<Uint32>(std::min(seconds, 2.0f) * 1000.0f);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      SDL_GameController* gc = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
      // A controller without a motor answers -1; that is no fault.
      if (gc) SDL_GameControllerRumble(gc, low, high, ms);
    }
  }

 private:
  static Uint16 RumbleLevel(float strength) {
    const float s = strength > 0.0f ? std::min(strength, 1.0f) : 0.0f;
    return static_cast<Uint16>(s * 65535.0f);
  }
};

}  // namespace

std::unique_ptr<Platform> Platform::CreateDefault() { return std::make_unique<SdlPlatform>(); }

}  // namespace hw
