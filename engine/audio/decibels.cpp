/*
 * Converts between linear volume and decibels around a shared floor: 0.0001 or less becomes -80
 * dB, and -80 dB becomes exactly 0.
 */
#include "engine/audio/decibels.h"

#include <algorithm>
#include <cmath>

namespace hw {

float LinearToDecibels(float linear) {
  if (!std::isfinite(linear)) linear = linear > 0.0f ? 1.0f : 0.0f;
  return 20.0f * std::log10(std::max(linear, 0.0001f));
}

float DecibelsToLinear(float decibels) {
  // Positive infinity is taken as +20 dB, a gain of 10; NaN and negative infinity give 0.
  if (!std::isfinite(decibels)) return decibels > 0.0f ? DecibelsToLinear(kMaxDecibels) : 0.0f;
  if (decibels <= kMinDecibels) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace hw
