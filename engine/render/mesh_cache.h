#pragma once
// Shared meshes by name and parameters, so a hundred rings share one torus.
#include <map>
#include <memory>
#include <string>

#include "engine/render/mesh.h"

namespace hw {

enum class PrimitiveType { Box, Sphere, Cylinder, Torus, Capsule, Plane, Quad, Craft, TorusSegment };

// A built-in shape and its parameters; the meaning of a..d and the segment counts
// follows the Make* function of the same shape (mesh_factory.h).
struct PrimitiveDesc {
  PrimitiveType type = PrimitiveType::Box;
  float a = 1, b = 1, c = 1, d = -1;
  int segments1 = 0, segments2 = 0;

  static PrimitiveDesc Box(Vec3 size) { return {PrimitiveType::Box, size.x, size.y, size.z, -1, 0, 0}; }
  static PrimitiveDesc Sphere(float radius, int slices = 24, int stacks = 16) { return {PrimitiveType::Sphere, radius, 0, 0, -1, slices, stacks}; }
  static PrimitiveDesc Cylinder(float radius, float height, int slices = 24, float topRadius = -1) { return {PrimitiveType::Cylinder, radius, height, 0, topRadius, slices, 0}; }
  static PrimitiveDesc Torus(float major, float minor, int ring = 48, int tube = 12) { return {PrimitiveType::Torus, major, minor, 0, -1, ring, tube}; }
  static PrimitiveDesc Capsule(float radius, float height, int slices = 24, int capStacks = 8) { return {PrimitiveType::Capsule, radius, height, 0, -1, slices, capStacks}; }
  static PrimitiveDesc Plane(float width, float depth, int subdivisions = 1) { return {PrimitiveType::Plane, width, depth, 0, -1, subdivisions, 0}; }
  static PrimitiveDesc Quad(float width, float height) { return {PrimitiveType::Quad, width, height, 0, -1, 0, 0}; }
  static PrimitiveDesc Craft() { return {PrimitiveType::Craft, 0, 0, 0, -1, 0, 0}; }
  // Segments first .. first + count - 1 of a torus cut into `ring` segments (c = first, d = count).
  static PrimitiveDesc TorusSegment(float major, float minor, int first, int count, int ring = 48, int tube = 12) {
    return {PrimitiveType::TorusSegment, major, minor, static_cast<float>(first), static_cast<float>(count), ring, tube};
  }

  // "torus(1,0.15,48,12)"-style key; equal parameters give equal keys.
  std::string Key() const;
};

Mesh BuildPrimitive(const PrimitiveDesc& desc);

class MeshCache {
 public:
  // The process-wide cache the component layer uses.
  static MeshCache& Shared();

  std::shared_ptr<const Mesh> Get(const PrimitiveDesc& desc);
  // Meshes made elsewhere (loaded from files, built by tools) registered by name.
  void Add(const std::string& name, std::shared_ptr<const Mesh> mesh);
  std::shared_ptr<const Mesh> Find(const std::string& name) const;
  size_t Size() const { return meshes_.size(); }
  void Clear() { meshes_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes_;
};

}  // namespace hw
