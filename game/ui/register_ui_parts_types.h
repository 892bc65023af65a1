#pragma once

namespace hw {

// Registers the show-animator and small UI helper components for scene files and
// bindings.
void RegisterUiPartsTypes();

}  // namespace hw
