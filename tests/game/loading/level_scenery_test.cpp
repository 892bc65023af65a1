// The rule that lays an environment's scenery out per level (and per lap of the
// endless run): the same variant always gives the same layout, other variants
// give others, every placement stays in its ranges, and laying out again does
// not drift. Nothing is drawn from the run's random streams.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/loading/level_scenery.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

SceneryLayout Lane() {
  SceneryLayout l;
  l.seed = 1103;
  l.shiftX = 2.0f;
  l.depthMin = 9.0f;
  l.depthMax = 30.0f;
  l.scaleMin = 0.75f;
  l.scaleMax = 1.3f;
  l.emptyMax = 0.25f;
  return l;
}

bool Same(const SceneryLayout::Placement& a, const SceneryLayout::Placement& b) {
  return a.kind == b.kind && a.shiftX == b.shiftX && a.depth == b.depth && a.scale == b.scale &&
         a.yawDegrees == b.yawDegrees;
}

TEST(SceneryLayout, EachVariantHasItsOwnLayoutAndKeepsIt) {
  const SceneryLayout l = Lane();
  constexpr int kSlots = 40, kKinds = 6;
  std::vector<std::vector<int>> kinds(20);
  for (int v = 0; v < 20; ++v) {
    for (int s = 0; s < kSlots; ++s) {
      const SceneryLayout::Placement p = l.Place(v, s, kKinds);
      EXPECT_TRUE(Same(p, l.Place(v, s, kKinds))) << "variant " << v << " slot " << s;
      EXPECT_GE(p.kind, -1);
      EXPECT_LT(p.kind, kKinds);
      EXPECT_LE(std::fabs(p.shiftX), l.shiftX);
      EXPECT_GE(p.depth, l.depthMin);
      EXPECT_LE(p.depth, l.depthMax);
      EXPECT_GE(p.scale, l.scaleMin);
      EXPECT_LE(p.scale, l.scaleMax);
      EXPECT_GE(p.yawDegrees, 0.0f);
      EXPECT_LE(p.yawDegrees, 360.0f);
      kinds[static_cast<size_t>(v)].push_back(p.kind);
    }
  }
  // Any two variants show other kinds in most slots (the first levels of one environment most of all).
  for (int a = 0; a < 20; ++a)
    for (int b = a + 1; b < 20; ++b) {
      int differ = 0;
      for (int s = 0; s < kSlots; ++s) differ += kinds[static_cast<size_t>(a)][s] != kinds[static_cast<size_t>(b)][s];
      EXPECT_GT(differ, kSlots / 3) << "variants " << a << " and " << b;
    }
  // A variant uses several kinds, and together the variants use them all.
  std::set<int> all;
  for (const auto& v : kinds) {
    std::set<int> used(v.begin(), v.end());
    used.erase(-1);
    EXPECT_GE(used.size(), 3u);
    all.insert(used.begin(), used.end());
  }
  EXPECT_EQ(all.size(), static_cast<size_t>(kKinds));
}

TEST(SceneryLayout, EmptySlotsStayWithinTheirShare) {
  struct Case {
    float emptyMax;
    int kinds;
    float mostEmpty;  // share of all slots of all variants
    float leastEmpty;
  };
  const Case cases[] = {{0.0f, 4, 0.0f, 0.0f},     // never empty
                        {0.25f, 4, 0.25f, 0.05f},  // some variants leave a few out
                        {0.3f, 0, 1.0f, 1.0f},     // a lone prop is never one of the alternatives
                        {2.0f, 3, 0.95f, 0.2f}};   // an out-of-range share is capped: something shows
  for (const Case& c : cases) {
    SCOPED_TRACE(c.emptyMax);
    SceneryLayout l = Lane();
    l.emptyMax = c.emptyMax;
    int empty = 0, all = 0;
    for (int v = 0; v < 30; ++v)
      for (int s = 0; s < 50; ++s, ++all) empty += l.Place(v, s, c.kinds).kind < 0;
    const float share = static_cast<float>(empty) / static_cast<float>(all);
    EXPECT_LE(share, c.mostEmpty + 0.03f);
    EXPECT_GE(share, c.leastEmpty);
  }
}

