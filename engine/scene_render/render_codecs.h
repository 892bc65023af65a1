#pragma once
// How render data reads from scene files:
//
//   material   {"shader": "Standard", "color": [1, 0.8, 0.2], "emission": [0.5, 0.4, 0],
//               "colors": {"_TintColor": [..]}, "floats": {"_Glossiness": 0.2},
//               "textures": {"_MainTex": "textures/stripes.png"}, "keywords": ["_EMISSION"],
//               "transparent": false, "name": "RingGold"}
//   mesh       {"primitive": "torus", "majorRadius": 1.5, "minorRadius": 0.2}
//              {"primitive": "box", "size": [1, 2, 1]}, {"mesh": "NameInTheMeshCache"}
//              {"primitive": "torusSegment", "majorRadius": 1.25, "minorRadius": 0.14,
//               "first": 0, "count": 6}   (ring segments first..first+count-1 of 48)
//   gradient   {"colorKeys": [{"color": [1,1,1], "time": 0}], "alphaKeys": [{"alpha": 1, "time": 0}],
//               "mode": 0}
//   range      5 or [min, max]
//
// Identical material descriptions share one material, as a material asset would be
// shared by every object that names it: recolouring it through `sharedMaterial`
// recolours them all.
#include <memory>
#include <string>

#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/field_codec.h"

namespace hw {

// A mesh as scene data: a built-in shape with its parameters, or a named mesh.
struct MeshSpec {
  PrimitiveType type = PrimitiveType::Box;
  Vec3 size{1, 1, 1};          // box
  float radius = 0.5f;         // sphere, cylinder, capsule
  float height = 2.0f;         // cylinder, capsule
  float topRadius = -1.0f;     // cylinder: -1 keeps it straight
  float majorRadius = 1.0f;    // torus
  float minorRadius = 0.15f;   // torus
  float width = 10.0f;         // plane, quad
  float depth = 10.0f;         // plane (quad: its height)
  int segments1 = 0;           // slices / ring segments / subdivisions (0: the shape's default)
  int segments2 = 0;           // stacks / tube segments / cap stacks
  int first = 0;               // torus segment: first ring segment
  int count = 1;               // torus segment: number of ring segments
  std::string meshName;        // non-empty: a mesh registered in the mesh cache

  PrimitiveDesc ToDesc() const;
  static MeshSpec Of(PrimitiveType type) {
    MeshSpec s;
    s.type = type;
    return s;
  }
};

// Builds a material from its description (a fresh one, not shared).
// Throws FieldError on a bad description.
std::shared_ptr<Material> MaterialFromJson(const Json& j);
Json MaterialToJson(const Material& m);
// The shared material of a description: the same description gives the same material.
std::shared_ptr<Material> SharedMaterialFromJson(const Json& j);
// Forgets the shared materials (tests; a fresh start).
void ClearSharedMaterials();

template <> struct IsPlainRecord<std::shared_ptr<Material>> : std::false_type {};
template <> struct IsPlainRecord<MeshSpec> : std::false_type {};
template <> struct IsPlainRecord<Gradient> : std::false_type {};
template <> struct IsPlainRecord<FloatRange> : std::false_type {};
template <> struct IsPlainRecord<LinearCurve> : std::false_type {};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static void Read(const Json& j, std::shared_ptr<Material>& out, LoadContext&) {
    out = j.is_null() ? nullptr : SharedMaterialFromJson(j);
  }
  static Json Write(const std::shared_ptr<Material>& m) { return m ? MaterialToJson(*m) : Json(); }
};
template <>
struct FieldCodec<MeshSpec> {
  static void Read(const Json& j, MeshSpec& out, LoadContext& ctx);
  static Json Write(const MeshSpec& v);
};
template <>
struct FieldCodec<Gradient> {
  static void Read(const Json& j, Gradient& out, LoadContext& ctx);
  static Json Write(const Gradient& v);
};
template <>
struct FieldCodec<FloatRange> {
  static void Read(const Json& j, FloatRange& out, LoadContext& ctx);
  static Json Write(const FloatRange& v);
};
template <>
struct FieldCodec<LinearCurve> {
  static void Read(const Json& j, LinearCurve& out, LoadContext& ctx);
  static Json Write(const LinearCurve& v);
};

}  // namespace hw
