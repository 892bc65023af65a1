#pragma once

namespace hw {

// The loading overlay, the level environments' loader and their look.
void RegisterLoadingTypes();

}  // namespace hw
