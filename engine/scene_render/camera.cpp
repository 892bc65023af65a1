/*
 * Lets other code find enabled cameras and converts between world, viewport and screen space. A
 * camera joins the current world's list on enable and leaves it on disable, and the static lookups
 * walk that list. Sizes and conversions go through View(), which first copies the fields and pose
 * into view_, so a field changed just before a call already counts. The screen size is shared by
 * all cameras of the process.
 */
#include "engine/scene_render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene_render/render_pass.h"

namespace hw {
namespace {
int g_screenWidth = 1280;
int g_screenHeight = 720;
}  // namespace

void Camera::OnEnable() { listing_.Add(this); }

void Camera::OnDisable() { listing_.Remove(); }

Camera* Camera::main() {
  // With two tagged cameras the one enabled first wins. One already asked to be destroyed is
  // passed over even if it is still listed.
  for (Camera* c : EnabledList<Camera>::All())
    if (c->isActiveAndEnabled() && !c->IsDestroyRequested() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : EnabledList<Camera>::All())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
  out.clear();
  for (Camera* c : EnabledList<Camera>::All())
    if (c->isActiveAndEnabled()) out.push_back(c);
}

int Camera::allCamerasCount() {
  int n = 0;
  for (Camera* c : EnabledList<Camera>::All())
    if (c->isActiveAndEnabled()) ++n;
  return n;
}

void Camera::SetScreenSize(int width, int height) {
  // A size of 0 by 0 becomes 1 by 1, so a ratio of the two stays defined.
  g_screenWidth = std::max(1, width);
  g_screenHeight = std::max(1, height);
}
int Camera::ScreenWidth() { return g_screenWidth; }
int Camera::ScreenHeight() { return g_screenHeight; }

// Returns a reference to the member, which the next call rewrites in place; a caller that needs
// two states to compare must copy the first.
const CameraView& Camera::View() {
  if (Transform* t = transform()) {
    view_.position = t->position();
    view_.rotation = t->rotation();
  }
  view_.orthographic = orthographic;
  view_.fieldOfView = fieldOfView;
  view_.orthographicSize = orthographicSize;
  view_.nearClip = nearClipPlane;
  view_.farClip = farClipPlane;
  view_.clearFlags = clearFlags;
  view_.backgroundColor = backgroundColor;
  // The signed mask is taken as bits: the default -1 becomes 0xFFFFFFFF, which has every layer's
  // bit set.
  view_.cullingMask = static_cast<std::uint32_t>(cullingMask);
  view_.rect = rect;
  view_.depth = depth;
  view_.enabled = isActiveAndEnabled();
  view_.targetTexture = targetTexture;
  view_.SetScreenSize(g_screenWidth, g_screenHeight);
  return view_;
}

// The cast drops a fraction: a width of 640.5 reads as 640.
int Camera::pixelWidth() { return static_cast<int>(View().PixelRect().width); }
int Camera::pixelHeight() { return static_cast<int>(View().PixelRect().height); }
float Camera::aspect() { return View().Aspect(); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) { return View().WorldToScreenPoint(world); }
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) { return View().ScreenToWorldPoint(screen); }
Vec3 Camera::WorldToViewportPoint(Vec3 world) { return View().WorldToViewportPoint(world); }
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) { return View().ViewportToWorldPoint(viewport); }
Ray Camera::ScreenPointToRay(Vec2 screen) { return View().ScreenPointToRay(screen); }

void Camera::Render() {
  World* w = World::Current();
  if (!w) return;
  if (RenderPass* pass = w->FindExtension<RenderPass>()) pass->RenderOne(*this);
}

}  // namespace hw
