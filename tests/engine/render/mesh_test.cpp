/*
 * Checks generated meshes, joining one mesh to another, validity rules and the cache that shares
 * meshes. One parameterised test puts every shape in a table through the same checks on arrays,
 * normals and winding, and further tests cover each shape's own dimensions. Validity is asserted
 * before indices are followed, because the later loops index the arrays without bounds checks.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_factory.h"

namespace hw {
namespace {

// One row of the shape table. A count of 0 means the number isn't checked, as for the craft.
struct MeshCase {
  const char* name;
  Mesh mesh;
  size_t vertices;
  size_t triangles;
};

// Every generated mesh: consistent arrays, unit normals, outward-facing winding.
class MeshShapes : public ::testing::TestWithParam<int> {};

// Counts include the repeated seam column: a sphere of 8 by 6 has 9 * 7 = 63 vertices. The
// cylinder has 18 on its side, plus a centre and 9 rim vertices for each cap, 38 in total.
std::vector<MeshCase> Cases() {
  return {
      {"box", MakeBox({2, 3, 4}), 24, 12},
      {"sphere", MakeSphere(0.5f, 8, 6), 9 * 7, 8 * 6 * 2},
      {"cylinder", MakeCylinder(0.5f, 2.0f, 8), 9 * 2 + 2 * (1 + 9), 8 * 2 + 2 * 8},
      {"torus", MakeTorus(1.0f, 0.2f, 16, 8), 17 * 9, 16 * 8 * 2},
      {"capsule", MakeCapsule(0.5f, 2.0f, 8, 4), 9 * 10, 8 * 9 * 2},
      {"plane", MakePlane(10, 10, 4), 25, 32},
      {"quad", MakeQuad(1, 1), 4, 2},
      {"craft", MakeCraft(), 0, 0},
  };
}

TEST_P(MeshShapes, ArraysNormalsAndWindingAreConsistent) {
  MeshCase c = Cases()[GetParam()];
  SCOPED_TRACE(c.name);
  const Mesh& m = c.mesh;
  ASSERT_TRUE(m.IsValid());
  ASSERT_GT(m.TriangleCount(), 0u);
  if (c.vertices) {
    EXPECT_EQ(m.VertexCount(), c.vertices);
  }
  if (c.triangles) {
    EXPECT_EQ(m.TriangleCount(), c.triangles);
  }
  for (const Vec3& n : m.normals) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
  // Only u is held to 0..1; v is not checked.
  for (const Vec2& uv : m.uvs) {
    EXPECT_GE(uv.x, 0.0f);
    EXPECT_LE(uv.x, 1.0f);
  }
  // Each non-degenerate triangle faces the way its vertex normals point.
  int wrong = 0;
  for (size_t t = 0; t < m.TriangleCount(); ++t) {
    uint32_t a = m.indices[t * 3], b = m.indices[t * 3 + 1], cc = m.indices[t * 3 + 2];
    Vec3 face = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[cc] - m.positions[a]);
    // Triangles at a pole can have two corners in one place, so their cross product is about zero
    // and has no direction.
    if (face.SqrMagnitude() < 1e-12f) continue;
    // The summed normals stand for the surface's outward side. A result of zero or less means the
    // winding is reversed and culling would hide the triangle.
    if (Vec3::Dot(face, m.normals[a] + m.normals[b] + m.normals[cc]) <= 0.0f) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

// The upper bound is exclusive and must equal the number of rows in Cases(). A new row isn't
// tested until this grows, and a larger bound would index past the end.
INSTANTIATE_TEST_SUITE_P(AllShapes, MeshShapes, ::testing::Range(0, 8));

TEST(MeshFactory, BoxAndSphereHaveTheirSize) {
  Bounds b = MakeBox({2, 3, 4}).ComputeBounds();
  // The box is centred on the origin, so each side reaches half its size.
  EXPECT_EQ(b.min(), Vec3(-1, -1.5f, -2));
  EXPECT_EQ(b.max(), Vec3(1, 1.5f, 2));
  for (const Vec3& p : MakeSphere(0.75f, 12, 8).positions) EXPECT_NEAR(p.Magnitude(), 0.75f, 1e-5f);
}

TEST(MeshFactory, TorusIsARingAroundX) {
  Mesh t = MakeTorus(2.0f, 0.25f, 32, 12);
  Bounds b = t.ComputeBounds();
  // Outer radius major + minor in Y and Z, tube thickness 2 * minor along X.
  EXPECT_NEAR(b.max().y, 2.25f, 1e-4f);
  EXPECT_NEAR(b.min().z, -2.25f, 0.01f);
  EXPECT_NEAR(b.size().x, 0.5f, 1e-4f);
  // Every vertex lies `minor` from the centre circle: the hole is clear.
  for (const Vec3& p : t.positions) {
    float ring = std::sqrt(p.y * p.y + p.z * p.z);
    // On the outer edge, ring is 2.25 and x is 0, which gives 0.25.
    EXPECT_NEAR(std::sqrt((ring - 2.0f) * (ring - 2.0f) + p.x * p.x), 0.25f, 1e-4f);
  }
}

TEST(MeshFactory, CapsuleAndCylinderSpanTheirHeight) {
  Bounds cap = MakeCapsule(0.5f, 3.0f).ComputeBounds();
  // The height includes the round ends: 3 in total, of which 2 is straight.
  EXPECT_NEAR(cap.min().y, -1.5f, 1e-5f);
  EXPECT_NEAR(cap.max().y, 1.5f, 1e-5f);
  EXPECT_NEAR(cap.max().x, 0.5f, 1e-3f);
  // The last argument is the radius at one end; 0 turns the cylinder into a cone, which must still
  // be a valid mesh.
  Mesh cone = MakeCylinder(0.5f, 1.0f, 12, 0.0f);
  Bounds cb = cone.ComputeBounds();
  EXPECT_NEAR(cb.size().y, 1.0f, 1e-5f);
  ASSERT_TRUE(cone.IsValid());
}

TEST(MeshFactory, CraftPointsAlongXWithWingsAlongZ) {
  Bounds b = MakeCraft().ComputeBounds();
  EXPECT_GT(b.max().x, 1.2f);          // nose ahead
  EXPECT_GT(b.size().z, 2.0f);       // wing span
  EXPECT_GT(b.max().y, 0.4f);          // fin above the body
  EXPECT_LT(b.size().y, b.size().x);
}

TEST(MeshAppend, TransformsPositionsAndKeepsColoursAligned) {
  Mesh m = MakeQuad();
  Mesh coloured = MakeQuad();
  coloured.colors.assign(4, Color::Red());
  m.Append(coloured, Mat4::TRS({5, 0, 0}, Quat::Identity(), {2, 2, 2}));
  ASSERT_TRUE(m.IsValid());
  EXPECT_EQ(m.colors.size(), 8u);
  // The first quad was given no colours, so its four vertices are filled with white to keep the
  // arrays the same length.
  EXPECT_EQ(m.colors[0], Color::White());
  EXPECT_EQ(m.colors[7], Color::Red());
  // The corner (-0.5, -0.5) is doubled and then moved by 5 along X, giving (4, -1).
  EXPECT_EQ(m.positions[4], Vec3(4, -1, 0));
  // Appended indices are shifted by the four vertices already present.
  EXPECT_EQ(m.indices[6], 4u);
}

TEST(MeshValidity, RejectsOutOfRangeIndicesAndShortArrays) {
  Mesh m = MakeQuad();
  // Three indices are added so the count stays a multiple of three, and only the 9 is out of
  // range.
  m.indices.push_back(9);
  m.indices.push_back(0);
  m.indices.push_back(1);
  EXPECT_FALSE(m.IsValid());
  Mesh n = MakeQuad();
  n.uvs.pop_back();
  EXPECT_FALSE(n.IsValid());
}

TEST(MeshCacheTest, SameParametersShareOneMesh) {
  MeshCache cache;
  auto a = cache.Get(PrimitiveDesc::Torus(1.0f, 0.1f));
  auto b = cache.Get(PrimitiveDesc::Torus(1.0f, 0.1f));
  auto c = cache.Get(PrimitiveDesc::Torus(1.0f, 0.2f));
  auto box = cache.Get(PrimitiveDesc::Box({1, 1, 1}));
  EXPECT_EQ(a.get(), b.get());
  EXPECT_NE(a.get(), c.get());
  // Two tori and one box; the repeated request adds nothing.
  EXPECT_EQ(cache.Size(), 3u);
  EXPECT_EQ(box->TriangleCount(), 12u);
  // The cached mesh's name also serves as its key.
  EXPECT_EQ(cache.Find(a->name).get(), a.get());
  EXPECT_EQ(cache.Find("nothing"), nullptr);
}

}  // namespace
}  // namespace hw
