// The high-contrast outline: the hull it draws (pushed out evenly, turned inside
// out, scaled with its shape) and how it follows the setting while a scene runs.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh_factory.h"
#include "game/core/assist_settings.h"
#include "game/effects/contrast_outline.h"
#include "tests/game/effects/effects_fixture.h"

namespace hw::test {
namespace {

TEST(ContrastHull, EveryFaceOfABoxMovesOutByTheWidthAndTheTrianglesTurnInsideOut) {
  const Mesh box = MakeBox({1, 2, 4});
  struct Case {
    Vec3 scale;
    Vec3 half;  // the hull's half size in the shape's own units
  } cases[] = {
      {{1, 1, 1}, {0.5f + 0.1f, 1.0f + 0.1f, 2.0f + 0.1f}},
      // Stretched twice along x and four times along z: the rim stays 0.1 in the world.
      {{2, 1, 4}, {0.5f + 0.05f, 1.0f + 0.1f, 2.0f + 0.025f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale.x);
    const Mesh hull = ContrastOutline::BuildHull(box, c.scale, 0.1f);
    ASSERT_EQ(hull.positions.size(), box.positions.size());
    ASSERT_EQ(hull.indices.size(), box.indices.size());
    for (const Vec3& p : hull.positions) {
      EXPECT_NEAR(std::fabs(p.x), c.half.x, 1e-4f);
      EXPECT_NEAR(std::fabs(p.y), c.half.y, 1e-4f);
      EXPECT_NEAR(std::fabs(p.z), c.half.z, 1e-4f);
    }
    // Each triangle's normal now points into the shape: its front faces are culled
    // and only the rim behind the silhouette is drawn.
    for (std::size_t t = 0; t + 2 < hull.indices.size(); t += 3) {
      const Vec3 a = hull.positions[hull.indices[t]], b = hull.positions[hull.indices[t + 1]],
                 cc = hull.positions[hull.indices[t + 2]];
      const Vec3 n = Vec3::Cross(b - a, cc - a);
      const Vec3 centre = (a + b + cc) / 3.0f;
      EXPECT_LT(Vec3::Dot(n, centre), 0.0f) << "triangle " << t / 3;
    }
  }
}

TEST(ContrastHull, ASmoothShapeMovesAlongItsNormals) {
  const Mesh sphere = MakeSphere(0.5f);
  const Mesh hull = ContrastOutline::BuildHull(sphere, {1, 1, 1}, 0.2f);
  for (const Vec3& p : hull.positions) EXPECT_NEAR(p.Magnitude(), 0.7f, 0.01f);
}

class ContrastOutlineTest : public EffectsTest {
 protected:
  ~ContrastOutlineTest() override { assist::Use(assist::Settings{}); }
  void Look(bool on) {
    assist::Settings s;
    s.highContrast = on;
    assist::Use(s);
  }
};

TEST_F(ContrastOutlineTest, TheOutlineAndTheDimmedGlowFollowTheSettingAsItChanges) {
  GameObject* shape = Make("Shape");
  auto* shapeRenderer = shape->AddComponent<MeshRenderer>();
  shapeRenderer->SetMeshSpec(MeshSpec::Of(PrimitiveType::Box));
  auto glow = std::make_shared<Material>();
  glow->EnableKeyword("_EMISSION");
  glow->SetColor("_EmissionColor", {0.5f, 0.25f, 0.0f, 1});
  shapeRenderer->set_sharedMaterial(glow);
  GameObject* rim = Make("Outline", shape->transform());
  auto* rimRenderer = rim->AddComponent<MeshRenderer>();
  rimRenderer->set_enabled(false);
  auto* outline = rim->AddComponent<ContrastOutline>();
  outline->width = 0.1f;
  outline->calmGlow = true;
  Step();
  EXPECT_FALSE(rimRenderer->enabled()) << "drawn with the setting off";
  EXPECT_FLOAT_EQ(glow->GetColor("_EmissionColor").r, 0.5f);
  ASSERT_NE(rimRenderer->GetMesh(), nullptr);
  EXPECT_NEAR(rimRenderer->GetMesh()->ComputeBounds().size().x, 1.2f, 1e-4f);

  Look(true);  // switched on in the pause menu: the next frame shows it
  Step();
  EXPECT_TRUE(rimRenderer->enabled());
  EXPECT_FALSE(rimRenderer->castShadows);
  EXPECT_NEAR(glow->GetColor("_EmissionColor").r, 0.2f, 1e-5f);
  Step(3);  // no further dimming frame after frame
  EXPECT_NEAR(glow->GetColor("_EmissionColor").r, 0.2f, 1e-5f);

  Look(false);
  Step();
  EXPECT_FALSE(rimRenderer->enabled());
  EXPECT_FLOAT_EQ(glow->GetColor("_EmissionColor").r, 0.5f) << "the glow came back";
}

TEST(ContrastObstacle, TheFillDarkensToASixthKeepingItsHue) {
  const Color c = ContrastObstacleColor({0.6f, 0.3f, 0.9f, 1});
  EXPECT_NEAR(c.r, 0.1f, 1e-6f);
  EXPECT_NEAR(c.g, 0.05f, 1e-6f);
  EXPECT_NEAR(c.b, 0.15f, 1e-6f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
}

}  // namespace
}  // namespace hw::test
