#pragma once
// What the game page tells its tests and tools about the run, as data-*
// attributes of its status element: the active scene ("scene"), where the run
// stands ("run": none, waiting, flying, held), the score ("score", one point a
// ring, two during a combo), the game's screen in pixels ("size", "1280x720"),
// whether the game takes the device for a touch screen ("touch", "1" or "0") and
// the safe-area insets it lays out for ("insets", "left,top,right,bottom" in
// window units).
//
// PageStatus keeps what it last wrote and writes only what changed: a frame in
// which nothing changed costs a few comparisons and no allocation (the scene name
// is copied only when it changes).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/platform.h"

namespace hw::app {

enum class RunPhase {
  None,     // no craft in the scene (the menu, a loading screen)
  Waiting,  // a craft waits for the first touch
  Flying,   // the run goes on
  Held,     // started, and game time stands still: the pause menu, a revival offer
};

const char* RunPhaseName(RunPhase phase);

// hasCraft: the scene has a craft; started: it has left the start; timeScale: the game's.
RunPhase PhaseOf(bool hasCraft, bool started, float timeScale);

struct PageFacts {
  std::string_view scene;
  RunPhase phase = RunPhase::None;
  std::int32_t score = 0;
  int screenWidth = 0, screenHeight = 0;
  DeviceReport device;
};

// "left,top,right,bottom", each in the shortest form ("0,47,0,34").
std::string InsetsText(const SafeAreaInsets& insets);

class PageStatus {
 public:
  // Writer: called as write(key, value) for each value that changed since the last
  // Update (all of them on the first).
  template <typename Writer>
  void Update(const PageFacts& now, Writer&& write) {
    if (first_ || now.scene != scene_) {
      scene_.assign(now.scene);
      write("scene", scene_);
    }
    if (first_ || now.phase != phase_) {
      phase_ = now.phase;
      write("run", std::string(RunPhaseName(now.phase)));
    }
    if (first_ || now.score != score_) {
      score_ = now.score;
      write("score", std::to_string(now.score));
    }
    if (first_ || now.screenWidth != width_ || now.screenHeight != height_) {
      width_ = now.screenWidth;
      height_ = now.screenHeight;
      write("size", std::to_string(width_) + "x" + std::to_string(height_));
    }
    if (first_ || now.device.touch != device_.touch) write("touch", std::string(now.device.touch ? "1" : "0"));
    if (first_ || now.device.safeArea != device_.safeArea) write("insets", InsetsText(now.device.safeArea));
    device_ = now.device;
    first_ = false;
  }

 private:
  bool first_ = true;
  std::string scene_;
  RunPhase phase_ = RunPhase::None;
  std::int32_t score_ = 0;
  int width_ = 0, height_ = 0;
  DeviceReport device_;
};

}  // namespace hw::app
