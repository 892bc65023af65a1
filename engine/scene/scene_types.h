#pragma once

namespace hw {

// Registers the engine's own types with the registry ("Transform"). Safe to call often.
void RegisterSceneTypes();

}  // namespace hw
