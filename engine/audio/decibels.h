#pragma once
// Volume laws shared by the mixer and everything that drives it.
//
// Linear volumes are 0..1 numbers; decibel levels are what mixer parameters hold.
// -80 dB is the floor and means "off": it converts to a linear gain of exactly 0,
// so a group faded to the floor is silent rather than merely very quiet.

namespace hw {

constexpr float kMinDecibels = -80.0f;
constexpr float kMaxDecibels = 20.0f;

// 20 * log10(max(linear, 0.0001)): 1 -> 0 dB, 0.5 -> -6.02 dB, 0.0001 or less -> -80 dB.
float LinearToDecibels(float linear);

// 10^(dB / 20); at or below -80 dB the result is 0. Non-finite input reads as the floor.
float DecibelsToLinear(float decibels);

}  // namespace hw
