/*
 * Opens a hidden window, paints its two halves through OpenGL and reads them back, which checks
 * the reported sizes, the pixel scale and the row order of the resulting image together. Without a
 * GL context the test is skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/framebuffer_readback.h"
#include "engine/platform/window.h"

#include "engine/platform/gl.h"

namespace hw {
namespace {

TEST(WindowTest, HiddenWindowHasAContextSizesAndReadsBackItsPixels) {
  // The final 0 keeps a driver already chosen in the environment. This has to run before the
  // window is created.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowSettings s;
  s.width = 200;
  s.height = 100;
  s.hidden = true;
  s.vsync = false;
  std::string why;
  auto w = Window::Create(s, &why);
  if (!w) GTEST_SKIP() << "no GL context: " << why;
  EXPECT_EQ(w->Width(), 200);
  EXPECT_EQ(w->Height(), 100);
  EXPECT_GE(w->DrawableWidth(), 200);
  EXPECT_NEAR(w->PixelScale(), static_cast<float>(w->DrawableWidth()) / 200.0f, 1e-6f);
  EXPECT_FALSE(w->GlVersion().empty());
  // Bottom half red, top half green: the read-back image has the top row first.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, w->DrawableWidth(), w->DrawableHeight() / 2);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The box reaches past the top edge and is clipped there, so an odd height leaves no row
  // unpainted.
  glScissor(0, w->DrawableHeight() / 2, w->DrawableWidth(), w->DrawableHeight());
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  Image img = ReadFramebuffer(0, 0, w->DrawableWidth(), w->DrawableHeight());
  EXPECT_EQ(img.GetPixel(5, 5), Color(0, 1, 0, 1));
  EXPECT_EQ(img.GetPixel(5, img.height - 5), Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace hw

// Mesa's EGL keeps per-process allocations until exit (see tests/engine/render).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
