#pragma once
// Decodes downloaded pictures (PNG or JPEG, told apart by their first bytes) into
// RGBA8. The size is checked from the header before any pixel is decoded, so a
// small file claiming a huge picture costs nothing. Work a small hostile file
// can ask for is capped too: a JPEG's scans (a progressive picture may repeat
// its last scan thousands of times), the bytes a PNG's compressed data inflates
// to (beyond what its rows need), and the whole decode by a time budget.
// Truncated or damaged data fails; *out is only written on success.
//
// Pictures from the network are decoded off the game's thread (picture_job.h).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/image/image.h"

namespace hw {

struct ImageLimits {
  int maxWidth = 2048;
  int maxHeight = 2048;
  // A progressive JPEG has ten or so scans; one with more is refused.
  int maxJpegScans = 100;
  // A PNG's image data may inflate to what its rows take plus this much.
  std::size_t maxExtraInflatedBytes = 64 * 1024;
  // Past this long the decode gives up (seconds of the steady clock).
  double timeBudgetSeconds = 2.0;
};

bool DecodeImage(const std::uint8_t* data, std::size_t size, const ImageLimits& limits, Image* out,
                 std::string* error = nullptr);

}  // namespace hw
