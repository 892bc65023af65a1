#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/float_text.h"

namespace hw {
namespace {

TEST(FloatText, ShortestFormThatReadsBackTheSame) {
  struct Case {
    float value;
    const char* text;    // ShortestFloatText
    const char* digits;  // AppendShortestFloat
  };
  const float inf = std::numeric_limits<float>::infinity();
  for (Case c : {Case{4.0f, "4", "4"}, Case{0.25f, "0.25", "0.25"}, Case{812.6f, "812.6", "812.6"},
                 Case{0.1f, "0.1", "0.1"}, Case{-1.5f, "-1.5", "-1.5"}, Case{1e-7f, "1e-07", "1e-07"},
                 Case{-0.0f, "0", "-0"}, Case{inf, "Infinity", "inf"}, Case{-inf, "-Infinity", "-inf"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ShortestFloatText(c.value), c.text);
    std::string s = "x=";
    AppendShortestFloat(s, c.value);
    EXPECT_EQ(s, std::string("x=") + c.digits);
  }
  EXPECT_EQ(ShortestFloatText(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

// The stand-in for libraries without a floating-point to_chars writes what
// to_chars writes: worked values where plain and exponent forms compete, then a
// sweep over bit patterns of every exponent, against this library's to_chars.
TEST(FloatText, PrintfStandInWritesWhatToCharsWrites) {
  struct Case {
    float value;
    const char* text;
  };
  const float inf = std::numeric_limits<float>::infinity();
  for (Case c : {Case{640.0f, "640"}, Case{812.6f, "812.6"}, Case{1e20f, "1e+20"}, Case{100000.0f, "1e+05"}, Case{120000.0f, "120000"},
                 Case{1e7f, "1e+07"}, Case{123456790.0f, "123456792"}, Case{0.0001f, "1e-04"}, Case{0.0012f, "0.0012"},
                 Case{0.00001f, "1e-05"}, Case{1.5e-3f, "0.0015"}, Case{4.0f, "4"}, Case{0.0f, "0"},
                 Case{-0.0f, "-0"}, Case{-2500.0f, "-2500"}, Case{3.4028235e38f, "3.4028235e+38"},
                 Case{1e-45f, "1e-45"}, Case{inf, "inf"}, Case{-inf, "-inf"}}) {
    std::string s;
    AppendShortestFloatByPrintf(s, c.value);
    EXPECT_EQ(s, c.text);
  }
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
  for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 0x7f800000u / 40000u + 7u) {
    for (std::uint32_t sign : {0u, 0x80000000u}) {
      float v;
      const std::uint32_t b = bits | sign;
      std::memcpy(&v, &b, sizeof v);
      char buf[64];
      const auto res = std::to_chars(buf, buf + sizeof buf, v);
      std::string s;
      AppendShortestFloatByPrintf(s, v);
      ASSERT_EQ(s, std::string(buf, res.ptr)) << "bits " << b;
    }
  }
#endif
}

}  // namespace
}  // namespace hw
