// The plain parts of the look: quality levels, fitting the sun's shadow map,
// and the curved-surface builders the craft is made of.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/craft_mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_quality.h"
#include "engine/render/shadow_fit.h"

namespace hw {
namespace {

// --- Quality levels

class QualityLevels : public ::testing::Test {
 protected:
  // The quality level is global state. Resetting it in the destructor also covers tests that leave
  // early on a failed ASSERT, so later tests start from level 0.
  ~QualityLevels() override { QualitySettings::SetQualityLevel(0); }
};

TEST_F(QualityLevels, LevelZeroHasTheCheapCompleteSet) {
  RenderQuality q = QualitySettings::Level(0);
  EXPECT_NE(q.antiAliasing, AntiAliasing::None);
  EXPECT_TRUE(q.shadows);
  EXPECT_EQ(q.shadowCascades, 1);
  EXPECT_TRUE(q.bloom);
  EXPECT_EQ(q.bloomDownscale, 4);
  EXPECT_TRUE(q.hdr);
  EXPECT_TRUE(q.skyClouds);
  EXPECT_EQ(QualitySettings::Names().front(), "Low");
}

TEST_F(QualityLevels, EachLevelCostsAtLeastAsMuchAsTheOneBelow) {
  // With a single level the loop below would compare nothing and pass.
  ASSERT_GE(QualitySettings::LevelCount(), 2);
  for (int l = 1; l < QualitySettings::LevelCount(); ++l) {
    SCOPED_TRACE(l);
    RenderQuality lo = QualitySettings::Level(l - 1), hi = QualitySettings::Level(l);
    EXPECT_GE(hi.shadowMapSize, lo.shadowMapSize);
    EXPECT_GE(hi.shadowCascades, lo.shadowCascades);
    EXPECT_GE(hi.shadowDistance, lo.shadowDistance);
    EXPECT_GE(hi.shadowPcfTaps, lo.shadowPcfTaps);
    // The comparison is reversed here: a smaller divisor means a larger bloom image and more work.
    EXPECT_LE(hi.bloomDownscale, lo.bloomDownscale);
    // The sample count matters only in Msaa mode, so other modes count as 0 whatever msaaSamples
    // holds.
    EXPECT_GE(hi.antiAliasing == AntiAliasing::Msaa ? hi.msaaSamples : 0,
              lo.antiAliasing == AntiAliasing::Msaa ? lo.msaaSamples : 0);
    // The checks above accept equal values; this one demands that at least something differs
    // between neighbours.
    EXPECT_NE(hi, lo);
  }
}

TEST_F(QualityLevels, SettingALevelClampsAndReplacesCustomSettings) {
  struct Case {
    int asked, got;
  } cases[] = {{0, 0}, {1, 1}, {-3, 0}, {99, QualitySettings::LevelCount() - 1}};
  // Out-of-range requests go to the nearest end: -3 becomes 0 and 99 becomes the last level.
  for (const Case& c : cases) {
    QualitySettings::SetQualityLevel(c.asked);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.got) << c.asked;
    EXPECT_EQ(QualitySettings::Current(), QualitySettings::Level(c.got)) << c.asked;
  }
  QualitySettings::SetQualityLevel(1);
  QualitySettings::SetCustom(RenderQuality::Off());
  EXPECT_EQ(QualitySettings::Current(), RenderQuality::Off());
  // Custom settings replace the current values but leave the level number alone, so the number by
  // itself doesn't tell which settings are in force.
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  // Asking for the level already reported must still take effect. An early return for an unchanged
  // number would leave the custom settings active.
  QualitySettings::SetQualityLevel(1);
  EXPECT_EQ(QualitySettings::Current(), QualitySettings::Level(1));
}

TEST(RenderQualityOff, HasNothingOn) {
  RenderQuality q = RenderQuality::Off();
  EXPECT_EQ(q.antiAliasing, AntiAliasing::None);
  EXPECT_FALSE(q.shadows || q.hdr || q.bloom || q.skyClouds);
}

// --- Shadow fitting

CameraView LevelCamera() {
  CameraView c;
  c.position = {4, 3, -10};
  c.rotation = Quat::Euler(8, 10, 0);
  c.fieldOfView = 60;
  c.nearClip = 0.3f;
  return c;
}

// The slice's corners in the cascade's clip space.
void ExpectSliceInside(const CameraView& cam, float from, float to, const ShadowCascade& sc) {
  // Must match the aspect ratio the callers pass to FitShadowCascade, or the corners tested belong
  // to a different view.
  float aspect = 16.0f / 9.0f;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: bit 2 near or far, bit 0 left or right, bit 1 bottom or
    // top. For example, 5 is far, right, bottom.
    float d = (i & 4) ? to : from;
    // Half height is depth times the tangent of half the vertical angle. At 60 degrees and depth
    // 40 that is about 23.1, and the half width about 41.1.
    float hh = d * std::tan(cam.fieldOfView * kDeg2Rad * 0.5f), hw = hh * aspect;
    Vec3 p = cam.position + cam.Forward() * d + cam.Right() * ((i & 1) ? hw : -hw) + cam.Up() * ((i & 2) ? hh : -hh);
    Vec3 ndc = sc.viewProj.MultiplyPoint(p);
    EXPECT_LE(std::fabs(ndc.x), 1.0f + 1e-4f) << i;
    EXPECT_LE(std::fabs(ndc.y), 1.0f + 1e-4f) << i;
    EXPECT_LE(std::fabs(ndc.z), 1.0f + 1e-4f) << i;
  }
}

