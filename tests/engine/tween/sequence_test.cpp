/*
 * Plays sequences through world frames and checks where the timeline stands after each step: the
 * values written, how often callbacks ran and whether the handles are still active. Each test
 * first builds its timeline, because a sequence takes no more children once it has started. The
 * later tests kill, complete or destroy parts of a running timeline and check what the rest of it
 * does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "tween_fixture.h"

namespace hw::test {
namespace {

// 0.05 has no exact binary form, unlike the fixture's 1/16 s, so values partway through a tween
// are compared with a tolerance.
constexpr float kDt = 0.05f;

struct Value {
  float v = 0.0f;
  // The getter and setter hold this object's address, so a Value must neither move nor die while
  // its tween can still run.
  Tween To(float end, float d, Ease e = Ease::Linear) {
    return Tween::To([this] { return v; }, [this](float x) { v = x; }, end, d).SetEase(e);
  }
};

// The ring pass pop: scale up and two incremental turns, then back down and upright.
TEST_F(TweenTest, JoinAndInsertReachTheEndAtTheRightTimeAndCompleteOnce) {
  GameObject* g = Make("Ring");
  Transform* tr = g->transform();
  const Vec3 s0{1, 1, 1};
  int completes = 0;
  Sequence s = Sequence::Create().SetId(g->GetInstanceID());
  // The append fills 0 to 0.4 s. The rotation joined to it also starts at 0 but lasts 2 * 0.4 =
  // 0.8 s because of its loops. The insert at 0.8 s ends at 0.8 + 0.4 = 1.2 s, which is the
  // duration checked below.
  s.Append(Tweens::DOScale(tr, s0 * 2.0f, 0.4f).SetEase(Ease::OutQuad))
      .Join(Tweens::DOLocalRotate(tr, {360, 0, 0}, 0.4f, RotateMode::FastBeyond360)
                .SetEase(Ease::OutExpo)
                .SetLoops(2, LoopType::Incremental))
      .Insert(0.8f, Tweens::DOScale(tr, s0, 0.4f).SetEase(Ease::InQuad))
      .Join(Tweens::DOLocalRotate(tr, {0, 0, 0}, 0.4f).SetEase(Ease::InOutQuad))
      .OnComplete([&] { ++completes; });
  EXPECT_NEAR(s.Duration(), 1.2f, 1e-6f);

  Step(8, kDt);  // 0.4 s
  ExpectVec(tr->localScale(), {2, 2, 2});
  Step(8, kDt);  // 0.8 s: the second part starts from the doubled scale
  ExpectVec(tr->localScale(), {2, 2, 2});
  // Two incremental turns of 360 degrees add up to 720, which is upright again.
  ExpectRotation(tr->localRotation(), Quat::Identity());
  Step(4, kDt);  // 1.0 s: half way down, in-quad
  // In-quad at one half is 0.25, so the scale is 2 - 0.25 = 1.75.
  float expect = 2.0f - 1.0f * EaseValue(Ease::InQuad, 0.5f);
  EXPECT_NEAR(tr->localScale().x, expect, 1e-3f);
  Step(3, kDt);  // 1.15 s: not yet
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(s.IsActive());
  Step(1, kDt);  // 1.2 s
  EXPECT_EQ(completes, 1);
  ExpectVec(tr->localScale(), s0);
  EXPECT_FALSE(s.IsActive());
  // More frames after the end must not fire the completion again.
  Step(10, kDt);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, LargeFramesStillPlayEveryChildInOrder) {
  Value a;
  std::vector<std::string> calls;
  Sequence s = Sequence::Create();
  s.Append(a.To(5.0f, 0.2f)).Append(a.To(1.0f, 0.2f)).AppendCallback([&] { calls.push_back("end"); });
  // Added after the "end" callback but placed at 0.1 s: firing goes by timeline position, not by
  // the order of the calls.
  s.InsertCallback(0.1f, [&] { calls.push_back("early"); });
  Step(1, 0.3f);  // both children in one frame: the later one wins
  // At 0.3 s the first child is over and has left 5, and the second is half way from there to 1: 5
  // - 4 * 0.5 = 3. This holds if the second child reads its start value after the first has
  // written its end.
  EXPECT_NEAR(a.v, 5.0f - 4.0f * 0.5f, 1e-4f);
  ASSERT_EQ(calls.size(), 1u);
  Step(1, 0.3f);
  EXPECT_EQ(a.v, 1.0f);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1], "end");
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KilledSequenceDoesNotCompleteAndTakesItsTweensAlong) {
  Value a;
  int completes = 0, childCompletes = 0, callbacks = 0;
  Tween child = a.To(1.0f, 1.0f).OnComplete([&] { ++childCompletes; });
  Sequence s = Sequence::Create().Append(child).AppendCallback([&] { ++callbacks; }).OnComplete([&] { ++completes; });
  // 0.25 s in, so the child is moving and both the callback and the completion are still ahead.
  Step(5, kDt);
  s.Kill();
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(child.IsActive());
  float frozen = a.v;
  Step(40, kDt);
  EXPECT_EQ(a.v, frozen);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(childCompletes, 0);
  EXPECT_EQ(callbacks, 0);
  // Killing by id works on sequences as well, and completing runs everything that was left.
  Value b;
  int done = 0;
  std::vector<int> order;
  Sequence t = Sequence::Create().SetId("panel");
  // No frame runs before the kill below, so the completion has to play the whole timeline at once:
  // the tween, the callback at 0.5 s, the interval, then the completion callback.
  t.Append(b.To(2.0f, 0.5f)).AppendCallback([&] { order.push_back(1); }).AppendInterval(0.5f).OnComplete([&] {
    order.push_back(2);
    ++done;
  });
  // The id sits on the sequence alone, and the count is 1: the nested tween is not counted
  // separately.
  EXPECT_EQ(Tweens::Kill("panel", true), 1);
  EXPECT_EQ(b.v, 2.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(TweenTest, SequenceOnUnscaledTimeRunsWhileFrozen) {
  Value a, b;
  bool done = false;
  Sequence s = Sequence::Create().SetUpdate(true);
  // Join on a sequence that is still empty places the tween at 0, so both run side by side.
  // Neither sets its own update mode; they follow the unscaled time of the sequence.
  s.Join(a.To(1.0f, 0.5f)).Join(b.To(1.0f, 0.25f)).OnComplete([&] { done = true; });
  Sequence scaled = Sequence::Create();
  Value c;
  scaled.Append(c.To(1.0f, 0.5f));
  Time::setTimeScale(0.0f);
  Step(5, kDt);
  // 0.25 s of real time is half of the 0.5 s tween, although the scaled clock stands still.
  EXPECT_NEAR(a.v, 0.5f, 1e-4f);
  EXPECT_EQ(b.v, 1.0f);  // joined at 0, shorter
  EXPECT_EQ(c.v, 0.0f);
  Step(5, kDt);
  EXPECT_TRUE(done);
  Time::setTimeScale(1.0f);
}

TEST_F(TweenTest, KillingATargetInsideASequenceStopsOnlyThatTween) {
  GameObject* g = Make("Item");
  Transform* tr = g->transform();
  Value other;
  int completes = 0;
  Sequence s = Sequence::Create();
  s.Append(Tweens::DOLocalMove(tr, {4, 0, 0}, 0.5f).SetEase(Ease::Linear)).Join(other.To(1.0f, 0.5f)).OnComplete([&] {
    ++completes;
  });
  Step(5, kDt);
  // The move has the transform as its target, so the kill finds it inside the sequence. The
  // sequence itself has no target and is not matched. At 0.25 s the position is held at x = 4 *
  // 0.5 = 2.
  EXPECT_EQ(Tweens::Kill(tr), 1);
  Vec3 held = tr->localPosition();
  Step(10, kDt);
  ExpectVec(tr->localPosition(), held);
  EXPECT_EQ(other.v, 1.0f);
  EXPECT_EQ(completes, 1);  // the sequence kept its timing
}

TEST_F(TweenTest, DestroyedTargetInsideASequenceIsSkippedQuietly) {
  GameObject* g = Make("Piece");
  Value v;
  bool done = false;
  Sequence s = Sequence::Create();
  s.Append(Tweens::DOScale(g->transform(), 0.0f, 0.5f)).Join(v.To(1.0f, 0.5f)).OnComplete([&] { done = true; });
  Step(2, kDt);
  // 0.1 s into both tweens: the scale loses its target, while the other one still has to reach its
  // end.
  world->Destroy(g);
  Step(10, kDt);
  EXPECT_TRUE(done);
  EXPECT_EQ(v.v, 1.0f);
  // A sequence whose own target goes ends without completing.
  GameObject* h = Make("Owner");
  Value w;
  bool ownDone = false;
  // Here the target belongs to the sequence and not to a child, so losing it ends the whole
  // timeline, including a child whose own value is still there.
  Sequence t = Sequence::Create().SetTarget(h);
  t.Append(w.To(1.0f, 0.5f)).OnComplete([&] { ownDone = true; });
  Step(2, kDt);
  world->Destroy(h);
  Step(10, kDt);
  EXPECT_FALSE(ownDone);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RestartLoopsRewindAndYoyoLoopsPlayBack) {
  Value a;
  int callbacks = 0, completes = 0;
  Sequence s = Sequence::Create();
  // One loop is 0.5 s with the callback at its end, so the callback fires once per loop and the
  // completion once after the second. The restart puts the value back to 0 before it climbs again.
  s.Append(a.To(1.0f, 0.5f)).AppendCallback([&] { ++callbacks; }).SetLoops(2, LoopType::Restart).OnComplete([&] {
    ++completes;
  });
  Step(15, kDt);  // 0.75 s: half way through the second loop
  EXPECT_NEAR(a.v, 0.5f, 1e-4f);
  EXPECT_EQ(callbacks, 1);
  Step(5, kDt);
  EXPECT_EQ(a.v, 1.0f);
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(completes, 1);

  Value b;
  Sequence y = Sequence::Create();
  // The timeline is 1 s long: the tween, then the interval. The second loop runs it backwards, so
  // from 1 to 1.5 s the value rests at 1, and from 1.5 to 2 s it falls to 0.
  y.Append(b.To(1.0f, 0.5f)).AppendInterval(0.5f).SetLoops(2, LoopType::Yoyo);
  Step(25, kDt);  // 1.25 s: the way back, a quarter into it (the interval first)
  EXPECT_EQ(b.v, 1.0f);
  Step(5, kDt);  // 1.5 s: back through the interval, starting down
  EXPECT_NEAR(b.v, 1.0f, 1e-5f);
  Step(5, kDt);  // 1.75 s
  EXPECT_NEAR(b.v, 0.5f, 1e-4f);
  Step(5, kDt);
  EXPECT_EQ(b.v, 0.0f);
  EXPECT_FALSE(y.IsActive());
}

TEST_F(TweenTest, NestedSequencesAndDelaysInsideTheTimeline) {
  Value a, b;
  Sequence inner = Sequence::Create();
  inner.Append(a.To(1.0f, 0.25f)).AppendInterval(0.25f);
  Sequence outer = Sequence::Create();
  outer.Append(inner).Append(b.To(1.0f, 0.5f).SetDelay(0.25f));
  // The inner sequence takes 0.25 + 0.25 = 0.5 s and the delayed tween 0.25 + 0.5 = 0.75 s, so the
  // second one begins to move at 0.75 s.
  EXPECT_NEAR(outer.Duration(), 1.25f, 1e-6f);
  Step(10, kDt);  // 0.5 s: inner done
  EXPECT_EQ(a.v, 1.0f);
  EXPECT_EQ(b.v, 0.0f);
  Step(10, kDt);  // 1.0 s: b is half way (its delay took 0.25 s)
  EXPECT_NEAR(b.v, 0.5f, 1e-4f);
  Step(5, kDt);
  EXPECT_EQ(b.v, 1.0f);
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, SequenceRefusesWhatItCannotTake) {
  Value a, b;
  Tween running = a.To(1.0f, 1.0f);
  // One frame is enough to make the tween a started one, which a sequence refuses; it then stays
  // outside with a logged message.
  Step(1, kDt);
  Sequence s = Sequence::Create();
  s.Append(running);  // already started
  EXPECT_TRUE(log.ContainsSubstring("fresh tween"));
  EXPECT_FALSE(running.IsNested());
  Tween endless = b.To(1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
  s.Append(endless);
  EXPECT_TRUE(endless.IsNested());
  EXPECT_NEAR(s.Duration(), 0.5f, 1e-6f);  // endless loops play once inside a sequence
  // This frame starts the sequence, and from then on its timeline is fixed: intervals and tweens
  // are both turned away.
  Step(1, kDt);
  log.Clear();
  s.AppendInterval(1.0f);
  EXPECT_TRUE(log.ContainsSubstring("cannot grow"));
  s.Append(Tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f));
  EXPECT_TRUE(log.ContainsSubstring("cannot take more"));
  // A plain kill of the nested tween only stops it.
  endless.Kill();
  EXPECT_TRUE(s.IsActive());
}

TEST_F(TweenTest, JoinedGroupWithInsertedItemsLikeAPanelShow) {
  Value scale, alpha;
  // Sized once at the start: the tweens keep the addresses of the items, and a vector that grew
  // would move them.
  std::vector<Value> items(3);
  bool clickable = false;
  Sequence s = Sequence::Create().SetUpdate(true);
  s.Join(scale.To(1.0f, 0.3f, Ease::OutBack)).Join(alpha.To(1.0f, 0.2f));
  // The items start at 0.18, 0.24 and 0.30 s and last 0.25 s each, so the last one ends at 0.55 s
  // and sets the duration.
  for (int i = 0; i < 3; ++i) s.Insert(0.3f * 0.6f + 0.06f * i, items[i].To(1.0f, 0.25f, Ease::OutBack));
  s.OnComplete([&] { clickable = true; });
  EXPECT_NEAR(s.Duration(), 0.18f + 0.12f + 0.25f, 1e-6f);
  Step(10, kDt);  // 0.5 s
  EXPECT_FALSE(clickable);
  EXPECT_EQ(scale.v, 1.0f);
  EXPECT_NE(items[2].v, 1.0f);  // the last item is still moving (out-back overshoots)
  Step(1, kDt);
  EXPECT_TRUE(clickable);
  for (const Value& v : items) EXPECT_EQ(v.v, 1.0f);
}

TEST_F(TweenTest, ACallbackThatKillsItsOwnSequenceStopsItBeforeTheEnd) {
  Value a;
  int completes = 0, later = 0;
  Sequence s = Sequence::Create();
  // The lambda captures the handle by reference and kills the sequence at 0.25 s. The next
  // callback sits at the same moment and must still not run, nor may the tween back to 0 begin.
  s.Append(a.To(1.0f, 0.25f)).AppendCallback([&] { s.Kill(); }).AppendCallback([&] { ++later; }).Append(a.To(0.0f, 0.25f));
  s.OnComplete([&] { ++completes; });
  Step(20, kDt);
  EXPECT_EQ(a.v, 1.0f);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, CompletingATargetInsideASequenceJumpsThatTweenToItsEnd) {
  GameObject* g = Make("Item");
  Transform* tr = g->transform();
  Value other;
  Sequence s = Sequence::Create();
  s.Append(other.To(1.0f, 0.5f)).Append(Tweens::DOLocalMove(tr, {0, 3, 0}, 0.5f));
  // The move would start at 0.5 s and no frame has run yet, but a nested tween counts as active
  // for its target from the time it is added.
  EXPECT_TRUE(Tweens::IsTweening(tr));
  EXPECT_EQ(Tweens::Kill(tr, true), 1);
  ExpectVec(tr->localPosition(), {0, 3, 0});
  EXPECT_FALSE(Tweens::IsTweening(tr));
  // Moved away by hand, so that a later write by the sequence would show in the check below.
  tr->set_localPosition({0, 0, 0});
  Step(20, kDt);
  ExpectVec(tr->localPosition(), {0, 0, 0});  // muted: the sequence no longer moves it
  EXPECT_FALSE(s.IsActive());
}

}  // namespace
}  // namespace hw::test
