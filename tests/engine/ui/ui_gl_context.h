#pragma once
// One hidden window with a GL context, and a 3D renderer on it, for the whole GL
// test binary. Kept until exit: closing the window unloads the driver.
#include <string>

#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace hw::test {

// nullptr when GL is unavailable; *why says what failed.
Window* UiGlWindow(std::string* why);
Renderer* UiGlRenderer3D(std::string* why);

}  // namespace hw::test
