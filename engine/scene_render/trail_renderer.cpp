/*
 * Copies the public settings into an inner Trail, which records the object's path and builds the
 * strip. LateUpdate syncs before moving the head, and BuildMesh syncs again, so settings changed
 * in between still show.
 */
#include "engine/scene_render/trail_renderer.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"

namespace hw {
const std::vector<TrailRenderer*>& TrailRenderer::All() { return EnabledList<TrailRenderer>::All(); }

TrailRenderer::TrailRenderer() {
  colorGradient.Reserve(kGradientKeyRoom);
  // Sync copies into this gradient, so the target needs the room as well as the source.
  trail_.colorGradient.Reserve(kGradientKeyRoom);
}

void TrailRenderer::OnEnable() { listing_.Add(this); }
void TrailRenderer::OnDisable() { listing_.Remove(); }

void TrailRenderer::Clear() { trail_.Clear(); }

const std::shared_ptr<Material>& TrailRenderer::ownMaterial() {
  // A material assigned after the last copy is copied again.
  if (material && material != own_) {
    own_ = material->CloneInto(spare_);
    // With both pointers equal, the next call skips the copy.
    material = own_;
  }
  return material;
}

void TrailRenderer::PrepareOwnMaterial() {
  if (material && material != own_ && !spare_) spare_ = material->Clone();
}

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
  // One mesh is refilled on every call, so the returned strip lasts only until the next camera's.
  trail_.BuildMesh(mesh_, cameraPosition);
  mesh_.MarkChanged();
  return mesh_;
}

}  // namespace hw
