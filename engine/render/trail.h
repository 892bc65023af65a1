#pragma once
// A trail left behind a moving object: points are dropped as it moves, live for
// `time` seconds, and are drawn as a strip that turns to face the camera.
// Position 0 along the trail is the head (the object), 1 the oldest point; the
// width and colour gradient are read along that axis.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hw {

class Trail {
 public:
  // Room for a trail's usual length (256 points) from the start, so a trail first
  // shown in play allocates nothing.
  Trail() { points_.reserve(256); }

  float time = 5.0f;               // seconds a point lives
  float minVertexDistance = 0.1f;  // a new point once the head is this far from the last one
  float startWidth = 1.0f;         // used when widthCurve is empty
  float endWidth = 0.0f;
  LinearCurve widthCurve;          // when set: width = widthCurve(t) * widthMultiplier
  float widthMultiplier = 1.0f;
  Gradient colorGradient;          // empty: white
  bool emitting = true;            // false: no new points, the old ones still age out
  std::shared_ptr<Material> material;

  // Once per frame with the object's world position and the current time (seconds).
  void Update(Vec3 headPosition, float now);
  // Drops every point; the next Update starts a fresh trail at the head.
  void Clear();

  // Points from oldest to newest, then the head.
  int PositionCount() const;
  Vec3 GetPosition(int index) const;
  float WidthAt(float t) const;

  // Rebuilds `out` as a strip facing `cameraPosition`; empty when fewer than two positions.
  void BuildMesh(Mesh& out, Vec3 cameraPosition) const;

 private:
  struct Point {
    Vec3 position;
    float time;
  };
  std::vector<Point> points_;  // oldest first
  Vec3 head_{};
  bool hasHead_ = false;
};

}  // namespace hw
