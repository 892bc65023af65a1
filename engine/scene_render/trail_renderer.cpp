#include "engine/scene_render/trail_renderer.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace hw {
namespace {
std::vector<TrailRenderer*>& List() {
  static std::vector<TrailRenderer*> list;
  return list;
}
}  // namespace

TrailRenderer::~TrailRenderer() { Unlist(); }
const std::vector<TrailRenderer*>& TrailRenderer::All() { return List(); }

void TrailRenderer::OnEnable() {
  if (!listed_) {
    List().push_back(this);
    listed_ = true;
  }
}
void TrailRenderer::OnDisable() { Unlist(); }

void TrailRenderer::Unlist() {
  if (!listed_) return;
  auto& l = List();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
  listed_ = false;
}

void TrailRenderer::Clear() { trail_.Clear(); }

// Copy-assigning into the trail reuses its storage, so this does not allocate per frame.
void TrailRenderer::Sync() {
  trail_.time = time;
  trail_.minVertexDistance = minVertexDistance;
  trail_.startWidth = startWidth;
  trail_.endWidth = endWidth;
  trail_.widthCurve = widthCurve;
  trail_.widthMultiplier = widthMultiplier;
  trail_.colorGradient = colorGradient;
  trail_.emitting = emitting;
  trail_.material = material;
}

void TrailRenderer::LateUpdate() {
  Sync();
  trail_.Update(transform()->position(), Time::time());
}

const Mesh& TrailRenderer::BuildMesh(Vec3 cameraPosition) {
  Sync();
  trail_.BuildMesh(mesh_, cameraPosition);
  mesh_.MarkChanged();
  return mesh_;
}

}  // namespace hw
