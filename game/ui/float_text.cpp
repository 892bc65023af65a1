/*
 * Settles NaN, infinities and negative zero by hand, then std::to_chars without a precision picks
 * the shortest digits that round-trip.
 */
#include "game/ui/float_text.h"

#include <charconv>
#include <cmath>

namespace hw {

std::string ShortestFloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0f) value = 0.0f;  // no "-0"
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

}  // namespace hw
