/*
 * Binds four component types to the scene registry under text names: two camera followers, the
 * menu craft's mover and the field-of-view adjuster. Each chain pairs a name with a member
 * pointer, an accessor pair or a method, and a static flag lets the chains run once per process.
 */
#include "game/player/register_camera_types.h"

#include "engine/scene/registry.h"
#include "engine/scene_render/camera.h"
#include "game/player/aspect_field_of_view.h"
#include "game/player/camera_follow.h"
#include "game/player/camera_follow_x.h"
#include "game/player/player_shop_move.h"

namespace hw {

void RegisterCameraTypes() {
  static bool done = false;
  if (done) return;
  // Set before the chains run, so a repeated call returns above and registers nothing twice.
  done = true;
  using CF = CameraFollow;
  // "offset" binds the member itself, while "Offset" goes through Offset() and SetOffset(), the
  // pair StopRingVisualsExternal uses to put z back to -5. The two names differ only in case, so
  // keep both spellings exact.
  Registry::Register<CameraFollow>("CameraFollow")
      .Field("targets", &CF::targets)
      .Field("smoothTime", &CF::smoothTime)
      .Field("offset", &CF::offset)
      .Property("Offset", &CF::Offset, &CF::SetOffset)
      .Field("followX", &CF::followX)
      .Field("followY", &CF::followY)
      .Field("minY", &CF::minY)
      .Field("maxY", &CF::maxY)
      .Field("dynamicFOVEnabled", &CF::dynamicFOVEnabled)
      .Field("minFOV", &CF::minFOV)
      .Field("maxFOV", &CF::maxFOV)
      .Field("minOrthoSize", &CF::minOrthoSize)
      .Field("maxOrthoSize", &CF::maxOrthoSize)
      .Field("fovDistanceMin", &CF::fovDistanceMin)
      .Field("fovDistanceMax", &CF::fovDistanceMax)
      .Field("fovLerpSpeed", &CF::fovLerpSpeed)
      .Field("cameraComponent", &CF::cameraComponent)
      .Field("initialFOV", &CF::initialFOV)
      .Field("initialOrthoSize", &CF::initialOrthoSize)
      .Field("velocity", &CF::velocity)
      .Op("ClearTargets", &CF::ClearTargets)
      .Op("UpdateCameraPosition", &CF::UpdateCameraPosition);
  Registry::Register<CameraFollowX>("CameraFollowX")
      .Field("target", &CameraFollowX::target)
      .Field("offsetX", &CameraFollowX::offsetX)
      .Field("initialPosition", &CameraFollowX::initialPosition);
  Registry::Register<PlayerShopMove>("PlayerShopMove").Field("speed", &PlayerShopMove::speed);
  // All five names bind plain members, with no accessor pair between.
  Registry::Register<AspectFieldOfView>("AspectFieldOfView")
      .Field("verticalFOV", &AspectFieldOfView::verticalFOV)
      .Field("minHorizontalFOV", &AspectFieldOfView::minHorizontalFOV)
      .Field("maxVerticalFOV", &AspectFieldOfView::maxVerticalFOV)
      .Field("referenceAspect", &AspectFieldOfView::referenceAspect)
      .Field("targetCamera", &AspectFieldOfView::targetCamera);
}

}  // namespace hw
