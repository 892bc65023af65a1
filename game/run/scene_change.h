#pragma once
// Scene changes of a run: through the loading overlay with its 4-second minimum
// when the overlay exists, else directly. Playing the same scene again (the
// restarts of the level, two-player and endless scenes) uses a minimum of half a
// second instead: a retry should take about a second, press to flying. The menu may be missing from the build
// (a build without it): leaving for it then reloads the current scene, with one
// log line, so the player is never stranded.
#include <string_view>

namespace hw {
class Component;
}

namespace hw::run {

// One leaving action per scene load, shared by every component of the scene (the
// game manager's restart and menu, the level manager's next level, double reward,
// previous level and restart): the first to act takes it, and every later one finds
// it taken and does nothing at all (no advertisement, no coins, no second load).
// The mark belongs to the caller's scene, so the reloaded scene starts free.
// True when `caller` took it now.
bool TryBeginLeaving(const Component& caller);
// True once a leaving action of the caller's scene has begun.
bool IsLeaving(const Component& caller);

inline constexpr float kSceneChangeMinSeconds = 4.0f;
inline constexpr float kRestartMinSeconds = 0.5f;

// The active scene again: by name through the overlay, else by its build position.
void ReloadActiveScene();
// The same, as a restart of the run: the overlay's minimum is kRestartMinSeconds.
void RestartActiveScene();
// "MainMenu" through the overlay, else directly; the active scene when it is not in the build.
void LoadMainMenu();

}  // namespace hw::run
