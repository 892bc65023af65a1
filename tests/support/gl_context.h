#pragma once
// One hidden window with a GL context, and a 3D renderer on it, for a whole test
// or benchmark binary. Made on first use with the size asked for then (later
// sizes are ignored) and kept until exit: closing the window unloads the driver.
//
//   test::GlContext& gl = test::SharedGl(480, 320);
//   if (!gl.renderer) GTEST_SKIP() << "no GL context: " << gl.why;
//
// or, in a test body, HW_REQUIRE_GL(r) to get the renderer or skip with the reason.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace hw::test {

struct GlContext {
  std::unique_ptr<Window> window;      // null when GL is unavailable
  std::unique_ptr<Renderer> renderer;  // null when the window or the shaders failed
  std::string why;                     // what failed
};

inline GlContext& SharedGl(int width = 320, int height = 240) {
  static GlContext gl = [width, height] {
    GlContext g;
#if !defined(__EMSCRIPTEN__)  // a test page draws into its own canvas
    // ctest sets the offscreen driver; running the binary by hand gets it too.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
#endif
    WindowSettings s;
    s.title = "test";
    s.width = width;
    s.height = height;
    s.hidden = true;
    s.vsync = false;
    g.window = Window::Create(s, &g.why);
    if (g.window) {
      g.renderer = Renderer::Create(&g.why);
      if (g.renderer) g.renderer->SetScreenSize(g.window->DrawableWidth(), g.window->DrawableHeight());
    }
    return g;
  }();
  return gl;
}

}  // namespace hw::test

#define HW_REQUIRE_GL(rendererVar)                                          \
  ::hw::Renderer* rendererVar = ::hw::test::SharedGl().renderer.get();      \
  if (!rendererVar) GTEST_SKIP() << "no GL context: " << ::hw::test::SharedGl().why

// A binary that opens GL also lists tests/support/gl_context.cpp among its
// sources: Mesa keeps allocations until exit that the leak checker would report.
