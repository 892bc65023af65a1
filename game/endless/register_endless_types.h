#pragma once

namespace hw {

// The endless mode: its manager, the track generator, checkpoints and difficulty.
void RegisterEndlessTypes();

}  // namespace hw
