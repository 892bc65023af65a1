#pragma once

namespace hw {

// The promotion banner, portal links and the platform detector.
void RegisterPromoTypes();

}  // namespace hw
