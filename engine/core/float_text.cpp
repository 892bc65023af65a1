#include "engine/core/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace hw {

void AppendShortestFloatByPrintf(std::string& out, float value) {
  char buf[64];
  if (!std::isfinite(value)) {
    out += std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    return;
  }
  // The fewest significant digits that read back as the same float ("%.*e" with
  // digits - 1 decimals), then that many digits in fixed or scientific form,
  // whichever is shorter (fixed on a tie), as to_chars writes them.
  int n = 0;
  int digits = 1;
  for (; digits <= 9; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  const std::string sci(buf, static_cast<size_t>(n));
  const size_t e = sci.find('e');
  const bool negative = sci[0] == '-';
  std::string mantissa;  // the significant digits alone
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (sci[i] != '.') mantissa += sci[i];
  const int exponent = std::atoi(sci.c_str() + e + 1);
  const int count = static_cast<int>(mantissa.size());
  std::string fixed = negative ? "-" : "";
  if (exponent >= count - 1) {
    // A whole number: to_chars writes its exact digits (as many as the padded form).
    fixed.assign(buf, static_cast<size_t>(std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value))));
  } else if (exponent >= 0) {
    fixed += mantissa.substr(0, static_cast<size_t>(exponent) + 1) + '.' + mantissa.substr(static_cast<size_t>(exponent) + 1);
  } else {
    fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
  }
  out += fixed.size() <= sci.size() ? fixed : sci;
}

void AppendShortestFloat(std::string& out, float value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
#else
  AppendShortestFloatByPrintf(out, value);  // older libc++ (the browser build's)
#endif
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
