/*
 * Runs the same operations on FlatMap and std::map and demands equal results after each step, then
 * checks that reserved capacity lasts and how missing keys are treated.
 */
#include "engine/core/flat_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace hw {
namespace {

// A long mixed run of inserts, repeats and erases, checked step by step against std::map.
TEST(FlatMap, AgreesWithStdMapOverAMixedRun) {
  FlatMap<std::int32_t, int> flat;
  std::map<std::int32_t, int> ref;
  std::uint32_t state = 12345;
  // A small generator with a fixed seed, relying on unsigned wraparound, so a failure comes back
  // at the same step on every run.
  auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  for (int step = 0; step < 4000; ++step) {
    // Keys range from -48 to 48. With so few of them, 4000 steps often meet a key that is already
    // present.
    const auto key = static_cast<std::int32_t>(next() % 97) - 48;  // negatives too
    const int value = static_cast<int>(next() % 1000);
    if (next() % 3 == 0) {
      ASSERT_EQ(flat.erase(key), ref.erase(key)) << "step " << step;
    } else {
      auto [it, made] = flat.try_emplace(key, value);
      auto [rit, rmade] = ref.try_emplace(key, value);
      ASSERT_EQ(made, rmade) << "step " << step;
      ASSERT_EQ(it->second, rit->second) << "an existing value stays";
    }
    ASSERT_EQ(flat.size(), ref.size());
    ASSERT_EQ(flat.count(key), ref.count(key));
  }
  std::vector<std::pair<std::int32_t, int>> inOrder(flat.begin(), flat.end());
  // Compares the order as well as the content: iteration must go by ascending key.
  EXPECT_EQ(inOrder, (std::vector<std::pair<std::int32_t, int>>(ref.begin(), ref.end())));
  for (const auto& [k, v] : ref) EXPECT_EQ(flat.at(k), v);
}

TEST(FlatMap, ReservedRoomIsKeptThroughInsertsAndErasesAndAMissingKeyThrows) {
  FlatMap<int, float> m;
  m.reserve(8);
  // Reserving may give more than was asked for, so the actual capacity is the reference.
  const std::size_t room = m.capacity();
  for (int round = 0; round < 3; ++round) {
    // Keys go in from 70 down to 0, so each belongs before all those already there.
    for (int k = 8; k-- > 0;) m.try_emplace(k * 10, static_cast<float>(k));
    EXPECT_EQ(m.capacity(), room);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(m.erase(k * 10), 1u);
  }
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(m.erase(5), 0u);
  EXPECT_EQ(m.count(5), 0u);
  EXPECT_THROW(m.at(5), std::out_of_range);
}

}  // namespace
}  // namespace hw
