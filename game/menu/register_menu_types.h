#pragma once

namespace hw {
// The menu, shop and customization components, the shop records and the skin meshes.
void RegisterMenuTypes();
}  // namespace hw
