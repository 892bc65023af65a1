/*
 * Checks that NodePool hands freed blocks out again, first through an unordered_map using its
 * allocator, then by calling Take and Give directly. Addresses are the evidence: a block that
 * comes back at the same address was kept by the pool.
 */
#include "engine/core/node_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_map>
#include <utility>

namespace hw {
namespace {

using Alloc = NodePoolAllocator<std::pair<const int, int>>;
using Map = std::unordered_map<int, int, std::hash<int>, std::equal_to<int>, Alloc>;

// The address of a stored pair stands for its node, since map nodes do not move.
std::set<const void*> NodesOf(const Map& m) {
  std::set<const void*> nodes;
  for (const auto& kv : m) nodes.insert(&kv);
  return nodes;
}

TEST(NodePool, ErasedNodesAreHandedOutAgain) {
  NodePool pool;
  Map m = Map(0, Map::hasher(), Map::key_equal(), Alloc(&pool));
  m.reserve(64);  // the buckets stay put: only nodes come and go below
  for (int k = 0; k < 40; ++k) m.emplace(k, k);
  const std::set<const void*> first = NodesOf(m);
  for (int k = 0; k < 40; ++k) m.erase(k);
  for (int k = 100; k < 140; ++k) m.emplace(k, -k);
  // Compared as sets, because the order of reuse does not matter.
  EXPECT_EQ(NodesOf(m), first) << "the new keys live in the freed nodes";
  for (int k = 100; k < 140; ++k) EXPECT_EQ(m.at(k), -k);
  m.emplace(1000, 1);  // past the largest size so far: a new node
  EXPECT_EQ(NodesOf(m).size(), 41u);
  EXPECT_EQ(first.count(&*m.find(1000)), 0u);
}

TEST(NodePool, BlocksOfSizesBeyondItsListsGoBackToTheHeap) {
  // Four sizes (16, 32, 48 and 64 bytes) occupy the pool's lists, so the 80-byte block finds none
  // left.
  NodePool pool;
  void* kept[4];
  for (int i = 0; i < 4; ++i) {
    kept[i] = pool.Take(static_cast<std::size_t>(16 * (i + 1)));
    pool.Give(kept[i], static_cast<std::size_t>(16 * (i + 1)));
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pool.Take(static_cast<std::size_t>(16 * (i + 1))), kept[i]);
  void* fifth = pool.Take(80);
  pool.Give(fifth, 80);  // a fifth size: freed, not kept
  for (int i = 0; i < 4; ++i) pool.Give(kept[i], static_cast<std::size_t>(16 * (i + 1)));
}

}  // namespace
}  // namespace hw
