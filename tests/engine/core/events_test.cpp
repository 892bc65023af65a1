/*
 * Exercises Event by adding, removing and raising handlers, including handlers that change the
 * event while it is being raised. A handler is identified either by an object and a member
 * function or by the address of a key, for which the tests use local variables. Counters show how
 * often each handler ran in each raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.h"

namespace hw {
namespace {

struct Listener {
  int a = 0, b = 0;
  void A() { ++a; }
  void B() { ++b; }
};

TEST(EventTest, AddRemoveByIdentityAndRaiseWithNone) {
  Event<> e;
  e.Invoke();  // nobody listening: fine
  Listener l1, l2;
  e.Add(&l1, &Listener::A);
  e.Add(&l1, &Listener::B);
  e.Add(&l2, &Listener::A);
  e.Invoke();
  EXPECT_EQ(l1.a, 1);
  EXPECT_EQ(l1.b, 1);
  EXPECT_EQ(l2.a, 1);
  e.Remove(&l1, &Listener::A);  // only that pair goes
  e.Remove(&l1, &Listener::A);  // absent: nothing happens
  e.Invoke();
  EXPECT_EQ(l1.a, 1);
  EXPECT_EQ(l1.b, 2);
  EXPECT_EQ(l2.a, 2);
  e.RemoveAll();
  e.Invoke();
  EXPECT_EQ(l2.a, 2);
}

TEST(EventTest, HandlerRemovingItselfDuringRaiseDoesNotDisturbThePass) {
  Event<> e;
  int calls = 0;
  int key = 0;
  // Only the address of key matters; its value is not used. The second handler uses the address of
  // calls in the same way.
  e.Add(&key, [&] {
    ++calls;
    e.Remove(&key);
  });
  e.Add(&calls, [&] { ++calls; });
  e.Invoke();
  // Both ran: the removal did not make the pass skip the handler after it. The next raise reaches
  // only the second one.
  EXPECT_EQ(calls, 2);
  e.Invoke();
  EXPECT_EQ(calls, 3);
}

TEST(EventTest, HandlersAddedDuringRaiseWaitForTheNextOneAndLeaveThePassWhole) {
  // Enough new handlers to outgrow every list the event keeps: the pass still
  // calls each handler it started with exactly once.
  Event<> e;
  std::vector<int> calls(3, 0);
  // Each array element supplies its own address, giving 40 distinct keys.
  int added = 0, keys[40] = {};
  bool adding = true;
  e.Add(&calls[0], [&] {
    ++calls[0];
    if (!adding) return;
    // Without this the second raise would add the 40 handlers again.
    adding = false;
    for (int& k : keys) e.Add(&k, [&added] { ++added; });
  });
  e.Add(&calls[1], [&] { ++calls[1]; });
  e.Add(&calls[2], [&] { ++calls[2]; });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(added, 0) << "handlers added during the raise do not run in it";
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(added, 40);
}

struct Totals {
  int sum = 0;
  std::string last;
  void Take(int v, const std::string& why) {
    sum += v;
    last = why;
  }
};

TEST(EventTest, ArgumentsReachMemberAndKeyedHandlersInOrder) {
  Event<int, const std::string&> e;
  Totals t;
  std::vector<int> order;
  e.Add(&t, &Totals::Take);
  e.Add(&order, [&](int v, const std::string&) { order.push_back(v); });
  e.Invoke(3, "ring");
  e(4, "coin");
  EXPECT_EQ(t.sum, 7);
  EXPECT_EQ(t.last, "coin");
  EXPECT_EQ(order, (std::vector<int>{3, 4}));
  e.Remove(&t, &Totals::Take);
  e.Invoke(10, "gone");
  // The sum stays at 3 + 4, since the member handler was removed before the raise with 10. The
  // keyed handler is the one still counted below.
  EXPECT_EQ(t.sum, 7);
  EXPECT_EQ(e.Count(), 1u);
}

}  // namespace
}  // namespace hw
