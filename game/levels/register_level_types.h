#pragma once

namespace hw {

// The autopilot. Safe to call more than once.
void RegisterLevelTypes();

}  // namespace hw
