#pragma once
// The frame-rate setting: stored under keys::kFrameRate and handed to the frame
// loop (Time::frameRateSetting), where it wins over the target a scene sets, in
// play scenes and menus alike.
namespace hw {

// The rates the setting holds, besides kFrameRateDisplay (the display's own rate).
inline constexpr int kFrameRateChoices[] = {60, 120};

// Reads the stored choice into Time: none when the key is absent or holds a number
// that is no choice (ignored, with a warning).
void ApplyFrameRateSetting();

}  // namespace hw
