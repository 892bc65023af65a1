#pragma once
// Floats in the shortest decimal form that reads back as the same value
// (4 -> "4", 0.25 -> "0.25", 812.6 -> "812.6"): log lines and traces print
// numbers this way. The one place that turns a float into its text.
#include <string>

namespace hw {

// Appends the digits as they are: a negative zero stays "-0"; the caller decides
// what a NaN or an infinity is (a trace writes null).
void AppendShortestFloat(std::string& out, float value);
// The same text made with printf, for C++ libraries without floating-point
// to_chars (the browser build's uses it for AppendShortestFloat).
void AppendShortestFloatByPrintf(std::string& out, float value);

// For people: "NaN", "Infinity", "-Infinity", and zero without a sign.
std::string ShortestFloatText(float value);

// What AppendShortestFloat does where the standard library has no floating-point
// to_chars (the browser build's libc++), from printf and strtof: the fewest
// significant digits that read back as the same float, written plain or with an
// exponent, whichever is shorter (plain on a tie), as to_chars writes them.
void AppendShortestFloatByPrintf(std::string& out, float value);

}  // namespace hw
