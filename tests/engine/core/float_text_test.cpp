#include <gtest/gtest.h>

#include <limits>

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
    std::string s = "x=";
    AppendShortestFloat(s, c.value);
    EXPECT_EQ(s, std::string("x=") + c.digits);
  }
  EXPECT_EQ(ShortestFloatText(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

}  // namespace
}  // namespace hw
