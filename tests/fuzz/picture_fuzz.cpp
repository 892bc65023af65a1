// The picture decoder never decodes past its caps and never returns a picture
// whose pixels disagree with its size.
#include "engine/net/image_decode.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hw::Image out;
  const hw::ImageLimits caps{256, 256};
  if (hw::DecodeImage(data, size, caps, &out)) {
    hw::fuzz::FuzzCheck(out.width > 0 && out.height > 0 && out.width <= caps.maxWidth && out.height <= caps.maxHeight,
                        "a decoded picture is within the caps");
    hw::fuzz::FuzzCheck(out.pixels.size() == static_cast<std::size_t>(out.width) * out.height * 4,
                        "pixels match the size");
  }
  return 0;
}
