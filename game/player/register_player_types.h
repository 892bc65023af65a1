#pragma once

namespace hw {

// Registers the craft's component types with the scene registry. Safe to call often.
void RegisterPlayerTypes();

}  // namespace hw
