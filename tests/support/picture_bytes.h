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
#include <zlib.h>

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

// A baseline JPEG, or a progressive one (several scans).
inline std::vector<std::uint8_t> JpegBytes(const Image& img, bool progressive = false) {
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
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(img.pixels.data()) + static_cast<size_t>(c.next_scanline) * img.width * 4;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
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

// Hostile pictures, small on the wire and costly to decode.

// A progressive JPEG of `img` whose last scan is repeated `repeats` more times
// before its end marker.
inline std::vector<std::uint8_t> JpegWithRepeatedLastScan(const Image& img, int repeats) {
  const std::vector<std::uint8_t> bytes = JpegBytes(img, /*progressive=*/true);
  // The last start-of-scan marker up to the end-of-image marker is the last scan.
  size_t lastScan = 0;
  for (size_t i = 2; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xff && bytes[i + 1] == 0xda) lastScan = i;
  const std::vector<std::uint8_t> scan(bytes.begin() + static_cast<long>(lastScan), bytes.end() - 2);
  std::vector<std::uint8_t> hostile(bytes.begin(), bytes.end() - 2);
  for (int r = 0; r < repeats; ++r) hostile.insert(hostile.end(), scan.begin(), scan.end());
  hostile.push_back(0xff);
  hostile.push_back(0xd9);
  return hostile;
}

// A PNG of `img` (RGBA, no filter) whose compressed image data goes on with
// `extraZeros` more zero bytes than its rows take.
inline std::vector<std::uint8_t> PngInflatingPastItsRows(const Image& img, std::size_t extraZeros) {
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < img.height; ++y) {
    raw.push_back(0);
    const auto* row = img.pixels.data() + static_cast<size_t>(y) * img.width * 4;
    raw.insert(raw.end(), row, row + static_cast<size_t>(img.width) * 4);
  }
  raw.resize(raw.size() + extraZeros, 0);
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
  packed.resize(packedSize);
  std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto be32 = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
  };
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
    be32(static_cast<std::uint32_t>(data.size()));
    const size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    be32(Crc32(b.data() + start, data.size() + 4));
  };
  std::vector<std::uint8_t> ihdr;
  for (std::uint32_t v : {static_cast<std::uint32_t>(img.width), static_cast<std::uint32_t>(img.height)})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> s));
  for (std::uint8_t v : {8, 6, 0, 0, 0}) ihdr.push_back(v);
  chunk("IHDR", ihdr);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return b;
}

}  // namespace hw::test
