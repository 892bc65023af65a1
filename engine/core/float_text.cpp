#include "engine/core/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hw {

void AppendShortestFloat(std::string& out, float value) {
  char buf[64];
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
#else
  // Older libc++ (the browser build's) has no floating-point to_chars: the fewest
  // significant digits that read back as the same float give the same text for
  // ordinary values.
  int n = 0;
  for (int digits = 1; digits <= 9; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  out.append(buf, static_cast<size_t>(n));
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