TEST(ShadowFit, CascadeCoversTheViewSliceForAnySunDirection) {
  CameraView cam = LevelCamera();
  // The second sun is parallel to world up, where a light basis built from that axis alone would
  // collapse. The last one is almost horizontal, and the third isn't exactly unit length.
  Vec3 suns[] = {Quat::Euler(50, -30, 0) * Vec3::Forward(), {0, -1, 0}, {0.2f, -0.1f, 0.97f}, {1, -0.0001f, 0}};
  for (Vec3 sun : suns) {
    ShadowCascade sc = FitShadowCascade(cam, 16.0f / 9.0f, 0.3f, 40.0f, sun, 1024);
    ExpectSliceInside(cam, 0.3f, 40.0f, sc);
    // The cascade is a square 2 * radius wide, shared out over 1024 texels.
    EXPECT_NEAR(sc.texelSize, 2.0f * sc.radius / 1024.0f, 1e-5f);
  }
}

TEST(ShadowFit, CastersBetweenTheSunAndTheSliceStayInTheDepthRange) {
  CameraView cam = LevelCamera();
  Vec3 sun = Vec3{0, -1, 0};
  // The last argument extends the depth range towards the sun. The probe below sits 50 beyond the
  // radius, inside the 60 asked for.
  ShadowCascade sc = FitShadowCascade(cam, 16.0f / 9.0f, 0.3f, 40.0f, sun, 1024, 60.0f);
  // A point well above the slice's centre, towards the sun, is still in range.
  Vec3 above = sc.center + Vec3{0, sc.radius + 50.0f, 0};
  // Only the near side is checked, since a caster cut off there would lose its shadow on the
  // visible slice.
  EXPECT_GE(sc.viewProj.MultiplyPoint(above).z, -1.0f);
}

TEST(ShadowFit, TurningTheCameraKeepsTheSizeAndSmallMovesKeepTheTexelGrid) {
  CameraView cam = LevelCamera();
  Vec3 sun = Quat::Euler(50, -30, 0) * Vec3::Forward();
  ShadowCascade a = FitShadowCascade(cam, 16.0f / 9.0f, 0.3f, 40.0f, sun, 1024);
  cam.rotation = Quat::Euler(-20, 70, 5);
  ShadowCascade turned = FitShadowCascade(cam, 16.0f / 9.0f, 0.3f, 40.0f, sun, 1024);
  // If the radius followed the rotation, the texel size would change as the camera turns and
  // shadow edges would shimmer.
  EXPECT_FLOAT_EQ(a.radius, turned.radius);
  // Moving by a fraction of a texel shifts a fixed world point by whole texels only.
  cam = LevelCamera();
  Vec3 probe{3, -1, 7};
  Vec3 before = a.viewProj.MultiplyPoint(probe);
  for (float step : {0.013f, 0.37f, 1.9f}) {
    cam.position = LevelCamera().position + Vec3{step, 0, step * 0.5f};
    ShadowCascade moved = FitShadowCascade(cam, 16.0f / 9.0f, 0.3f, 40.0f, sun, 1024);
    Vec3 after = moved.viewProj.MultiplyPoint(probe);
    // Clip space is 2 wide over 1024 texels, so a clip distance times 512 is a distance in texels;
    // 1/512 is exactly one.
    float texels = (after.x - before.x) * 1024.0f / 2.0f;
    // A whole number means the fitted box moved in texel steps, so a still object is sampled at
    // the same places. The tolerance absorbs float rounding.
    EXPECT_NEAR(texels, std::round(texels), 0.02f) << step;
  }
}

