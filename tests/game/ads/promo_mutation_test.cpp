// Deterministic mutations of good promotion records and pictures, run over the
// record reader and the picture decoder: neither may crash, hang or accept a
// picture beyond its caps. The same entry points serve the fuzz targets.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/net/image_decode.h"
#include "game/ads/promo.h"
#include "tests/support/picture_bytes.h"

namespace hw {
namespace {

std::vector<std::uint8_t> Mutate(const std::vector<std::uint8_t>& seed, std::mt19937& rng) {
  std::vector<std::uint8_t> b = seed;
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    switch (rng() % 5) {
      case 0:  // flip a byte
        if (!b.empty()) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
        break;
      case 1:  // cut the tail
        if (!b.empty()) b.resize(rng() % b.size());
        break;
      case 2:  // insert a byte
        b.insert(b.begin() + static_cast<long>(b.empty() ? 0 : rng() % b.size()), static_cast<std::uint8_t>(rng()));
        break;
      case 3:  // interesting values into 4 bytes
        if (b.size() >= 4) {
          const std::uint32_t v[] = {0, 0xffffffffu, 0x7fffffffu, 100000, 1};
          const std::uint32_t x = v[rng() % 5];
          const size_t at = rng() % (b.size() - 3);
          for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(x >> (24 - 8 * k));
        }
        break;
      default:  // duplicate a slice
        if (b.size() > 2 && b.size() < 200000) {
          const size_t from = rng() % b.size();
          const size_t len = rng() % (b.size() - from);
          std::vector<std::uint8_t> slice(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + len));
          b.insert(b.begin() + static_cast<long>(rng() % b.size()), slice.begin(), slice.end());
        }
    }
  }
  return b;
}

TEST(PromoMutations, TheRecordReaderTakesAnyText) {
  const std::string seeds[] = {
      R"({"id":5,"promo_title":"Cloud Hopper","promo_thumbnail":"https://a.example/t.png","promo_link":"https://a.example/"})",
      R"([{"id":1},null,{"promo_title":"x"}])", R"({"id":-1,"promo_title":null,"extra":{"deep":[[[[1]]]]}})"};
  std::mt19937 rng(1234);
  int records = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string& s = seeds[i % 3];
    const auto m = Mutate(std::vector<std::uint8_t>(s.begin(), s.end()), rng);
    Promo p;
    if (ReadPromo(std::string_view(reinterpret_cast<const char*>(m.data()), m.size()), &p) == PromoRead::Record)
      ++records;
  }
  EXPECT_GT(records, 0);  // the mutations still reach the field readers
}

TEST(PromoMutations, ThePictureDecoderNeverPassesItsCaps) {
  const std::vector<std::uint8_t> seeds[] = {test::PngBytes(test::Checker(24, 16)),
                                             test::JpegBytes(test::Checker(24, 16))};
  std::mt19937 rng(99);
  const ImageLimits caps{64, 64};
  int decoded = 0;
  for (int i = 0; i < 6000; ++i) {
    const auto m = Mutate(seeds[i % 2], rng);
    Image out;
    if (DecodeImage(m.data(), m.size(), caps, &out)) {
      ++decoded;
      ASSERT_LE(out.width, 64);
      ASSERT_LE(out.height, 64);
      ASSERT_EQ(out.pixels.size(), static_cast<size_t>(out.width) * out.height * 4);
    }
  }
  EXPECT_GT(decoded, 0);
}

}  // namespace
}  // namespace hw
