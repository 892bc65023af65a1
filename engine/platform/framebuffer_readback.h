#pragma once
// Reads pixels back from the GL framebuffer that is bound for reading (the window's
// back buffer, or a render target the renderer has bound). Needs a current context.
#include "engine/image/image.h"

namespace hw {

// The rectangle is in framebuffer pixels from the bottom-left corner, as GL counts;
// the returned image has its first row at the top, as files and screens do.
Image ReadFramebuffer(int x, int y, int width, int height);

}  // namespace hw
