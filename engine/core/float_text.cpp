#include "engine/core/float_text.h"

#include <charconv>
#include <cmath>

namespace hw {

void AppendShortestFloat(std::string& out, float value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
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
