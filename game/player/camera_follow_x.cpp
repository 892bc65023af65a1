/*
 * Each update takes x from the target plus offsetX and the rest from the position saved in Start;
 * without a target the object stays put.
 */
#include "game/player/camera_follow_x.h"

#include "engine/core/transform.h"
#include "engine/scene_render/camera.h"

namespace hw {

void CameraFollowX::Start() {
  initialPosition = transform()->position();
  if (!target)
    if (Camera* cam = Camera::main()) target = cam->transform();
}

void CameraFollowX::Update() {
  Transform* t = target.Get();
  if (!t) return;
  transform()->set_position({t->position().x + offsetX, initialPosition.y, initialPosition.z});
}

}  // namespace hw
