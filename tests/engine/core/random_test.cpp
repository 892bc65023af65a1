/*
 * Checks that sequences depend only on the seed, that ranges keep their bounds, and that setting
 * the run seed replays the static seed stream and the shared generator.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/random.h"

namespace hw {
namespace {

std::vector<std::uint32_t> Draw(Random r, int n) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.Next());
  return out;
}

TEST(Random, ASeedGivesOneSequenceAndOtherSeedsOthers) {
  EXPECT_EQ(Draw(Random(7), 16), Draw(Random(7), 16));
  EXPECT_NE(Draw(Random(7), 16), Draw(Random(8), 16));
  EXPECT_NE(Draw(Random(0), 16), Draw(Random(1), 16));
}

TEST(Random, RangesStayInsideTheirBoundsAndReachBothEnds) {
  Random r(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
    float f = r.Range(-0.5f, 0.5f);
    ASSERT_GE(f, -0.5f);
    ASSERT_LT(f, 0.5f);
  }
  // All of -2 to 2 turned up; the upper bound 3 is excluded.
  EXPECT_EQ(seen.size(), 5u);
  struct Empty {
    int lo, hi;
  };
  // An empty or reversed range gives its lower argument: (5, 1) yields 5.
  for (Empty e : {Empty{4, 4}, Empty{5, 1}}) EXPECT_EQ(r.Range(e.lo, e.hi), e.lo);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, TheRunSeedRestartsTheSeedStreamAndTheSharedGenerator) {
  Random::SetRunSeed(42);
  const std::uint32_t a1 = Random::NextSeed(), a2 = Random::NextSeed();
  const std::uint32_t s1 = Random::Shared().Next();
  Random::SetRunSeed(42);
  EXPECT_EQ(Random::RunSeed(), 42u);
  EXPECT_EQ(Random::NextSeed(), a1);
  EXPECT_EQ(Random::NextSeed(), a2);
  EXPECT_EQ(Random::Shared().Next(), s1);
  EXPECT_NE(a1, a2);
  Random::SetRunSeed(43);
  EXPECT_NE(Random::NextSeed(), a1);
  // The run seed is shared by the process, so the default is put back for later tests.
  Random::SetRunSeed(Random::kDefaultRunSeed);
}

}  // namespace
}  // namespace hw
