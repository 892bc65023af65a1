#include "engine/core/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace hw {

void AppendShortestFloat(std::string& out, float value) {
  char buf[64];
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
#else
  (void)buf;
  AppendShortestFloatByPrintf(out, value);
#endif
}

void AppendShortestFloatByPrintf(std::string& out, float value) {
  if (std::isnan(value)) {
    out += std::signbit(value) ? "-nan" : "nan";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  // The shortest digits, with an exponent: [-]d[.ddd]e(+|-)XX. Nine always read back.
  char sci[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(sci, nullptr) == value) break;
  }
  const std::string_view text(sci);
  const bool negative = text[0] == '-';
  const size_t e = text.find('e');
  const int exponent = std::atoi(sci + e + 1);
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  // The same digits without the exponent.
  std::string plain = negative ? "-" : "";
  const int n = static_cast<int>(digits.size());
  if (exponent < 0) {
    plain += "0.";
    plain.append(static_cast<size_t>(-exponent - 1), '0');
    plain += digits;
  } else if (exponent + 1 >= n) {
    // Only a whole number reads back from these digits; written plain, the exact
    // number is as long and nearer (to_chars writes 34370752, not 34370750).
    char whole[48];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
    plain = whole;
  } else {
    plain.append(digits, 0, static_cast<size_t>(exponent + 1));
    plain += '.';
    plain.append(digits, static_cast<size_t>(exponent + 1));
  }
  if (plain.size() <= text.size()) out += plain;
  else out += text;
}

std::string ShortestFloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0f) value = 0.0f;  // no "-0"
  std::string s;
  AppendShortestFloat(s, value);
  return s;
}

}  // namespace hw
