/*
 * Turns a shape description into a mesh that is built once and then shared. Get derives a text key
 * from the description, looks it up in the map and calls BuildPrimitive only on a miss. Meshes
 * registered through Add live in the same map, so a name given there can also answer a later Get
 * with an equal key.
 */
#include "engine/render/mesh_cache.h"

#include <sstream>

#include "engine/render/mesh_factory.h"

namespace hw {

std::string PrimitiveDesc::Key() const {
  // Indexed by the enum value, so the order must match PrimitiveType. A default cylinder of radius
  // 0.5 and height 2 gets the key cylinder(0.5,2,24,-1).
  static const char* names[] = {"box", "sphere", "cylinder", "torus", "capsule", "plane", "quad", "craft", "torusSegment"};
  std::ostringstream s;
  s << names[static_cast<int>(type)] << '(';
  switch (type) {
    case PrimitiveType::Box: s << a << ',' << b << ',' << c; break;
    case PrimitiveType::Sphere: s << a << ',' << segments1 << ',' << segments2; break;
    case PrimitiveType::Cylinder: s << a << ',' << b << ',' << segments1 << ',' << d; break;
    case PrimitiveType::Torus: s << a << ',' << b << ',' << segments1 << ',' << segments2; break;
    case PrimitiveType::Capsule: s << a << ',' << b << ',' << segments1 << ',' << segments2; break;
    case PrimitiveType::Plane: s << a << ',' << b << ',' << segments1; break;
    case PrimitiveType::Quad: s << a << ',' << b; break;
    case PrimitiveType::Craft: break;
    case PrimitiveType::TorusSegment:
      s << a << ',' << b << ',' << c << ',' << d << ',' << segments1 << ',' << segments2;
      break;
  }
  s << ')';
  return s.str();
}

Mesh BuildPrimitive(const PrimitiveDesc& p) {
  switch (p.type) {
    case PrimitiveType::Box: return MakeBox({p.a, p.b, p.c});
    case PrimitiveType::Sphere: return MakeSphere(p.a, p.segments1, p.segments2);
    case PrimitiveType::Cylinder: return MakeCylinder(p.a, p.b, p.segments1, p.d);
    case PrimitiveType::Torus: return MakeTorus(p.a, p.b, p.segments1, p.segments2);
    case PrimitiveType::Capsule: return MakeCapsule(p.a, p.b, p.segments1, p.segments2);
    case PrimitiveType::Plane: return MakePlane(p.a, p.b, p.segments1);
    case PrimitiveType::Quad: return MakeQuad(p.a, p.b);
    case PrimitiveType::Craft: return MakeCraft();
    case PrimitiveType::TorusSegment:
      // The first segment and the count travel in the float fields c and d and become whole
      // numbers again here.
      return MakeTorusSegment(p.a, p.b, static_cast<int>(p.c), static_cast<int>(p.d), p.segments1, p.segments2);
  }
  return {};
}

MeshCache& MeshCache::Shared() {
  static MeshCache cache;
  return cache;
}

std::shared_ptr<const Mesh> MeshCache::Get(const PrimitiveDesc& desc) {
  std::string key = desc.Key();
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  auto mesh = std::make_shared<Mesh>(BuildPrimitive(desc));
  // The name has to be set before the mesh is handed out, because callers only get it as const.
  mesh->name = key;
  meshes_.emplace(key, mesh);
  return mesh;
}

// An existing entry under this name is replaced; whoever holds the old mesh keeps it alive through
// their own pointer.
void MeshCache::Add(const std::string& name, std::shared_ptr<const Mesh> mesh) { meshes_[name] = std::move(mesh); }

std::shared_ptr<const Mesh> MeshCache::Find(const std::string& name) const {
  auto it = meshes_.find(name);
  return it == meshes_.end() ? nullptr : it->second;
}

}  // namespace hw
