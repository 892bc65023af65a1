// The input script reader, and feeding what it read into the input state.
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  hw::ScriptedInput script;
  std::string error;
  if (!script.Parse(text, "input.txt", error)) {
    hw::fuzz::FuzzCheck(error.rfind("input.txt:", 0) == 0, "an error names the file and line");
    hw::fuzz::FuzzCheck(script.Events().empty(), "a refused script has no events");
    return 0;
  }
  hw::fuzz::FuzzCheck(script.LastFrame() <= hw::ScriptedInput::kMaxFrame, "events stay within a run's frames");
  int previous = -1;
  for (const auto& e : script.Events()) {
    hw::fuzz::FuzzCheck(e.frame >= previous && e.frame >= 0, "events are in frame order");
    previous = e.frame;
  }
  hw::InputState state;
  // A few frames one by one, then the rest at once.
  for (int frame = 0; frame < 4; ++frame) {
    state.BeginFrame();
    script.Apply(frame, state);
  }
  state.BeginFrame();
  script.Apply(script.LastFrame(), state);
  return 0;
}
