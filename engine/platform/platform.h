#pragma once
// The operating system as the engine sees it: windows with a GL context, their
// events, a clock, the mouse cursor and the system browser. Nothing outside
// engine/platform/<implementation>/ names a platform library; the desktop
// implementation (SDL2) is in sdl/, and a second one (a browser) is a new
// folder chosen by engine/platform/CMakeLists.txt.
//
// Lifetime: one platform per process. Get() makes the build's default on first
// use; Install() replaces it (before anything is opened through it).
//
// The device report (touch screen, safe area) is what layout and input hints
// read: CurrentDevice() answers from the first frame, before any touch, and
// costs no allocation (it may be read every frame).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/event_pump.h"
#include "engine/platform/window.h"

namespace hw {

class InputState;

// The strips along the window's edges that the device's own furniture covers
// (a notch, rounded corners, a home bar), in window units (the units of
// Window::Width/Height, which are CSS pixels in a browser; not drawing-buffer
// pixels). Zero where there is none or the system does not say.
struct SafeAreaInsets {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  bool operator==(const SafeAreaInsets&) const = default;
};

// What kind of screen the game is shown on.
struct DeviceReport {
  // The device takes touches: a touch screen (a phone, a tablet, a touch
  // laptop). Known before the first touch; a touch seen later also counts.
  bool touch = false;
  SafeAreaInsets safeArea;
  bool operator==(const DeviceReport&) const = default;
};

class Platform {
 public:
  virtual ~Platform() = default;

  static Platform& Get();
  static void Install(std::unique_ptr<Platform> platform);
  // The build's implementation (defined in the implementation's folder).
  static std::unique_ptr<Platform> CreateDefault();

  // A window with a current GL context; null and *error when it cannot be made.
  virtual std::unique_ptr<Window> OpenWindow(const WindowSettings& settings, std::string* error) = 0;
  // The window system's events, fed into input.
  virtual std::unique_ptr<EventPump> OpenEventPump(InputState& input) = 0;
  // Monotonic seconds (any epoch) and a sleep of about that long.
  virtual double Now() = 0;
  virtual void Sleep(double seconds) = 0;
  // The system's default mouse cursor; nothing without a window system.
  virtual void SetDefaultCursor() = 0;
  // Opens an http or https address in the system browser. Any other address,
  // or one with spaces or control characters, is refused (false) and not passed on.
  virtual bool OpenUrl(const std::string& url) = 0;
  // True while a GL context is current on this thread.
  virtual bool HasCurrentGlContext() = 0;
  // A short rumble of every connected game controller (and of the phone in a
  // browser that can vibrate): strength 0..1 (clamped), for `seconds`. Nothing
  // happens where there is nothing to shake; headless platforms do nothing.
  virtual void Rumble(float strength, float seconds) {
    (void)strength;
    (void)seconds;
  }

  // The device report (see CurrentDevice, which is what the game reads). A
  // platform that cannot tell reports no touch screen and no insets.
  // Desktop: a touch device known to SDL (once its video is up), no insets.
  // Browser: navigator.maxTouchPoints > 0 or a coarse pointer, or a touch seen
  // on the page; the insets are the page's env(safe-area-inset-*) values.
  virtual bool TouchCapable() { return false; }
  virtual SafeAreaInsets SafeArea() { return {}; }
};

// The device as the game lays itself out for it: the installed platform's
// report, unless OverrideDevice set one (a test, or a desktop run shown as a
// phone). OverrideDevice(std::nullopt) goes back to the platform's.
DeviceReport CurrentDevice();
void OverrideDevice(std::optional<DeviceReport> report);

// The check OpenUrl implementations make before handing an address on: "http://" or
// "https://" (in any case) and a host, no spaces or control characters, at most
// 2,048 bytes.
bool IsOpenableUrl(std::string_view url);

}  // namespace hw
