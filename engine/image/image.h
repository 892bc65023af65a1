#pragma once
// An RGBA8 picture in memory, rows top to bottom, and its PNG file form.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hw {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, first row is the top

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
  bool Empty() const { return width <= 0 || height <= 0; }
  // (x, y) with y counted from the top row. Out-of-range reads give transparent black.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
};

// Writes an RGBA8 PNG. On failure returns false and says why in *error; an existing
// file at the path is only replaced once the new one is complete.
bool WritePng(const std::string& path, const Image& image, std::string* error = nullptr);
// Reads any PNG libpng understands, converted to RGBA8. A broken file gives false and
// a message naming the file; *out is left untouched then.
bool ReadPng(const std::string& path, Image* out, std::string* error = nullptr);

}  // namespace hw