TEST(SceneryLayout, KeepsTheDepthWhenNoLaneIsSetAndTurnsOnlyWhenAsked) {
  SceneryLayout l = Lane();
  l.depthMin = l.depthMax = 0.0f;
  l.turn = false;
  for (int s = 0; s < 20; ++s) {
    EXPECT_EQ(l.Place(3, s, 2).depth, 0.0f);
    EXPECT_EQ(l.Place(3, s, 2).yawDegrees, 0.0f);
  }
}

class LevelSceneryTest : public WorldTest {
 protected:
  LevelSceneryTest() { Prefs::Use(nullptr); }
  // Three slots of three alternatives and one lone prop.
  LevelScenery* Build() {
    GameObject* root = Make("Scenery");
    for (int s = 0; s < 4; ++s) {
      GameObject* slot = Make(("Slot" + std::to_string(s)).c_str(), root->transform());
      slot->transform()->set_localPosition({10.0f * static_cast<float>(s), 0, 12});
      if (s < 3)
        for (int k = 0; k < 3; ++k) Make(("Kind" + std::to_string(k)).c_str(), slot->transform());
    }
    auto* ls = root->AddComponent<LevelScenery>();
    ls->layout = Lane();
    return ls;
  }
  struct Pose {
    Vec3 position, scale;
    std::vector<bool> shown;
  };
  static std::vector<Pose> Poses(const LevelScenery* ls) {
    std::vector<Pose> out;
    const Transform* root = ls->transform();
    for (int i = 0; i < root->childCount(); ++i) {
      const Transform* slot = root->GetChild(i);
      Pose p{slot->localPosition(), slot->localScale(), {}};
      for (int k = 0; k < slot->childCount(); ++k) p.shown.push_back(slot->GetChild(k)->gameObject()->activeSelf());
      out.push_back(p);
    }
    return out;
  }
};

TEST_F(LevelSceneryTest, ShowsAtMostOneAlternativePerSlotAndLaysOutAgainWithoutDrift) {
  LevelScenery* ls = Build();
  ls->Arrange(4);
  const std::vector<Pose> first = Poses(ls);
  for (size_t i = 0; i < first.size(); ++i) {
    int shown = 0;
    for (bool b : first[i].shown) shown += b;
    EXPECT_LE(shown, 1) << "slot " << i;
    EXPECT_NEAR(first[i].position.x, 10.0f * static_cast<float>(i), ls->layout.shiftX + 1e-4f);
    EXPECT_GE(first[i].position.z, 9.0f);
  }
  ls->Arrange(7);
  ls->Arrange(4);
  const std::vector<Pose> again = Poses(ls);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].position.x, first[i].position.x);
    EXPECT_EQ(again[i].position.z, first[i].position.z);
    EXPECT_EQ(again[i].scale.x, first[i].scale.x);
    EXPECT_EQ(again[i].shown, first[i].shown);
  }
}

TEST_F(LevelSceneryTest, StartLaysOutTheStoredLevelAndDrawsNothingFromTheRunsStreams) {
  Prefs::SetInt(keys::kLevelIndex, 6);
  LevelScenery* ls = Build();
  const Random::RunState before = Random::SaveRunState();
  Step(1);  // Start
  const Random::RunState after = Random::SaveRunState();
  EXPECT_EQ(before.seeds, after.seeds);
  EXPECT_EQ(before.shared, after.shared);
  const std::vector<Pose> started = Poses(ls);
  ls->Arrange(6);
  const std::vector<Pose> six = Poses(ls);
  for (size_t i = 0; i < six.size(); ++i) {
    EXPECT_EQ(started[i].position.x, six[i].position.x);
    EXPECT_EQ(started[i].shown, six[i].shown);
  }
}

}  // namespace
}  // namespace hw::test
