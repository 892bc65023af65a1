#pragma once
// What the game page tells its tests and tools about the run, as data-*
// attributes of its status element: the active scene ("scene"), where the run
// stands ("run": none, waiting, flying, held) and the score ("score", one point a
// ring, two during a combo).
//
// PageStatus keeps what it last wrote and writes only what changed: a frame in
// which nothing changed costs a few comparisons and no allocation (the scene name
// is copied only when it changes).
#include <cstdint>
#include <string>
#include <string_view>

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

class PageStatus {
 public:
  // Writer: called as write(key, value) for each value that changed since the last
  // Update (all of them on the first).
  template <typename Writer>
  void Update(std::string_view scene, RunPhase phase, std::int32_t score, Writer&& write) {
    if (first_ || scene != scene_) {
      scene_.assign(scene);
      write("scene", scene_);
    }
    if (first_ || phase != phase_) {
      phase_ = phase;
      write("run", std::string(RunPhaseName(phase)));
    }
    if (first_ || score != score_) {
      score_ = score;
      write("score", std::to_string(score));
    }
    first_ = false;
  }

 private:
  bool first_ = true;
  std::string scene_;
  RunPhase phase_ = RunPhase::None;
  std::int32_t score_ = 0;
};

}  // namespace hw::app
