#pragma once
// Input from a file of frame-stamped events, for tests, replays and benchmarks.
// One event per line, frames counted from 0, '#' starts a comment:
//   FRAME down KEY | up KEY            (key names as SDL spells them: Space, W, Up, Escape, Return, letters)
//   FRAME press X Y | release X Y      (primary pointer, window pixels)
//   FRAME click X Y                    (press this frame, release the next)
//   FRAME touch-down ID X Y | touch-up ID X Y
//   FRAME focus-lost                   (the window lost the focus or was minimised)
//   FRAME focus-gained                 (the window has the focus again)
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace hw {

class ScriptedInput {
 public:
  // The latest frame an event may name: a run is capped at this many frames.
  static constexpr int kMaxFrame = 100000000;

  enum class Kind { KeyDown, KeyUp, Press, Release, TouchDown, TouchUp, FocusLost, FocusGained };
  struct Event {
    int frame = 0;
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    std::int64_t touchId = 0;
    float x = 0, y = 0;
  };

  // Parses a whole script; on a bad line returns false and says which line and why.
  bool LoadFile(const std::string& path, std::string& error);
  bool Parse(const std::string& text, const std::string& label, std::string& error);

  // Feeds the events stamped with this frame into the input state.
  void Apply(int frame, InputState& state);
  const std::vector<Event>& Events() const { return events_; }
  int LastFrame() const { return events_.empty() ? -1 : events_.back().frame; }

 private:
  std::vector<Event> events_;  // sorted by frame, file order kept within a frame
  size_t next_ = 0;
};

}  // namespace hw
