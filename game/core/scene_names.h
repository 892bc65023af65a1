#pragma once
// The four scenes and how components tell which kind they run in.
#include <string>
#include <string_view>

namespace hw::scenes {

inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kFlightTest = "FlightTest";  // the test course
inline constexpr const char* kLevels = "_Level_1-10";
inline constexpr const char* kTwoPlayer = "TwoPlayer";
inline constexpr const char* kEndless = "Endless";

// Most components ask by containment; a few compare the whole name. With the four
// names above both give the same answer.
inline bool IsTwoPlayer(std::string_view sceneName) { return sceneName.find("TwoPlayer") != std::string_view::npos; }
inline bool IsTwoPlayerExact(std::string_view sceneName) { return sceneName == "TwoPlayer"; }
inline bool IsEndless(std::string_view sceneName) { return sceneName.find("Endless") != std::string_view::npos; }
inline bool IsEndlessExact(std::string_view sceneName) { return sceneName == "Endless"; }
inline bool IsLevel(std::string_view sceneName) { return !IsTwoPlayer(sceneName) && !IsEndless(sceneName); }

// The active scene's name ("" when none is loaded), without a copy: the craft asks
// every frame and every physics step.
const std::string& ActiveSceneName();

}  // namespace hw::scenes