TEST(ShadowFit, SplitsDivideTheShadowDistance) {
  EXPECT_FLOAT_EQ(CascadeSplit(0, 1, 0.3f, 40), 40.0f);
  // Index -1 is the near plane, so cascade i runs from split i - 1 to split i without a special
  // case for the first.
  EXPECT_FLOAT_EQ(CascadeSplit(-1, 2, 0.3f, 40), 0.3f);
  // The first of two cascades gets a quarter of the range, ending at 10.225, which leaves finer
  // texels close to the camera.
  EXPECT_NEAR(CascadeSplit(0, 2, 0.3f, 40), 0.3f + 39.7f * 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(CascadeSplit(1, 2, 0.3f, 40), 40.0f);
}

// --- Surface builders

void ExpectOutwardUnitNormals(const Mesh& m, Vec3 inside) {
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(m.IsValid());
  ASSERT_GT(m.TriangleCount(), 0u);
  for (size_t i = 0; i < m.normals.size(); ++i) {
    EXPECT_NEAR(m.normals[i].Magnitude(), 1.0f, 1e-4f) << i;
    // A vertex at the inside point has no outward direction. The test suits shapes whose whole
    // surface can be seen from that point.
    if ((m.positions[i] - inside).SqrMagnitude() > 1e-6f) {
      EXPECT_GT(Vec3::Dot(m.normals[i], m.positions[i] - inside), 0.0f) << i;
    }
  }
}

TEST(MeshBuilder, RevolvedSphereHasRadialNormalsAndNoSeam) {
  // Half a circle from (-1, 0) to (1, 0): x runs along the axis and y is the distance from it, so
  // both ends are poles.
  std::vector<Vec2> profile;
  for (int i = 0; i <= 12; ++i) {
    float t = kPi * static_cast<float>(i) / 12.0f;
    profile.push_back({-std::cos(t), std::sin(t)});
  }
  Mesh m = Revolve(profile, {1, 2, 3}, {0, 1, 0}, 16);
  ExpectOutwardUnitNormals(m, {1, 2, 3});
  for (size_t i = 0; i < m.positions.size(); ++i) {
    Vec3 radial = (m.positions[i] - Vec3{1, 2, 3}).Normalized();
    if (radial.SqrMagnitude() > 0.5f) {
      // 0.97 allows about 14 degrees between the normal and the true radius, as the profile has
      // only 12 straight pieces.
      EXPECT_GT(Vec3::Dot(radial, m.normals[i]), 0.97f) << i;
    }
  }
  // The seam column repeats the first one: same place, same normal, so it shades smoothly.
  const size_t cols = 17;
  // Vertices are stored a profile row at a time, 17 to a row: 16 steps around plus the repeated
  // column.
  for (size_t r = 0; r < profile.size(); ++r) {
    EXPECT_EQ(m.positions[r * cols], m.positions[r * cols + 16]);
    EXPECT_EQ(m.normals[r * cols], m.normals[r * cols + 16]);
  }
}

TEST(MeshBuilder, LoftOfEllipsesIsATubeAndCapsCloseIt) {
  std::vector<Section> rings;
  for (int i = 0; i < 4; ++i)
    rings.push_back(SuperEllipse({static_cast<float>(i), 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.5f, 0.3f, 2.0f, 12));
  Mesh open = Loft(rings);
  ExpectOutwardUnitNormals(open, {1.5f, 0, 0});
  for (const Vec3& n : open.normals) EXPECT_NEAR(n.x, 0.0f, 1e-4f);  // a straight tube's sides face sideways
  LoftOptions capped;
  capped.capStart = capped.capEnd = true;
  Mesh closed = Loft(rings, capped);
  // Each cap adds a triangle per ring edge, 12 at either end.
  EXPECT_EQ(closed.TriangleCount(), open.TriangleCount() + 2 * 12);
  ASSERT_TRUE(closed.IsValid());
  // Cap normals point out of the ends.
  EXPECT_EQ(closed.normals[open.VertexCount()], (Vec3{-1, 0, 0}));
  // Cap vertices follow the tube's, start cap first. They carry their own normals, because sharing
  // the tube's would round off the rim.
  EXPECT_EQ(closed.normals.back(), (Vec3{1, 0, 0}));
}

TEST(MeshBuilder, LoftRefusesSectionsThatDoNotAgree) {
  std::vector<Section> rings = {SuperEllipse({}, {0, 0, 1}, {0, 1, 0}, 1, 1, 2, 8),
                                SuperEllipse({1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1, 1, 2, 9)};
  // Rings of 8 and 9 points can't be joined one to one, so the result is an empty mesh rather than
  // a partial one.
  EXPECT_EQ(Loft(rings).VertexCount(), 0u);
  // A single ring has nothing to connect to.
  EXPECT_EQ(Loft(std::span<const Section>(rings.data(), 1)).VertexCount(), 0u);
}

TEST(MeshBuilder, SuperEllipseAndAirfoilHaveTheirShapes) {
  // Exponent 2 is an ellipse; a flattened belly scales only the lower half.
  for (const Vec3& p : SuperEllipse({}, {1, 0, 0}, {0, 1, 0}, 2.0f, 1.0f, 2.0f, 16))
    EXPECT_NEAR(p.x * p.x / 4.0f + p.y * p.y, 1.0f, 1e-4f);
  Section belly = SuperEllipse({}, {1, 0, 0}, {0, 1, 0}, 1.0f, 1.0f, 2.0f, 16, 0.5f);
  float lowest = 0, highest = 0;
  for (const Vec3& p : belly) {
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
  }
  // The last argument, 0.5, halves the depth below the centre and leaves the upper half at 1.
  EXPECT_NEAR(highest, 1.0f, 1e-4f);
  EXPECT_NEAR(lowest, -0.5f, 1e-4f);
  // A 12 % section: as thick as that near 30 % chord, closed at the trailing edge.
  Section wing = Airfoil({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0f, 0.12f, 40);
  ASSERT_EQ(wing.size(), 40u);
  float top = 0, bottom = 0, atTop = 0;
  for (const Vec3& p : wing) {
    if (p.y > top) {
      top = p.y;
      atTop = p.x;
    }
    bottom = std::min(bottom, p.y);
  }
  // Thickness is a fraction of the chord: 0.12 * 2 = 0.24.
  EXPECT_NEAR(top - bottom, 0.24f, 0.01f);
  EXPECT_NEAR(atTop / 2.0f, 0.3f, 0.05f);
  // The outline starts at the trailing edge, a full chord from the origin.
  EXPECT_NEAR(wing.front().x, 2.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(wing.front().y), 0.0f, 0.01f);
}

TEST(MeshBuilder, SmoothCurvePassesThroughItsKeys) {
  const float keys[] = {0.0f, 1.0f, 0.5f, 2.0f};
  // The keys are evenly spaced over 0 to 1, so four of them sit at 0, 1/3, 2/3 and 1.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(SmoothCurve(keys, static_cast<float>(i) / 3.0f), keys[i], 1e-5f);
  EXPECT_FLOAT_EQ(SmoothCurve(keys, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(SmoothCurve(keys, 2.0f), 2.0f);
}

// --- The craft

TEST(CraftMesh, IsSymmetricAndMarksPaintGlassAndExhaust) {
  CraftShape shape;
  Mesh m = BuildCraft(shape);
  ASSERT_TRUE(m.IsValid());
  // The loops below use one index for both arrays.
  ASSERT_EQ(m.colors.size(), m.positions.size());
  Bounds b = m.ComputeBounds();
  EXPECT_NEAR(b.center.z, 0.0f, 1e-3f);
  EXPECT_NEAR(b.size().z, shape.wingSpan, 0.05f);
  int paint = 0, glass = 0, exhaust = 0;
  for (const Color& c : m.colors) {
    // Parts are recognised by exact colour, so the builder must copy these three colours without
    // blending or shading them.
    if (c == shape.paint) ++paint;
    if (c == shape.glass) ++glass;
    if (c == shape.exhaust) ++exhaust;
  }
  EXPECT_GT(paint, static_cast<int>(m.colors.size()) / 2);
  EXPECT_GT(glass, 50);
  EXPECT_GT(exhaust, 10);
  // Glass sits on top, forward of the middle.
  Vec3 glassMid{};
  for (size_t i = 0; i < m.colors.size(); ++i)
    if (m.colors[i] == shape.glass) glassMid = glassMid + m.positions[i];
  // Averages the glass vertices to find where the canopy sits as a whole.
  glassMid = glassMid * (1.0f / static_cast<float>(glass));
  EXPECT_GT(glassMid.y, 0.1f);
  EXPECT_GT(glassMid.x, 0.0f);
}

TEST(CraftMesh, ShapeParametersChangeTheCraft) {
  CraftShape wide;
  wide.wingSpan = 3.0f;
  wide.finHeight = 0.8f;
  Bounds a = BuildCraft().ComputeBounds(), b = BuildCraft(wide).ComputeBounds();
  EXPECT_GT(b.size().z, a.size().z + 0.5f);
  EXPECT_GT(b.max().y, a.max().y + 0.2f);
  CraftShape coarse;
  coarse.around = 10;
  coarse.stations = 10;
  // The two counts control mesh density only; the default craft must use finer values for this to
  // hold.
  EXPECT_LT(BuildCraft(coarse).TriangleCount(), BuildCraft().TriangleCount());
}

}  // namespace
}  // namespace hw
