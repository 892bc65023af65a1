/*
 * Tests a function wrapper with 32 bytes of internal storage, and the recycling of memory blocks
 * for routine frames. The wrapper tests use callables on both sides of that limit, and count the
 * owners of a shared pointer to see when copies are made and released.
 */
#include "engine/core/inplace_function.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.h"

namespace hw {
namespace {

using Fn = InplaceFunction<int(int), 32>;

TEST(InplaceFunction, SmallCallablesStayInPlaceAndBigOnesStillWork) {
  int base = 10;
  auto small = [&base](int x) { return base + x; };
  // With 4-byte ints this is 128 bytes, well over the 32 available, while small captures just one
  // reference.
  std::array<int, 32> big{};
  big[31] = 7;
  auto large = [big](int x) { return big[31] * x; };
  static_assert(Fn::FitsInPlace<decltype(small)>());
  static_assert(!Fn::FitsInPlace<decltype(large)>());
  Fn a = small, b = large;
  EXPECT_EQ(a(1), 11);
  EXPECT_EQ(b(2), 14);
  base = 20;
  EXPECT_EQ(a(1), 21);  // holds the reference, as the lambda does
}

TEST(InplaceFunction, CopiesMovesAndEmptiness) {
  auto counter = std::make_shared<int>(0);
  Fn f = [counter](int x) { return *counter += x; };
  EXPECT_EQ(counter.use_count(), 2);
  Fn copy = f;
  EXPECT_EQ(counter.use_count(), 3);
  Fn moved = std::move(f);
  EXPECT_FALSE(f);
  // Moving hands the captured pointer over, so the count stays at the local one plus copy and
  // moved.
  EXPECT_EQ(counter.use_count(), 3);
  copy(2);
  moved(3);
  EXPECT_EQ(*counter, 5);
  moved = nullptr;
  copy = Fn();
  EXPECT_EQ(counter.use_count(), 1);  // nothing leaked

  std::function<int(int)> empty;
  // An empty std::function has to become an empty wrapper, not a full one that fails when called.
  Fn fromEmpty = empty;
  EXPECT_FALSE(fromEmpty);
  int (*nullFn)(int) = nullptr;
  EXPECT_FALSE(Fn(nullFn));
  Fn fromStd = std::function<int(int)>([](int x) { return -x; });
  EXPECT_EQ(fromStd(4), -4);

  // Self-assignment and assigning over a big one.
  std::array<int, 32> big{};
  Fn b = [big](int x) { return x + big[0]; };
  // Self-assignment must not release the held callable before copying from it.
  b = b;
  EXPECT_EQ(b(1), 1);
  b = [](int x) { return x * 3; };
  EXPECT_EQ(b(2), 6);
}

TEST(RoutineFrames, BlocksAreRecycledBySizeClass) {
  void* a = AllocateRoutineFrame(100);
  // The size is passed again on freeing, so the block can return to its class. 100 and 120 both
  // round up to 128, which lets the next request reuse it.
  FreeRoutineFrame(a, 100);
  void* b = AllocateRoutineFrame(120);  // the same 128-byte class: the same block
  EXPECT_EQ(b, a);
  void* c = AllocateRoutineFrame(120);  // the class is empty now: a new block
  EXPECT_NE(c, b);
  FreeRoutineFrame(b, 120);
  FreeRoutineFrame(c, 120);
  void* huge = AllocateRoutineFrame(1 << 20);  // beyond the pooled sizes
  ASSERT_NE(huge, nullptr);
  FreeRoutineFrame(huge, 1 << 20);
}

}  // namespace
}  // namespace hw
