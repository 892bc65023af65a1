/*
 * Derives where a run stands from three facts and gives each phase its word for the page.
 */
#include "app/page_status.h"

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

RunPhase PhaseOf(bool hasCraft, bool started, float timeScale) {
  // The order matters: before the start, stopped time still counts as waiting, not held.
  if (!hasCraft) return RunPhase::None;
  if (!started) return RunPhase::Waiting;
  return timeScale > 0.0f ? RunPhase::Flying : RunPhase::Held;
}

}  // namespace hw::app
