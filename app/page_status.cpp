/*
 * Turns run state and safe-area insets into the short texts the page shows.
 */
#include "app/page_status.h"

#include <cstdio>

namespace hw::app {

const char* RunPhaseName(RunPhase phase) {
  switch (phase) {
    case RunPhase::None: return "none";
    case RunPhase::Waiting: return "waiting";
    case RunPhase::Flying: return "flying";
    case RunPhase::Held: return "held";
  }
  return "none";
}

// Order matters: a paused scene without a craft is None, not Held.
RunPhase PhaseOf(bool hasCraft, bool started, float timeScale) {
  if (!hasCraft) return RunPhase::None;
  if (!started) return RunPhase::Waiting;
  return timeScale > 0.0f ? RunPhase::Flying : RunPhase::Held;
}

std::string InsetsText(const SafeAreaInsets& insets) {
  // %g gives at most 12 characters per float, so four and three commas need 51.
  char text[96];
  std::snprintf(text, sizeof text, "%g,%g,%g,%g", static_cast<double>(insets.left), static_cast<double>(insets.top),
                static_cast<double>(insets.right), static_cast<double>(insets.bottom));
  return text;
}

}  // namespace hw::app
