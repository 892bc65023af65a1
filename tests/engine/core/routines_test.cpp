/*
 * Checks when coroutines resume, stop and end. Runner's routines write to its trace at each stage,
 * and the tests advance the world by frames or seconds and compare the trace. A routine runs at
 * once up to its first wait; after that only the world's frames move it on. Routines belong to
 * their object: deactivating or destroying it ends them, while disabling the component does not.
 */
#include <string>
#include <vector>

#include "tests/support/world_fixture.h"

namespace hw {
namespace {

class Runner : public Component {
 public:
  std::vector<std::string> trace;
  bool flag = false;

  Routine Scaled(double s) {
    co_await WaitForSeconds(s);
    trace.push_back("scaled");
  }
  Routine Real(double s) {
    co_await WaitForSecondsRealtime(s);
    trace.push_back("real");
  }
  Routine Frames() {
    trace.push_back("f0");
    co_await NextFrame();
    trace.push_back("f1:" + std::to_string(Time::frameCount()));
    co_await WaitForEndOfFrame();
    trace.push_back("eof:" + std::to_string(Time::frameCount()));
  }
  Routine Until() {
    co_await WaitUntil([this] { return flag; });
    trace.push_back("until");
  }
  Routine Child() {
    trace.push_back("child-start");
    co_await NextFrame();
    trace.push_back("child-end");
  }
  Routine Parent() {
    trace.push_back("parent-start");
    co_await Child();
    trace.push_back("parent-end");
  }
  // Never finishes by itself, so any end to the ticks comes from outside.
  Routine Forever() {
    for (;;) {
      trace.push_back("tick");
      co_await NextFrame();
    }
  }
};

class RoutinesTest : public test::WorldTest {
 protected:
  Runner* r = nullptr;
  RoutinesTest() { r = Make("r")->AddComponent<Runner>(); }
};

TEST_F(RoutinesTest, AtTimeScaleZeroScaledWaitsHoldAndRealWaitsRun) {
  Time::setTimeScale(0.0f);
  r->StartRoutine(r->Scaled(0.5));
  r->StartRoutine(r->Real(0.5));
  StepSeconds(1.0f);
  EXPECT_EQ(r->trace, (std::vector<std::string>{"real"}));
  Time::setTimeScale(1.0f);
  // The scaled wait made no progress during the frozen second and needs its full 0.5 s now.
  StepSeconds(0.6f);
  EXPECT_EQ(r->trace, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutinesTest, RunsAtOnceToFirstWaitThenNextFrameAndEndOfFrame) {
  r->StartRoutine(r->Frames());
  EXPECT_EQ(r->trace, (std::vector<std::string>{"f0"}));
  Step();  // started between frames: resumes in the first frame's routine step
  // Both waits end within the same frame, which is why the two entries carry frame number 1.
  ASSERT_EQ(r->trace.size(), 3u);
  EXPECT_EQ(r->trace[1], "f1:1");
  EXPECT_EQ(r->trace[2], "eof:1");
}

TEST_F(RoutinesTest, SecondsWaitEndsOnTheFirstFrameAtOrPastTheTime) {
  r->StartRoutine(r->Scaled(0.1));
  Step(4, 0.02f);  // 0.08 s
  EXPECT_TRUE(r->trace.empty());
  Step(1, 0.02f);  // 0.10 s
  EXPECT_EQ(r->trace, (std::vector<std::string>{"scaled"}));
}

TEST_F(RoutinesTest, ConditionAndNestedRoutine) {
  r->StartRoutine(r->Until());
  r->StartRoutine(r->Parent());
  // The child resumes and ends here, and its parent goes on in the same frame. "until" stays out
  // because the flag is still false.
  Step();
  r->flag = true;
  Step();
  EXPECT_EQ(r->trace, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end", "until"}));
}

TEST_F(RoutinesTest, StopByHandleAndDeactivationStopAndDestroyEnd) {
  RoutineHandle h = r->StartRoutine(r->Forever());
  Step(2);
  r->StopRoutine(h);
  EXPECT_FALSE(h);
  size_t n = r->trace.size();
  Step(3);
  EXPECT_EQ(r->trace.size(), n);

  r->StartRoutine(r->Forever());
  r->gameObject()->SetActive(false);
  r->gameObject()->SetActive(true);  // does not resume the old routine
  // Taken after the restart, so it includes the tick written before the first wait.
  n = r->trace.size();
  Step(3);
  EXPECT_EQ(r->trace.size(), n);
  EXPECT_EQ(world->Routines().Count(), 0u);

  r->StartRoutine(r->Forever());
  Destroy(r->gameObject());
  Step(2);
  EXPECT_EQ(world->Routines().Count(), 0u);
}

TEST_F(RoutinesTest, DisablingTheComponentKeepsItsRoutinesRunning) {
  r->StartRoutine(r->Forever());
  r->set_enabled(false);
  size_t n = r->trace.size();
  Step(2);
  EXPECT_EQ(r->trace.size(), n + 2);
}

TEST_F(RoutinesTest, CannotStartOnInactiveObject) {
  r->gameObject()->SetActive(false);
  RoutineHandle h = r->StartRoutine(r->Forever());
  EXPECT_FALSE(h);
  // The body did not run even to its first wait, or a "tick" would be here.
  EXPECT_TRUE(r->trace.empty());
}

TEST_F(RoutinesTest, InvokeRunsOnGameTimeAndCancels) {
  int hits = 0;
  r->Invoke([&] { ++hits; }, 0.1f, "a");
  r->Invoke([&] { hits += 10; }, 0.1f, "b");
  r->CancelInvoke("b");
  EXPECT_TRUE(r->IsInvoking("a"));
  // 0.12 s of game time. Had the cancelled call run too, hits would be 11.
  Step(6, 0.02f);
  EXPECT_EQ(hits, 1);
  EXPECT_FALSE(r->IsInvoking("a"));
}

}  // namespace
}  // namespace hw
