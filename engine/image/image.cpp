#include "engine/image/image.h"

#include <png.h>

#include <cstdio>

#include "engine/core/file_read.h"
#include "engine/core/file_write.h"

namespace hw {
namespace {

// Clamping comes before the cast because converting a float that doesn't fit a byte is undefined.
// Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, which is cut to
// 255.
std::uint8_t ToByte(float v) {
  v = Clamp01(v);
  return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

Color Image::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  // y is widened before multiplying so a large image can't overflow int. With width 10, pixel (3,
  // 2) is number 23 and starts at byte 92.
  const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  p[0] = ToByte(c.r); p[1] = ToByte(c.g); p[2] = ToByte(c.b); p[3] = ToByte(c.a);
}

bool WritePng(const std::string& path, const Image& image, std::string* error) {
  if (image.Empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
    SetError(error, "cannot write '" + path + "': the image is empty or its pixel buffer has the wrong size");
    return false;
  }
  // Written beside the target and renamed, so a failed write never leaves half
  // a file, and refused when the path holds anything but a regular file.
  std::string why;
  const bool ok = WriteFileReplacing(
      path,
      [&](std::FILE* out, std::string* problem) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(image.width);
        png.height = static_cast<png_uint_32>(image.height);
        png.format = PNG_FORMAT_RGBA;
        const bool written = png_image_write_to_stdio(&png, out, 0, image.pixels.data(), 0, nullptr) != 0;
        if (!written) *problem = png.message;
        png_image_free(&png);
        return written;
      },
      &why);
  if (!ok) SetError(error, "cannot write '" + path + "': " + why);
  return ok;
}

bool ReadPng(const std::string& path, Image* out, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  const FileRead file = ReadWholeFile(path);
  if (!file) {
    SetError(error, "cannot read image '" + path + "': " + file.error);
    return false;
  }
  if (!png_image_begin_read_from_memory(&png, file.bytes.data(), file.bytes.size())) {
    std::string why = png.message;
    png_image_free(&png);
    SetError(error, "cannot read image '" + path + "': " + why);
    return false;
  }
  if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
    png_image_free(&png);
    SetError(error, "image '" + path + "' has an unsupported size");
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  Image img(static_cast<int>(png.width), static_cast<int>(png.height));
  if (!png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr)) {
    std::string why = png.message;
    png_image_free(&png);
    SetError(error, "image '" + path + "' is broken: " + why);
    return false;
  }
  *out = std::move(img);
  return true;
}

}  // namespace hw
