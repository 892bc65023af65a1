#pragma once
// --replay FILE: the recorded run read, checked, and turned into the options it
// is played with (its scene, frames, screen size and advertisement package).
#include "app/options.h"
#include "engine/replay/replay.h"

namespace hw::app {

// False, with one line on the error output, when the file cannot be played: not
// a replay, damaged, over the size cap, of another simulation version, or of a
// scene this build does not have.
bool PrepareReplay(Options& options, replay::Replay& out);

}  // namespace hw::app
