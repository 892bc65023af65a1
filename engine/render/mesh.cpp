/*
 * Measures, checks, empties and joins triangle meshes. Clear and Append finish by raising the
 * version so that the backend uploads again; code that edits the public arrays directly has to
 * call MarkChanged itself.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace hw {

Bounds Mesh::ComputeBounds() const {
  if (positions.empty()) return {};
  Vec3 mn = positions[0], mx = positions[0];
  for (const Vec3& p : positions) {
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
  }
  return Bounds::FromMinMax(mn, mx);
}

bool Mesh::IsValid() const {
  // An empty mesh passes, since its counts are all zero.
  size_t n = positions.size();
  if (normals.size() != n || uvs.size() != n) return false;
  if (!colors.empty() && colors.size() != n) return false;
  if (indices.size() % 3 != 0) return false;
  for (std::uint32_t i : indices)
    if (i >= n) return false;
  return true;
}

void Mesh::Clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  colors.clear();
  indices.clear();
  MarkChanged();
}

void Mesh::Append(const Mesh& other, const Mat4& m) {
  // Taken before vertices are added: with 4 present, an appended index 2 becomes 6.
  auto base = static_cast<std::uint32_t>(positions.size());
  bool anyColors = !colors.empty() || !other.colors.empty();
  // Colours must be absent or match the vertex count, so earlier uncoloured vertices become white.
  if (anyColors) colors.resize(base, Color::White());
  // Normals go through the inverse transpose so non-uniform scale keeps them perpendicular.
  Mat4 nm = m.Inverse();
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(m.MultiplyPoint(other.positions[i]));
    Vec3 n = i < other.normals.size() ? other.normals[i] : Vec3::Up();
    // The swapped row and column indices do the transposing.
    Vec3 t{nm.at(0, 0) * n.x + nm.at(1, 0) * n.y + nm.at(2, 0) * n.z,
           nm.at(0, 1) * n.x + nm.at(1, 1) * n.y + nm.at(2, 1) * n.z,
           nm.at(0, 2) * n.x + nm.at(1, 2) * n.y + nm.at(2, 2) * n.z};
    normals.push_back(t.Normalized());
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2{});
    if (anyColors) colors.push_back(i < other.colors.size() ? other.colors[i] : Color::White());
  }
  for (std::uint32_t idx : other.indices) indices.push_back(base + idx);
  MarkChanged();
}

}  // namespace hw
