#pragma once

namespace hw {

// Registers the loading overlay, language, show-animator and small UI helper
// components for scene files and bindings.
void RegisterUiPartsTypes();

}  // namespace hw
