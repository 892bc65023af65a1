/*
 * Builds encoded pictures in memory: Checker() draws a pattern that PngBytes() and JpegBytes() can
 * encode, while PngClaiming() writes a bare header by hand, with Crc32() for its checksum, so a
 * huge size costs no pixels.
 */
#pragma once
// Pictures as the bytes a server would send, for tests of the picture decoder:
// a real PNG or JPEG of a given size, and a PNG whose header claims any size.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <jpeglib.h>
#include <unistd.h>

#include "engine/image/image.h"

namespace hw::test {

inline Image Checker(int w, int h) {
  Image img(w, h);
  // Squares are 4 pixels wide: (5, 2) gives 1 + 0, odd, so red; (5, 6) gives 1 + 1, even, so blue.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.SetPixel(x, y, ((x / 4 + y / 4) % 2) ? Color{1, 0.2f, 0.1f, 1} : Color{0.1f, 0.3f, 1, 1});
  return img;
}

inline std::vector<std::uint8_t> PngBytes(const Image& img) {
  namespace fs = std::filesystem;
  static int n = 0;
  // The process id and the counter keep file names apart between binaries and between calls.
  fs::path p = fs::temp_directory_path() / ("hoopwing-png-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + ".png");
  WritePng(p.string(), img);
  std::ifstream in(p, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(p);
  return bytes;
}

inline std::vector<std::uint8_t> JpegBytes(const Image& img) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(img.width);
  c.image_height = static_cast<JDIMENSION>(img.height);
  c.input_components = 4;
  c.in_color_space = JCS_EXT_RGBA;
  // The defaults depend on in_color_space, so it must be set before this call.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(img.pixels.data()) + static_cast<size_t>(c.next_scanline) * img.width * 4;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  // Copied before the free below: the buffer from jpeg_mem_dest() belongs to the caller, and
  // jpeg_destroy_compress() does not release it.
  std::vector<std::uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

inline std::uint32_t Crc32(const std::uint8_t* p, size_t n) {
  std::uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c ^ 0xffffffffu;
}

// A PNG signature and a valid IHDR claiming width x height, then nothing.
inline std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  auto be32 = [&](std::uint32_t v) {
    // Highest byte first, as PNG stores numbers: 300 becomes 0, 0, 1, 44.
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
  };
  be32(width);
  be32(height);
  for (std::uint8_t v : {8, 6, 0, 0, 0}) b.push_back(v);  // depth 8, RGBA, no interlace
  // The checksum covers the chunk type and data but not the length: 4 + 13 = 17 bytes, starting
  // after the 8-byte signature and 4-byte length.
  be32(Crc32(b.data() + 12, 17));
  return b;
}

}  // namespace hw::test
