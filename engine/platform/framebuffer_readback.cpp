/*
 * Copies a rectangle of the bound framebuffer into an RGBA image and flips it top to bottom in
 * place.
 */
#include "engine/platform/framebuffer_readback.h"

#include "engine/platform/gl.h"

#include <cstring>

namespace hw {

Image ReadFramebuffer(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  Image img(width, height);
  // Rows are packed without padding, matching the row size used below.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  // GL's first row is the bottom one.
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // An odd middle row stays put: height 3 swaps only rows 0 and 2.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::memcpy(tmp.data(), &img.pixels[top * row], row);
    std::memcpy(&img.pixels[top * row], &img.pixels[bottom * row], row);
    std::memcpy(&img.pixels[bottom * row], tmp.data(), row);
  }
  return img;
}

}  // namespace hw
