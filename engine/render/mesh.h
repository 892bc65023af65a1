#pragma once
// Triangle mesh data: positions, normals, UVs, optional vertex colours, 32-bit
// indices. Triangles wind so that Cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/render/gpu_resource.h"

namespace hw {

class Mesh {
 public:
  Mesh() = default;
  // Copies are plain data; the backend uploads a copy on its own.
  Mesh(const Mesh& o) { CopyData(o); }
  Mesh& operator=(const Mesh& o) {
    if (this != &o) CopyData(o);
    return *this;
  }
  Mesh(Mesh&&) = default;
  Mesh& operator=(Mesh&&) = default;

  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;  // empty: white
  std::vector<std::uint32_t> indices;

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  Bounds ComputeBounds() const;
  // Index range, attribute sizes and colour count agree; the backend refuses a mesh otherwise.
  bool IsValid() const;
  void Clear();
  // Appends another mesh transformed by m (normals by m's rotation part).
  void Append(const Mesh& other, const Mat4& m);
  // Call after changing the arrays so the backend uploads them again.
  void MarkChanged() { ++version_; }
  std::uint64_t Version() const { return version_; }

  // Backend data; owned here so it dies with the mesh.
  mutable std::unique_ptr<GpuResource> gpu;
  mutable std::uint64_t gpuVersion = 0;

 private:
  void CopyData(const Mesh& o) {
    name = o.name;
    positions = o.positions;
    normals = o.normals;
    uvs = o.uvs;
    colors = o.colors;
    indices = o.indices;
    MarkChanged();
  }
  std::uint64_t version_ = 1;
};

}  // namespace hw
