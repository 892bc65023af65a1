#pragma once
// Decodes downloaded pictures (PNG or JPEG, told apart by their first bytes) into
// RGBA8. The size is checked from the header before any pixel is decoded, so a
// small file claiming a huge picture costs nothing. Truncated or damaged data
// fails; *out is only written on success.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/image/image.h"

namespace hw {

struct ImageLimits {
  int maxWidth = 2048;
  int maxHeight = 2048;
};

bool DecodeImage(const std::uint8_t* data, std::size_t size, const ImageLimits& limits, Image* out,
                 std::string* error = nullptr);

}  // namespace hw
