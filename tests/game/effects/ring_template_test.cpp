// The ring template: its volumes against the visible hoop, and the pieces of its
// broken ring against the intact one.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/effects/crack_parts_rings.h"
#include "game/effects/rgb_colors.h"
#include "game/effects/rotate_rainbow.h"
#include "tests/game/effects/effects_fixture.h"

namespace hw::test {
namespace {

// Checks the built ring and pylon templates: how the breakable ring is wired, how its box volumes
// fit the torus given by kMajor and kMinor, and how the broken pieces fit the whole hoop. The
// flight test rebuilds the world for every pass, moves a probe through the ring and compares the
// tags it recorded with a table. The geometry tests compare bounds and vertices with the two
// radii: the hole ends at 1.25 - 0.14 = 1.11 and the tube at 1.25 + 0.14 = 1.39.
constexpr float kMajor = 1.25f, kMinor = 0.14f;

// Records the tags of the volumes its object enters.
class TagRecorder : public Component {
 public:
  // Kept in order of entry with duplicates, because several volumes of the ring share one tag.
  std::vector<std::string> tags;
  void OnTriggerEnter(Collider* other) override { tags.push_back(other->gameObject()->tag()); }
  bool Saw(const char* tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }
};

// World space puts the hoop and the separately placed pieces in one frame of reference. A renderer
// without a mesh gives an empty list, so a caller must check before it reads the first vertex.
std::vector<Vec3> WorldVertices(MeshRenderer* r) {
  std::vector<Vec3> out;
  const Mesh* m = r->GetMesh();
  if (!m) return out;
  Mat4 to = r->transform()->localToWorldMatrix();
  for (Vec3 p : m->positions) out.push_back(to.MultiplyPoint(p));
  return out;
}

// Only widens the box, so the caller must seed it with a real vertex or with inverted extremes. A
// zero seed would pull the origin into the box.
void Grow(Vec3& mn, Vec3& mx, Vec3 p) {
  mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
  mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
}

class RingTemplateTest : public EffectsTest {
 protected:
  // Flies a craft-sized box along +X through the ring at a height (and tilt) and
  // returns the tags it entered.
  std::vector<std::string> FlyThrough(float y, float tiltDegrees = 0, float slope = 0) {
    // Assigning alone would build the new world while the old one still exists. Pointers from an
    // earlier pass are dead after this line.
    world.reset();
    world = std::make_unique<World>();
    scene = world->CreateScene("Test");
    Template("Ring", {0, 0, 0});
    // The start is shifted so that a path of this slope is at height y when x reaches 0. With y
    // 0.37 and slope -0.6 it starts at 0.37 + 3.6 = 3.97.
    GameObject* craft = MakeProbe({-6.0f, y - slope * 6.0f, 0});
    craft->transform()->set_rotation(Quat::Euler({0, 0, tiltDegrees}));
    auto* rec = craft->AddComponent<TagRecorder>();
    Step(2);
    // 150 steps of 5/60 cover 12.5 units, from x = -6 to 6.5, so the craft ends well past the
    // ring.
    for (int i = 0; i < 150; ++i) {
      craft->transform()->Translate({5.0f / 60, slope * 5.0f / 60, 0});
      Step();
    }
    return rec->tags;
  }
};

TEST_F(RingTemplateTest, TheGroupIsWiredAsABreakableRing) {
  GameObject* ring = Template("Ring");
  ASSERT_NE(ring, nullptr);
  auto* cr = ring->GetComponent<CrackPartsRings>();
  ASSERT_NE(cr, nullptr);
  EXPECT_EQ(cr->objectToHideOnActivate.Get(), Find("Ring/Intact"));
  EXPECT_EQ(cr->destructibleObject.Get(), Find("Ring/Broken"));
  EXPECT_FALSE(Find("Ring/Broken")->activeSelf());
  // The size must be asserted first, since the next line indexes the list.
  ASSERT_EQ(cr->preventRetriggerColliders.size(), 2u);
  EXPECT_EQ(cr->preventRetriggerColliders[0]->gameObject(), Find("Ring/Intact/ApproachTop"));
  EXPECT_EQ(Find("Ring/Gate")->tag(), "Ring");
  for (const char* edge : {"Ring/Intact/RimTop", "Ring/Intact/RimBottom", "Ring/Intact/ApproachTop",
                           "Ring/Intact/ApproachBottom"})
    EXPECT_EQ(Find(edge)->tag(), "RingOut") << edge;
  auto* broken = Find("Ring/Broken")->GetComponent<CrackPartsRings>();
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(Find("Ring/Broken")->transform()->childCount(), 8);
}

TEST_F(RingTemplateTest, TheScoringVolumeIsTheVisibleHoleAndTheEdgesLieOutsideIt) {
  Template("Ring");
  Bounds gate = Find("Ring/Gate")->GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(gate.max().y, kMajor - kMinor, 1e-5f);
  EXPECT_NEAR(gate.min().y, -(kMajor - kMinor), 1e-5f);
  Bounds rim = Find("Ring/Intact/RimTop")->GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(rim.min().y, kMajor - kMinor, 1e-5f) << "the edge starts where the hole ends";
  EXPECT_GT(rim.max().y, kMajor + kMinor) << "and covers the whole tube";
  // Measured in the mesh's own coordinates, without the hoop's transform, unlike the collider
  // bounds above.
  Bounds hoop = Find("Ring/Intact/Hoop")->GetComponent<MeshRenderer>()->GetMesh()->ComputeBounds();
  EXPECT_NEAR(hoop.max().y, kMajor + kMinor, 1e-4f);
}

struct PassCase {
  const char* what;
  float y, tilt, slope;
  // Whether each tag is expected at least once. A graze sets both and a wide miss neither.
  bool ring, ringOut;
};

TEST_F(RingTemplateTest, CleanPassesScoreOnlyAndGrazesTouchTheEdge) {
  // The hole spans -1.11 to 1.11, so 0.37 and -0.37 border its middle third. At height 1.0 only
  // 0.11 is left to the edge, so the craft enters the gate and the rim in one pass.
  const PassCase cases[] = {
      {"dead centre", 0.0f, 0, 0, true, false},
      {"top of the middle third", 0.37f, 0, 0, true, false},
      {"bottom of the middle third", -0.37f, 0, 0, true, false},
      {"middle third, nose up 45 degrees", 0.37f, 45, 0, true, false},
      {"middle third after the steepest dive", 0.37f, -45, -0.6f, true, false},
      {"middle third after the steepest climb", -0.37f, 45, 0.6f, true, false},
      {"graze of the top rim from inside", 1.0f, 0, 0, true, true},
      {"graze of the bottom rim from inside", -1.0f, 0, 0, true, true},
      {"over the top of the tube", 1.5f, 0, 0, false, true},
      {"level and high in front of the ring", 3.5f, 0, 0, false, true},
      {"well above the ring and its approach", 5.0f, 0, 0, false, false},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto tags = FlyThrough(c.y, c.tilt, c.slope);
    bool ring = std::count(tags.begin(), tags.end(), "Ring") > 0;
    bool out = std::count(tags.begin(), tags.end(), "RingOut") > 0;
    EXPECT_EQ(ring, c.ring);
    EXPECT_EQ(out, c.ringOut);
  }
}

TEST_F(RingTemplateTest, PiecesAtRestFormTheIntactRing) {
  Template("Ring", {12, 3, 0});
  // No step runs after this, so the pieces are measured before anything can move them.
  Find("Ring/Broken")->SetActive(true);
  MeshRenderer* hoop = Find("Ring/Intact/Hoop")->GetComponent<MeshRenderer>();
  std::vector<Vec3> ringVerts = WorldVertices(hoop);
  ASSERT_FALSE(ringVerts.empty());
  Vec3 rmn = ringVerts[0], rmx = ringVerts[0];
  for (Vec3 p : ringVerts) Grow(rmn, rmx, p);
  // Inverted extremes, so the first vertex replaces both corners.
  Vec3 pmn = {1e9f, 1e9f, 1e9f}, pmx = {-1e9f, -1e9f, -1e9f};
  std::vector<Vec3> pieceVerts;
  for (Transform* piece : Find("Ring/Broken")->transform()->children()) {
    auto* r = piece->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMaterial(), hoop->sharedMaterial()) << "the same material as the hoop";
    for (Vec3 p : WorldVertices(r)) {
      Grow(pmn, pmx, p);
      pieceVerts.push_back(p);
    }
  }
  EXPECT_LT((pmn - rmn).Magnitude(), 1e-4f);
  EXPECT_LT((pmx - rmx).Magnitude(), 1e-4f);
  // Stronger than the bounds: every vertex of the hoop is a vertex of some piece, and
  // no piece reaches outside the tube.
  for (Vec3 p : ringVerts) {
    // Squared distance: the limit of 1e-8 below means 1e-4 units.
    float best = 1e9f;
    for (Vec3 q : pieceVerts) best = std::min(best, (p - q).SqrMagnitude());
    ASSERT_LT(best, 1e-8f) << p.x << "," << p.y << "," << p.z;
  }
  for (Vec3 q : pieceVerts) {
    Vec3 local = q - Vec3{12, 3, 0};
    // The hoop's axis is x, so this is the distance from the axis, and the next line gives the
    // distance from the tube's centre circle. The top outer point (0, 1.39, 0) gives radial 1.39
    // and tube 0.14, and the inner point at 1.11 gives 0.14 as well.
    float radial = std::sqrt(local.y * local.y + local.z * local.z);
    float tube = std::sqrt((radial - kMajor) * (radial - kMajor) + local.x * local.x);
    EXPECT_LT(tube, kMinor + 1e-4f);
  }
}

TEST_F(RingTemplateTest, RainbowPylonCarriesTheComboAndHueEffects) {
  GameObject* pylon = Template("RainbowPylon", {0, 0, 4});
  ASSERT_NE(pylon, nullptr);
  auto* rr = Find("RainbowPylon/Pole")->GetComponent<RotateRainbow>();
  ASSERT_NE(rr, nullptr);
  EXPECT_NE(rr->comboBaseMapTexture, nullptr);
  auto* rgb = Find("RainbowPylon/Cap")->GetComponent<RgbColors>();
  ASSERT_NE(rgb, nullptr);
  // The speed counts hue cycles per second, so this allows at most one full cycle each second.
  EXPECT_LE(rgb->colorChangeSpeed, 1.0f) << "a slow drift, not the strobe of the default";
}

}  // namespace
}  // namespace hw::test
