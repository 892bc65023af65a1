/*
 * Covers single tweens from creation to their end: easing, delays, loops, time scale, callbacks,
 * kills by handle, target or id, and the pool that owns them. Tests create tweens, advance the
 * world by frames of 1/16 s and read the values that the setters wrote. Handles may outlive their
 * tween and then do nothing. A few tests replace the world or run without one, to show which pool
 * a new tween goes to.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "tween_fixture.h"

namespace hw::test {
namespace {

struct Box {
  float v = 0.0f;
  // Sets no ease, so the library's default applies. Both lambdas hold this object's address, so a
  // Box has to outlive its tween or the tween must be killed first.
  Tween To(float end, float d) {
    return Tween::To([this] { return v; }, [this](float x) { v = x; }, end, d);
  }
};

TEST_F(TweenTest, FloatTweenFollowsTheDefaultEaseAndLandsExactly) {
  Box b;
  bool done = false;
  Tween t = b.To(10.0f, 1.0f).OnComplete([&] { done = true; });
  EXPECT_TRUE(t.IsActive());
  StepSeconds(0.5f);
  // Out-quad at one half is 0.75, so the value is 7.5.
  EXPECT_NEAR(b.v, 10.0f * EaseValue(Ease::OutQuad, 0.5f), 1e-4f);
  EXPECT_FALSE(done);
  StepSeconds(0.5f);
  // Compared exactly: the last update has to write the end value itself, not a rounded result near
  // it.
  EXPECT_EQ(b.v, 10.0f);
  EXPECT_TRUE(done);
  EXPECT_FALSE(t.IsActive());  // auto-killed
  Step(3);
  EXPECT_EQ(b.v, 10.0f);
}

TEST_F(TweenTest, StartValueIsReadAfterTheDelay) {
  Box b;
  // The returned handle is dropped; the pool keeps the tween running without it.
  b.To(4.0f, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
  StepSeconds(0.125f);
  b.v = 2.0f;  // changed during the delay: the tween starts from here
  StepSeconds(0.125f + 0.25f);
  // 0.5 s have passed, 0.25 s of them delay. The tween is half way from 2 to 4, which gives 3; a
  // start value read at creation would give 2.
  EXPECT_NEAR(b.v, 3.0f, 1e-5f);
  StepSeconds(0.25f);
  EXPECT_EQ(b.v, 4.0f);
}

struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  float at;        // seconds after the start
  float expected;  // 0 -> 1 over 1 s, linear
};

TEST_F(TweenTest, LoopsTable) {
  const LoopCase cases[] = {
      {"restart mid second loop", LoopType::Restart, 3, 1.25f, 0.25f},
      {"restart ends at end", LoopType::Restart, 3, 3.5f, 1.0f},
      {"yoyo comes back", LoopType::Yoyo, 2, 1.25f, 0.75f},
      {"yoyo two loops ends at start", LoopType::Yoyo, 2, 2.5f, 0.0f},
      {"yoyo three loops ends at end", LoopType::Yoyo, 3, 3.5f, 1.0f},
      {"incremental continues", LoopType::Incremental, 3, 1.5f, 1.5f},
      {"incremental ends at three", LoopType::Incremental, 3, 4.0f, 3.0f},
      {"endless yoyo keeps going", LoopType::Yoyo, -1, 7.25f, 0.75f},
      {"endless incremental keeps adding", LoopType::Incremental, -1, 10.5f, 10.5f},
  };
  for (const LoopCase& c : cases) {
    Box b;
    // In a yoyo each odd pass, counted from 0, runs back: at 7.25 s pass 7 is a quarter done, so
    // the value is 1 - 0.25 = 0.75. An incremental loop adds the finished passes: 1.5 s gives 1 +
    // 0.5.
    Tween t = b.To(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    StepSeconds(c.at);
    EXPECT_NEAR(b.v, c.expected, 1e-4f) << c.name;
    // An endless tween stays active; a finite one is gone once its loops of 1 s each are used up.
    EXPECT_EQ(t.IsActive(), c.loops < 0 || c.at < static_cast<float>(c.loops)) << c.name;
    // Needed for the endless cases: the box dies with this loop pass, and a tween still alive
    // would write to it in the next one.
    t.Kill();
  }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwardsInTime) {
  Box b;
  b.To(1.0f, 1.0f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
  StepSeconds(1.25f);
  // A quarter into the way back: the value the way out had at three quarters.
  EXPECT_NEAR(b.v, EaseValue(Ease::OutQuad, 0.75f), 1e-4f);
}

TEST_F(TweenTest, UnscaledTweensMoveAtTimeScaleZeroAndScaledOnesHold) {
  Box scaled, unscaled;
  scaled.To(1.0f, 1.0f).SetEase(Ease::Linear);
  unscaled.To(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  StepSeconds(0.25f);
  Time::setTimeScale(0.0f);
  StepSeconds(0.5f);
  EXPECT_NEAR(scaled.v, 0.25f, 1e-5f);
  EXPECT_NEAR(unscaled.v, 0.75f, 1e-5f);
  Time::setTimeScale(0.5f);
  StepSeconds(0.5f);
  // 0.25 s at full speed, nothing while frozen, then 0.5 s at half speed: 0.25 + 0.25 = 0.5. The
  // unscaled tween has had 1.25 s by now and is finished.
  EXPECT_NEAR(scaled.v, 0.5f, 1e-5f);
  EXPECT_EQ(unscaled.v, 1.0f);
  Time::setTimeScale(1.0f);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
  Box a, b;
  int completedA = 0, completedB = 0, killedA = 0;
  Tween ta = a.To(1.0f, 1.0f).OnComplete([&] { ++completedA; }).OnKill([&] { ++killedA; });
  Tween tb = b.To(1.0f, 1.0f).OnComplete([&] { ++completedB; });
  StepSeconds(0.25f);
  ta.Kill();
  tb.Kill(true);
  EXPECT_EQ(completedA, 0);  // a plain kill never completes
  EXPECT_EQ(killedA, 1);
  EXPECT_LT(a.v, 1.0f);
  EXPECT_EQ(completedB, 1);
  EXPECT_EQ(b.v, 1.0f);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  // Kept to show that later frames no longer write to the killed tween's value.
  float frozen = a.v;
  StepSeconds(1.0f);
  EXPECT_EQ(a.v, frozen);
  EXPECT_EQ(completedB, 1);
  // Handles of dead tweens are harmless.
  ta.Kill(true);
  // Setters on a dead handle still return something to chain on, and the completion at the end
  // fires nothing.
  ta.SetEase(Ease::InBack).Complete();
  EXPECT_EQ(completedA, 0);
}

TEST_F(TweenTest, KillByTargetAndByIdReachesOnlyTheMatches) {
  GameObject* g1 = Make("A");
  GameObject* g2 = Make("B");
  Box a, b, c, d;
  int completes = 0;
  a.To(1, 1).SetTarget(g1).OnComplete([&] { ++completes; });
  b.To(1, 1).SetTarget(g2);
  c.To(1, 1).SetId("glow");
  d.To(1, 1).SetId(42).OnComplete([&] { ++completes; });
  // Tweens count as playing from their creation, before the first frame.
  EXPECT_EQ(Tweens::PlayingCount(), 4);
  EXPECT_TRUE(Tweens::IsTweening(g1));
  EXPECT_EQ(Tweens::Kill(g1), 1);
  EXPECT_FALSE(Tweens::IsTweening(g1));
  EXPECT_EQ(Tweens::Kill("glow"), 1);
  EXPECT_EQ(Tweens::Kill("nothing"), 0);
  EXPECT_EQ(Tweens::Kill(7), 0);
  // The cast to a string view selects the lookup by string, so this asks for the text "42" and
  // finds nothing.
  EXPECT_EQ(Tweens::Complete(std::string_view("42")), 0);  // a string id is not the int id
  EXPECT_EQ(Tweens::CompleteById(42), 1);
  // The increment comes from the tween completed by id; the one killed by target has the same
  // callback but never ran it.
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(d.v, 1.0f);
  EXPECT_EQ(Tweens::PlayingCount(), 1);
  StepSeconds(1.0f);
  // Killed before the first frame, so its setter never wrote anything.
  EXPECT_EQ(a.v, 0.0f);
  EXPECT_EQ(b.v, 1.0f);
  EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(TweenTest, PausePlayAndCounts) {
  Box b;
  Tween t = b.To(1.0f, 1.0f).SetEase(Ease::Linear);
  StepSeconds(0.25f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(Tweens::PlayingCount(), 0);
  // A paused tween leaves the playing count but stays in the pool.
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  StepSeconds(0.5f);
  EXPECT_NEAR(b.v, 0.25f, 1e-5f);
  t.Play();
  StepSeconds(0.25f);
  // The 0.5 s spent paused do not count: 0.25 + 0.25 s of play give 0.5.
  EXPECT_NEAR(b.v, 0.5f, 1e-5f);
}

TEST_F(TweenTest, AutoKillOffKeepsTheTweenForARestart) {
  Box b;
  int starts = 0, completes = 0;
  Tween t = b.To(1.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnStart([&] { ++starts; }).OnComplete([&] {
    ++completes;
  });
  StepSeconds(1.0f);
  // With auto-kill off, a finished tween stays active but no longer plays, and the same handle can
  // start it again.
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  t.Restart();
  // Read before any frame runs, so the restart itself has to write the start value.
  EXPECT_EQ(b.v, 0.0f);  // back at the captured start value
  StepSeconds(0.25f);
  EXPECT_NEAR(b.v, 0.5f, 1e-5f);
  StepSeconds(0.5f);
  EXPECT_EQ(completes, 2);
  // The start callback belongs to the first start and does not fire again after a restart, unlike
  // the completion.
  EXPECT_EQ(starts, 1);
  t.Kill();
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
  GameObject* g = Make("Coin");
  Transform* tr = g->transform();
  int callbacks = 0;
  // The three callbacks share one counter, so a completion, kill or update that fires after the
  // target has gone would show up in the count.
  Tween t = Tweens::DOMove(tr, {5, 0, 0}, 1.0f).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; }).OnUpdate([&] {
    ++callbacks;
  });
  StepSeconds(0.25f);
  int seen = callbacks;
  // Covers a tween that has not begun to move: it has to leave the pool as well, or the active
  // count below would not reach 0.
  Tweens::DOScale(tr, 3.0f, 0.5f).SetDelay(0.5f);  // still waiting when the target goes
  world->Destroy(g);
  Step(1);  // the object goes at the end of this frame
  Step(2);
  EXPECT_FALSE(t.IsActive());
  EXPECT_LE(callbacks, seen + 1);  // at most the update of the frame it was destroyed in
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  // Killing by a dead target, completing dead handles: nothing happens.
  t.Complete();
  // The cast selects the overload that takes an object.
  EXPECT_EQ(Tweens::Kill(static_cast<Object*>(nullptr)), 0);
}

TEST_F(TweenTest, DelayedCallsScaledUnscaledAndZero) {
  std::vector<std::string> order;
  Tweens::DelayedCall(0.0f, [&] { order.push_back("zero"); });
  Tweens::DelayedCall(0.5f, [&] { order.push_back("real"); });
  // The last argument puts this call on scaled time. The one above leaves it out and runs on real
  // time, which is why it still fires at time scale 0.
  Tween game = Tweens::DelayedCall(0.5f, [&] { order.push_back("game"); }, false);
  EXPECT_TRUE(order.empty());  // nothing runs before the library's next update
  Step(1);
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0], "zero");
  Time::setTimeScale(0.0f);
  StepSeconds(1.0f);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[1], "real");
  EXPECT_TRUE(game.IsActive());
  Time::setTimeScale(1.0f);
  // The first frame already gave the scaled call 1/16 s, so another 0.5 s takes it past its delay.
  StepSeconds(0.5f);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[2], "game");
}

TEST_F(TweenTest, ZeroDelayedCallMadeInsideACallbackWaitsForTheNextUpdate) {
  int inner = 0;
  Tweens::DelayedCall(0.0f, [&] { Tweens::DelayedCall(0.0f, [&] { ++inner; }); });
  Step(1);
  // If the inner call ran in the same update, a zero-delay call that schedules itself again would
  // keep that update from ending.
  EXPECT_EQ(inner, 0);
  Step(1);
  EXPECT_EQ(inner, 1);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensWhileTheyRun) {
  Box a, b;
  // Declared before the lambda and assigned after it: the lambda captures it by reference and sees
  // the running tween when the update comes.
  Tween tb;
  std::vector<Tween> made;
  a.To(1.0f, 0.25f).OnUpdate([&] {
    tb.Kill();  // kills another running tween from inside the update
    for (int i = 0; i < 300; ++i) made.push_back(Tweens::DelayedCall(10.0f, [] {}));  // grows the pool
  });
  tb = b.To(1.0f, 1.0f);
  Step(1);
  EXPECT_FALSE(tb.IsActive());
  // Handles made while the pool was growing under the update loop must still find their tweens.
  for (const Tween& t : made) EXPECT_TRUE(t.IsActive());
  // Ends the 10 s calls, which would otherwise stay pending.
  Tweens::KillAll();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, LocalRotateBeyond360TurnsNumerically) {
  GameObject* g = Make("Ring");
  Transform* tr = g->transform();
  // The angles are tweened as numbers. As quaternions, 360 degrees equals the start and nothing
  // would turn.
  Tween spin = Tweens::DOLocalRotate(tr, {360, 0, 0}, 0.5f, RotateMode::FastBeyond360)
                   .SetEase(Ease::Linear)
                   .SetLoops(2, LoopType::Incremental);
  StepSeconds(0.25f);
  ExpectRotation(tr->localRotation(), Quat::Euler(180, 0, 0));
  StepSeconds(0.375f);  // 0.625 s: a quarter into the second turn (450 degrees)
  // 0.625 / 0.5 = 1.25 turns, or 450 degrees, which is the same orientation as 90.
  ExpectRotation(tr->localRotation(), Quat::Euler(90, 0, 0));
  StepSeconds(0.375f);
  EXPECT_FALSE(spin.IsActive());
  ExpectRotation(tr->localRotation(), Quat::Identity());
  // The shortest way from identity to 360 would not move at all.
  Tweens::Kill(tr);
  tr->set_localRotation(Quat::Identity());
  Tweens::DOLocalRotate(tr, {0, 90, 0}, 0.5f, RotateMode::Fast).SetEase(Ease::Linear);
  StepSeconds(0.25f);
  // In the plain mode the turn is 90 degrees, so half the time gives 45.
  ExpectRotation(tr->localRotation(), Quat::Euler(0, 45, 0));
  StepSeconds(0.25f);
  ExpectRotation(tr->localRotation(), Quat::Euler(0, 90, 0));
}

TEST_F(TweenTest, IncrementalRotationKeepsTurning) {
  GameObject* g = Make("Spinner");
  Transform* tr = g->transform();
  Tweens::DORotate(tr, {0, 0, -360}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
  StepSeconds(2.25f);
  // 2.25 turns of -360 degrees make -810, the same orientation as -90.
  ExpectRotation(tr->rotation(), Quat::Euler(0, 0, -90));
  // Quaternion tweens loop incrementally too.
  GameObject* h = Make("Q");
  Tweens::DOLocalRotateQuaternion(h->transform(), Quat::Euler(0, 90, 0), 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
  StepSeconds(1.5f);
  // One and a half loops of 90 degrees give 135.
  ExpectRotation(h->transform()->localRotation(), Quat::Euler(0, 135, 0));
  StepSeconds(2.0f);
  // 3.5 s is past the third loop, so the rotation rests at 3 * 90 = 270 degrees.
  ExpectRotation(h->transform()->localRotation(), Quat::Euler(0, 270, 0));
}

TEST_F(TweenTest, GenericTweensOfEveryValueType) {
  GameObject* owner = Make("Owner");
  Vec2 anchored{0, 0};
  Color color{1, 1, 1, 0};
  Vec3 v{};
  Tweens::To(owner, [&] { return anchored; }, [&](Vec2 x) { anchored = x; }, Vec2{10, -4}, 0.5f);
  Tweens::To(owner, [&] { return color; }, [&](Color c) { color = c; }, Color{1, 1, 1, 1}, 0.5f);
  // A relative end is added to the value read when the tween starts. The next line changes that
  // value to 1, 1, 1 after creation, so the end is 2, 3, 4 and not 1, 2, 3.
  Tween rel = Tweens::To(owner, [&] { return v; }, [&](Vec3 x) { v = x; }, Vec3{1, 2, 3}, 0.5f).SetRelative();
  v = {1, 1, 1};
  float value = -1.0f;
  // Has no getter: the start value is given outright, so the -1 above plays no part and half way
  // is 3.
  Tweens::Value(2.0f, 4.0f, 0.5f, [&](float x) { value = x; }).SetEase(Ease::Linear);
  StepSeconds(0.25f);
  EXPECT_NEAR(value, 3.0f, 1e-5f);
  StepSeconds(0.25f);
  EXPECT_TRUE(anchored == Vec2(10, -4));
  EXPECT_EQ(color, Color(1, 1, 1, 1));
  ExpectVec(v, {2, 3, 4});
  EXPECT_EQ(value, 4.0f);
  EXPECT_FALSE(rel.IsActive());
  // All tweens of the owner go with one kill.
  Tweens::To(owner, [&] { return color.a; }, [&](float a) { color.a = a; }, 0.0f, 1.0f);
  Tweens::To(owner, [&] { return anchored; }, [&](Vec2 x) { anchored = x; }, Vec2{}, 1.0f);
  // The three earlier tweens of this owner finished at 0.5 s and have left the pool, so just the
  // two new ones count.
  EXPECT_EQ(Tweens::Kill(owner), 2);
}

TEST_F(TweenTest, SafeModeTurnsAThrowingCallbackIntoALoggedError) {
  Box b;
  b.To(1.0f, 0.25f).OnUpdate([] { throw std::runtime_error("boom"); });
  Box other;
  other.To(1.0f, 0.25f);
  // The exception is caught inside the update; let through, it would leave the frame half done and
  // the other tween short of its end.
  EXPECT_NO_THROW(StepSeconds(0.25f));
  EXPECT_TRUE(log.ContainsSubstring("boom"));
  EXPECT_EQ(other.v, 1.0f);  // the rest of the pool went on
  // A throwing setter ends its own tween.
  Tween bad = Tween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter"); }, 1.0f, 1.0f);
  // One frame is enough: the first write throws, and the tween ends long before its 1 s is over.
  Step(1);
  EXPECT_FALSE(bad.IsActive());
  EXPECT_TRUE(log.ContainsSubstring("setter"));
}

TEST_F(TweenTest, EachWorldHasItsOwnPoolAndOldHandlesReadInactive) {
  Box b;
  Tween t = b.To(1.0f, 10.0f);
  EXPECT_TRUE(t.IsActive());
  // The old world goes before the next one is made, so the two never exist together. Its pool goes
  // with it, and the handle then reads as inactive.
  world.reset();
  world = std::make_unique<World>();
  scene = world->CreateScene("Next");
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);  // no crash, no effect
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  Box c;
  c.To(1.0f, 0.25f);
  StepSeconds(0.25f);  // the new world's hook drives its own pool
  EXPECT_EQ(c.v, 1.0f);
}

TEST_F(TweenTest, InitAppliesOptionsAndCapacity) {
  // The settings outlast the world, so they are saved here and put back at the end. Without that,
  // later tests would start with the large pool.
  TweenSettings before = Tweens::Settings();
  Tweens::Init(false, true, TweenLog::ErrorsOnly);
  Tweens::SetCapacity(4096, 512);
  EXPECT_EQ(Tweens::Settings().tweenCapacity, 4096);
  EXPECT_EQ(Tweens::Settings().logBehaviour, TweenLog::ErrorsOnly);
  // Tweens and sequences share one pool, so it has to hold 4096 + 512 = 4608 entries.
  EXPECT_GE(Tweens::Manager().PoolSize(), 4096u + 512u);
  // A later world starts from the same settings.
  world.reset();
  world = std::make_unique<World>();
  // This world is made without another Init, so the size can come from the kept settings alone.
  EXPECT_GE(Tweens::Manager().PoolSize(), 4096u + 512u);
  EXPECT_TRUE(Tweens::Manager().settings().safeMode);
  Tweens::Init(before);
}

TEST_F(TweenTest, ManualManagerWithoutAWorld) {
  // A manager built directly starts with nothing in it and needs no world.
  TweenManager m(TweenSettings{});
  EXPECT_EQ(m.PlayingCount(), 0);
  // The process pool serves when no world exists and moves only when updated by hand.
  world.reset();
  Box b;
  Tween t = b.To(1.0f, 0.5f).SetEase(Ease::Linear);
  // No world means no frame hook, so time passes just through these calls: 0.25 s of 0.5 s gives
  // 0.5.
  Tweens::Update(0.25f, 0.25f);
  EXPECT_NEAR(b.v, 0.5f, 1e-5f);
  Tweens::Update(0.25f, 0.25f);
  EXPECT_EQ(b.v, 1.0f);
  EXPECT_FALSE(t.IsActive());
  world = std::make_unique<World>();
}

TEST_F(TweenTest, StepCompleteRunsOncePerLoop) {
  Box b;
  int steps = 0, completes = 0;
  b.To(1.0f, 0.25f).SetLoops(3, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
  StepSeconds(2.0f);
  // Three loops of 0.25 s end at 0.75 s; the frames up to 2 s must add no further steps. The last
  // loop counts as a step and also fires the completion.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completes, 1);
  // An odd number of yoyo loops finishes on a way out, so the value rests at the end and not at
  // the start.
  EXPECT_EQ(b.v, 1.0f);
}

}  // namespace
}  // namespace hw::test
