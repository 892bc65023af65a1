#include "engine/render/trail.h"

#include <algorithm>

namespace hw {

void Trail::Update(Vec3 headPosition, float now) {
  // Age out first, so a stopped trail shrinks away to nothing.
  auto alive = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.time < time; });
  // Points are stored in order of time, so everything before the first live one has expired; when
  // none is live, the whole list goes.
  points_.erase(points_.begin(), alive);
  if (emitting) {
    float minD = std::max(0.0f, minVertexDistance);
    if (points_.empty() || Vec3::Distance(points_.back().position, headPosition) >= minD)
      points_.push_back({headPosition, now});
  }
  head_ = headPosition;
  // Once emission stops the head no longer counts, so the strip ends at the last dropped point and
  // does not follow the object.
  hasHead_ = emitting;
}

void Trail::Clear() {
  points_.clear();
  hasHead_ = false;
}

int Trail::PositionCount() const {
  int n = static_cast<int>(points_.size());
  // The head counts when it is not the same as the newest point.
  if (hasHead_ && !points_.empty() && points_.back().position != head_) ++n;
  return n;
}

Vec3 Trail::GetPosition(int index) const {
  if (index >= 0 && index < static_cast<int>(points_.size())) return points_[index].position;
  // Any index outside the stored points gives the head, including negative ones.
  return head_;
}

float Trail::WidthAt(float t) const {
  t = Clamp01(t);
  if (!widthCurve.Empty()) return widthCurve.Evaluate(t) * widthMultiplier;
  return LerpUnclamped(startWidth, endWidth, t);
}

void Trail::BuildMesh(Mesh& out, Vec3 cameraPosition) const {
  out.positions.clear();
  out.normals.clear();
  out.uvs.clear();
  out.colors.clear();
  out.indices.clear();
  int n = PositionCount();
  // The strip grows with the trail: room for twice as many points at once, so a
  // growing trail reallocates a few times rather than every few frames.
  const auto points = static_cast<size_t>(std::max(n, 64));
  if (out.positions.capacity() < 2 * points) {
    out.positions.reserve(4 * points);
    out.normals.reserve(4 * points);
    out.uvs.reserve(4 * points);
    out.colors.reserve(4 * points);
    out.indices.reserve(12 * points);
  }
  if (n >= 2) {
    for (int i = 0; i < n; ++i) {
      // Index n - 1 is the head, t = 0 there.
      float t = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
      Vec3 p = GetPosition(i);
      Vec3 prev = GetPosition(std::max(0, i - 1)), next = GetPosition(std::min(n - 1, i + 1));
      Vec3 along = (next - prev).Normalized();
      Vec3 toCam = (cameraPosition - p).Normalized();
      Vec3 side = Vec3::Cross(along, toCam).Normalized();
      if (side.SqrMagnitude() < 0.5f) side = Vec3::Cross(along, Vec3::Up()).Normalized();
      if (side.SqrMagnitude() < 0.5f) side = Vec3::Right();
      float half = WidthAt(t) * 0.5f;
      Color c = colorGradient.Evaluate(t);
      for (int s = 0; s < 2; ++s) {
        out.positions.push_back(p + side * (s == 0 ? -half : half));
        out.normals.push_back(toCam);
        out.uvs.push_back({1.0f - t, static_cast<float>(s)});
        out.colors.push_back(c);
      }
    }
    for (int i = 0; i + 1 < n; ++i) {
      auto a = static_cast<std::uint32_t>(i * 2);
      // Cross(side, along) points at the camera, so this order faces it.
      out.indices.insert(out.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
  }
  out.MarkChanged();
}

}  // namespace hw
