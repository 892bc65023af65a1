#pragma once
// One hidden window with a GL context for the whole test binary. Tests that need
// GL call HW_REQUIRE_GL(), which skips (with the reason) when no context can be made.
#include <string>

#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace hw::test {

// nullptr when GL is unavailable; *why says what failed.
Window* GlWindow(std::string* why);
// A renderer on that window's context (shared by the tests of the binary).
Renderer* GlRenderer(std::string* why);

}  // namespace hw::test

#define HW_REQUIRE_GL(rendererVar)                                            \
  std::string hwGlWhy_;                                                       \
  ::hw::Renderer* rendererVar = ::hw::test::GlRenderer(&hwGlWhy_);           \
  if (!rendererVar) GTEST_SKIP() << "no GL context: " << hwGlWhy_
