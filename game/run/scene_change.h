#pragma once
// Scene changes of a run: through the loading overlay with its 4-second minimum
// when the overlay exists, else directly. The menu may be missing from the build
// (a build without it): leaving for it then reloads the current scene, with one
// log line, so the player is never stranded.
#include <string_view>

namespace hw::run {

inline constexpr float kSceneChangeMinSeconds = 4.0f;

// The active scene again: by name through the overlay, else by its build position.
void ReloadActiveScene();
// "MainMenu" through the overlay, else directly; the active scene when it is not in the build.
void LoadMainMenu();

}  // namespace hw::run
