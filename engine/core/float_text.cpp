#include "engine/core/float_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hw {

void AppendShortestFloat(std::string& out, float value) {
  char buf[64];
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
#else
  // Older libc++ (the browser build's) has no floating-point to_chars. As it does:
  // the fewest significant digits that read back as the same float, written plain
  // or with an exponent, whichever is shorter (plain on a tie: 640 -> "640",
  // 1e7 -> "1e+07").
  if (!std::isfinite(value)) {
    out += std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    return;
  }
  const double v = static_cast<double>(value);
  int digits = 1;
  int n = 0;
  for (; digits <= 9; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    if (std::strtof(buf, nullptr) == value) break;
  }
  const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  char plain[64];
  const int decimals = std::max(0, digits - 1 - exponent);
  const int p = std::snprintf(plain, sizeof plain, "%.*f", decimals, v);
  if (p <= n) {
    out.append(plain, static_cast<size_t>(p));
  } else {
    out.append(buf, static_cast<size_t>(n));
  }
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
