#pragma once

namespace hw {

// Registers CameraFollow, CameraFollowX and PlayerShopMove with the scene registry.
// Safe to call often.
void RegisterCameraTypes();

}  // namespace hw
