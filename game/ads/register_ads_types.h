#pragma once

namespace hw {
// The advertisement controller, for scene files.
void RegisterAdsTypes();
}  // namespace hw
