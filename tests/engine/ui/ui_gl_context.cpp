#include "ui_gl_context.h"

#include <cstdlib>
#include <memory>

namespace hw::test {

Window* UiGlWindow(std::string* why) {
  static std::string reason;
  static std::unique_ptr<Window> window = []() -> std::unique_ptr<Window> {
    // ctest sets the offscreen driver; running the binary by hand gets it too.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings s;
    s.title = "ui test";
    s.width = 480;
    s.height = 320;
    s.hidden = true;
    s.vsync = false;
    return Window::Create(s, &reason);
  }();
  if (!window && why) *why = reason;
  return window.get();
}

Renderer* UiGlRenderer3D(std::string* why) {
  static std::string reason;
  static std::unique_ptr<Renderer> renderer = [] {
    std::unique_ptr<Renderer> r;
    if (Window* w = UiGlWindow(&reason)) {
      r = Renderer::Create(&reason);
      if (r) r->SetScreenSize(w->DrawableWidth(), w->DrawableHeight());
    }
    return r;
  }();
  if (!renderer && why) *why = reason;
  return renderer.get();
}

}  // namespace hw::test

// Mesa's EGL driver keeps a few per-process allocations (taken on its own worker
// threads) until exit, and their stacks do not unwind far enough to suppress by
// name. Leak checking is therefore off in this GL binary only; test_ui keeps it.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
