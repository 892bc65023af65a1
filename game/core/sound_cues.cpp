/*
 * Passes each raised cue straight to one replaceable callback, on the caller's stack.
 */
#include "game/core/sound_cues.h"

#include <utility>

namespace hw::sound_cues {
namespace {

std::function<void(Cue)>& Listener() {
  static std::function<void(Cue)> listener;
  return listener;
}

}  // namespace

void SetListener(std::function<void(Cue)> listener) { Listener() = std::move(listener); }

void Raise(Cue cue) {
  // Calling an empty std::function would throw.
  if (Listener()) Listener()(cue);
}

}  // namespace hw::sound_cues
