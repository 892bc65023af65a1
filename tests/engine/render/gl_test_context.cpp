#include "gl_test_context.h"

#include <cstdlib>
#include <memory>

namespace hw::test {

Window* GlWindow(std::string* why) {
  static std::string reason;
  static std::unique_ptr<Window> window = [] {
    // ctest sets the offscreen driver; running the binary by hand gets it too.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings s;
    s.title = "render test";
    s.width = 320;
    s.height = 240;
    s.hidden = true;
    s.vsync = false;
    return Window::Create(s, &reason);
  }();
  if (!window && why) *why = reason;
  return window.get();
}

Renderer* GlRenderer(std::string* why) {
  static std::string reason;
  static std::unique_ptr<Renderer> renderer = [] {
    std::unique_ptr<Renderer> r;
    if (GlWindow(&reason)) r = Renderer::Create(&reason);
    return r;
  }();
  if (!renderer && why) *why = reason;
  return renderer.get();
}

}  // namespace hw::test

// Mesa's EGL driver keeps a few per-process allocations (taken from its own worker
// threads) until exit. Their stacks cannot be unwound cheaply enough to suppress
// by name, so leak checking is off in this binary only; test_render checks the
// data classes with leak detection on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
