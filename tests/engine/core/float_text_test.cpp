/*
 * Checks how floats are turned into the shortest text that reads back as the same value.
 * ShortestFloatText and AppendShortestFloat are compared with a table, as they treat negative zero
 * and infinities differently. AppendShortestFloat is then held against
 * AppendShortestFloatByPrintf, which must write identical characters, first for chosen values and
 * then over a wide spread of bit patterns.
 */
#include <gtest/gtest.h>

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
                 Case{640.0f, "640", "640"}, Case{1e7f, "1e+07", "1e+07"}, Case{1234567.0f, "1234567", "1234567"},
                 Case{0.001f, "0.001", "0.001"}, Case{3.4028235e38f, "3.4028235e+38", "3.4028235e+38"},
                 Case{-0.0f, "0", "-0"}, Case{inf, "Infinity", "inf"}, Case{-inf, "-Infinity", "-inf"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ShortestFloatText(c.value), c.text);
    // The prefix proves that the text is appended and does not replace what the string held.
    std::string s = "x=";
    AppendShortestFloat(s, c.value);
    EXPECT_EQ(s, std::string("x=") + c.digits);
  }
  EXPECT_EQ(ShortestFloatText(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(FloatText, FixedOrScientificWhicheverIsShorter) {
  // What to_chars writes, checked on the printf route too (the browser build's).
  struct Case {
    float value;
    const char* text;
  };
  // Fixed notation wins a tie: 0.001 and 1e-03 both take five characters, so 0.001 is written.
  // 0.0001 would take six, so 1e-04 is chosen.
  for (Case c : {Case{640.0f, "640"}, Case{100.0f, "100"}, Case{1e6f, "1e+06"}, Case{123456.0f, "123456"},
                 Case{1234567.0f, "1234567"}, Case{0.001f, "0.001"}, Case{0.0001f, "1e-04"},
                 Case{-0.00015f, "-0.00015"}, Case{3e10f, "3e+10"}, Case{0.0f, "0"}, Case{-640.5f, "-640.5"},
                 Case{16777216.0f, "16777216"}, Case{1.17549435e-38f, "1.1754944e-38"}}) {
    SCOPED_TRACE(c.text);
    std::string viaChars, viaPrintf;
    AppendShortestFloat(viaChars, c.value);
    AppendShortestFloatByPrintf(viaPrintf, c.value);
    EXPECT_EQ(viaChars, c.text);
    EXPECT_EQ(viaPrintf, c.text);
  }
}

TEST(FloatText, ThePrintfRouteWritesWhatToCharsWrites) {
  // Floats spread over every exponent and sign (a multiplicative walk over the
  // bit patterns), infinities and NaN included.
  int differences = 0;
  // Stops after five differences to keep a failing run readable.
  for (std::uint32_t i = 0; i < 200000 && differences < 5; ++i) {
    // The multiplier is odd, so modulo 2^32 no two values of i give the same bit pattern.
    const std::uint32_t bits = i * 2654435761u;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    std::string viaChars, viaPrintf;
    AppendShortestFloat(viaChars, value);
    AppendShortestFloatByPrintf(viaPrintf, value);
    // Compares the texts and not the values, which also works for NaN, as NaN never equals itself.
    if (viaChars != viaPrintf) {
      ++differences;
      ADD_FAILURE() << "bits " << bits << ": to_chars " << viaChars << ", printf " << viaPrintf;
    }
  }
}

}  // namespace
}  // namespace hw
