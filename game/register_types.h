#pragma once

namespace hw {

// Registers every engine and game component type that scene files may name.
// Called once at start-up by the app (and by tests that load real scenes).
void RegisterAllTypes();

}  // namespace hw
