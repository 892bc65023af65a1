#pragma once

namespace hw {

// The autopilot and the level environment types. Safe to call more than once.
void RegisterLevelTypes();

}  // namespace hw
