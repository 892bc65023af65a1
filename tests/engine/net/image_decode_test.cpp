/*
 * Feeds in-memory PNG and JPEG bytes to the decoder and checks that good pictures come back with
 * the right size and colours, that refused ones return false with an error text, and that a
 * refusal leaves the caller's image as it was. Both failure tests are tables of bytes, limits and
 * expected error, but a null error differs between them: in the first any text will do, in the
 * second the picture must decode.
 */
#include "engine/net/image_decode.h"

#include <gtest/gtest.h>

#include "tests/support/picture_bytes.h"

namespace hw {
namespace {

using test::Checker;
using test::JpegBytes;
using test::PngBytes;
using test::PngClaiming;

TEST(ImageDecode, ReadsPngExactlyAndJpegClosely) {
  const Image src = Checker(37, 21);
  Image png;
  ASSERT_TRUE(DecodeImage(PngBytes(src).data(), PngBytes(src).size(), {}, &png));
  EXPECT_EQ(png.width, 37);
  EXPECT_EQ(png.height, 21);
  // PNG is lossless, so every pixel must match; JPEG is not, so the second half checks only rough
  // colour bounds, with alpha 1 because JPEG stores none.
  EXPECT_EQ(png.pixels, src.pixels);

  const auto jpegBytes = JpegBytes(Checker(64, 32));
  Image jpeg;
  std::string error;
  ASSERT_TRUE(DecodeImage(jpegBytes.data(), jpegBytes.size(), {}, &jpeg, &error)) << error;
  EXPECT_EQ(jpeg.width, 64);
  EXPECT_EQ(jpeg.height, 32);
  const Color c = jpeg.GetPixel(1, 1);  // inside a blue square
  EXPECT_GT(c.b, 0.8f);
  EXPECT_LT(c.r, 0.3f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST(ImageDecode, BadPicturesFailAndLeaveTheOutputAlone) {
  const auto png = PngBytes(Checker(40, 40));
  const auto jpeg = JpegBytes(Checker(40, 40));
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ImageLimits limits;
    const char* error;
  };
  // The 40x40 pictures meet caps of 39 on one side and 2048 on the other, so a single pixel too
  // many on either side is enough to refuse. The three-byte JPEG is recognised by its marker and
  // so fails as damaged, not as an unknown format.
  const Case cases[] = {
      {"text", {'<', 'h', 't', 'm', 'l', '>'}, {}, "not a PNG or JPEG picture"},
      {"empty", {}, {}, "not a PNG or JPEG picture"},
      {"png claiming 100000x100000", PngClaiming(100000, 100000), {}, "picture too large"},
      {"png claiming 0x10", PngClaiming(0, 10), {}, nullptr},
      {"png over a smaller cap", png, {39, 2048}, "picture too large"},
      {"truncated png", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}, {}, nullptr},
      {"png signature only", {png.begin(), png.begin() + 8}, {}, nullptr},
      {"truncated jpeg", {jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)}, {}, "damaged JPEG"},
      {"jpeg over the cap", jpeg, {2048, 39}, "picture too large"},
      {"jpeg marker only", {0xff, 0xd8, 0xff}, {}, "damaged JPEG"},
  };
  for (const auto& c : cases) {
    // A 3x3 image with one set pixel plays the caller's earlier contents: a resize or a write
    // before the failure would show against the copy.
    Image out(3, 3);
    out.SetPixel(0, 0, Color{1, 1, 1, 1});
    const Image before = out;
    std::string error;
    EXPECT_FALSE(DecodeImage(c.bytes.data(), c.bytes.size(), c.limits, &out, &error)) << c.name;
    if (c.error) {
      EXPECT_EQ(error, c.error) << c.name;
    }
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(out.width, 3) << c.name;
    EXPECT_EQ(out.pixels, before.pixels) << c.name;
  }
}

TEST(ImageDecode, HostilePicturesAreRefusedAndTheirHonestKinDecoded) {
  const Image big = Checker(512, 512);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    ImageLimits limits;
    const char* error;  // null: decodes
  };
  ImageLimits noTime;
  noTime.timeBudgetSeconds = 0.0;
  // The first four cases are two pairs, each from one helper, so only the excess differs. 512 *
  // 513 * 4 is 1,050,624 bytes, and 40 times that asks for 42,024,960, against 1000 in the PNG
  // that passes.
  const Case cases[] = {
      {"progressive jpeg", test::JpegWithRepeatedLastScan(big, 0), {}, nullptr},
      {"its last scan repeated 3000 times",
       test::JpegWithRepeatedLastScan(big, 3000),
       {},
       "picture has too many scans"},
      {"png with a little slack", test::PngInflatingPastItsRows(big, 1000), {}, nullptr},
      {"png inflating to 40 times its rows",
       test::PngInflatingPastItsRows(big, 40u * 512 * 513 * 4),
       {},
       "picture data inflates far past its size"},
      {"png past the time budget", test::PngBytes(big), noTime, "picture took too long to decode"},
      {"jpeg past the time budget", test::JpegBytes(big), noTime, "picture took too long to decode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image out;
    std::string error;
    const bool ok = DecodeImage(c.bytes.data(), c.bytes.size(), c.limits, &out, &error);
    if (!c.error) {
      EXPECT_TRUE(ok) << error;
      EXPECT_EQ(out.width, 512);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error, c.error);
    }
  }
}

}  // namespace
}  // namespace hw
