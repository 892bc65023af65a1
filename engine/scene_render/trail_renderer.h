#pragma once
// A trail behind its object. The settings are plain fields; every frame (after
// the updates) the head moves to the object's world position on game time.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/trail.h"
#include "engine/scene_render/enabled_list.h"

namespace hw {

class TrailRenderer : public Component {
 public:
  // Room for gradients of up to kGradientKeyRoom keys each, so a gradient
  // switched in play is copied without allocating.
  static constexpr std::size_t kGradientKeyRoom = 8;
  TrailRenderer();

  float time = 5.0f;
  float minVertexDistance = 0.1f;
  float startWidth = 1.0f;
  float endWidth = 0.0f;
  LinearCurve widthCurve;
  float widthMultiplier = 1.0f;
  Gradient colorGradient;
  bool emitting = true;
  // As assigned: scene materials with the same description are one shared
  // material, so animate ownMaterial() instead.
  std::shared_ptr<Material> material;

  // This trail's own copy of `material`, made on first use and put in its place
  // (null without a material). Changing it leaves every other renderer alone.
  const std::shared_ptr<Material>& ownMaterial();
  // Makes the copy ownMaterial() will give now, without using it yet: the first
  // ownMaterial() then fills it instead of allocating (see Material::CloneInto).
  void PrepareOwnMaterial();

  // Drops every point; the trail starts again at the object.
  void Clear();
  int positionCount() const { return trail_.PositionCount(); }
  Vec3 GetPosition(int index) const { return trail_.GetPosition(index); }
  // The strip facing a camera at cameraPosition (the render pass calls this).
  const Mesh& BuildMesh(Vec3 cameraPosition);
  const Trail& trail() const { return trail_; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  static const std::vector<TrailRenderer*>& All();

 private:
  void Sync();
  std::shared_ptr<Material> own_;
  std::shared_ptr<Material> spare_;
  Trail trail_;
  Mesh mesh_;
  EnabledList<TrailRenderer> listing_;
};

}  // namespace hw
