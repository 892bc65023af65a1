#include <gtest/gtest.h>

#include "engine/platform/frame_limiter.h"
#include "engine/platform/window.h"

namespace hw {
namespace {

TEST(FrameLimiterTest, WaitsForTheNextSlotAndDoesNotRaceAfterALateFrame) {
  FrameLimiter lim(50);  // 20 ms slots
  EXPECT_DOUBLE_EQ(lim.DelayBefore(0.0), 0.0);  // first frame starts at once
  lim.MarkFrameStart(0.0);
  EXPECT_NEAR(lim.DelayBefore(0.005), 0.015, 1e-9);
  EXPECT_DOUBLE_EQ(lim.DelayBefore(0.020), 0.0);
  lim.MarkFrameStart(0.021);  // slightly late: the schedule keeps its rhythm
  EXPECT_NEAR(lim.DelayBefore(0.030), 0.010, 1e-9);
  lim.MarkFrameStart(0.040);
  lim.MarkFrameStart(0.500);  // far behind: a new schedule, no burst of catch-up frames
  EXPECT_NEAR(lim.DelayBefore(0.501), 0.019, 1e-9);
}

TEST(FrameLimiterTest, NoTargetMeansNoWaiting) {
  for (int target : {0, -1}) {
    FrameLimiter lim(target);
    lim.MarkFrameStart(1.0);
    EXPECT_DOUBLE_EQ(lim.DelayBefore(1.0), 0.0);
  }
}

TEST(FrameLimiterTest, TheSameTargetAgainKeepsTheSchedule) {
  FrameLimiter lim(50);
  lim.MarkFrameStart(1.0);
  lim.SetTarget(50);  // a loop passing the scene's target every frame
  EXPECT_NEAR(lim.DelayBefore(1.005), 0.015, 1e-9);
  lim.SetTarget(100);  // a new target starts a new schedule
  EXPECT_DOUBLE_EQ(lim.DelayBefore(1.005), 0.0);
  lim.MarkFrameStart(1.005);
  EXPECT_NEAR(lim.DelayBefore(1.010), 0.005, 1e-9);
  for (int none : {0, -1, -5}) {
    lim.SetTarget(none);
    EXPECT_EQ(lim.Target(), -1);
    lim.MarkFrameStart(2.0);
    EXPECT_DOUBLE_EQ(lim.DelayBefore(2.0), 0.0);
  }
}

TEST(FrameLimiterTest, TakeSlotRunsEveryOtherCallOfAHostAtTwiceTheTarget) {
  FrameLimiter lim(60);
  int ran = 0;
  for (int call = 0; call < 120; ++call) ran += lim.TakeSlot(10.0 + call / 120.0) ? 1 : 0;
  EXPECT_NEAR(ran, 60, 1);
  FrameLimiter same(60);  // a host at the target's rate, a little jittery: every call runs
  ran = 0;
  for (int call = 0; call < 60; ++call) ran += same.TakeSlot(10.0 + call / 60.0 + (call % 2 ? 0.002 : -0.002)) ? 1 : 0;
  EXPECT_EQ(ran, 60);
}

TEST(ChooseFrameRateTest, ThePlayersSettingWinsOverTheScenesTarget) {
  struct Case {
    int scene, setting, displayHz, expect;
  };
  for (Case c : {Case{60, kFrameRateUnset, 144, 60}, Case{-1, kFrameRateUnset, 60, -1}, Case{60, 120, 60, 120},
                 Case{-1, 120, 0, 120}, Case{60, kFrameRateDisplay, 144, 144}, Case{-1, kFrameRateDisplay, 0, -1},
                 Case{60, kFrameRateDisplay, 0, 60}, Case{60, 7, 60, 60}, Case{0, kFrameRateUnset, 60, -1}}) {
    EXPECT_EQ(ChooseFrameRate(c.scene, c.setting, c.displayHz), c.expect)
        << c.scene << " " << c.setting << " " << c.displayHz;
  }
}

TEST(ShaderVersionPatch, DesktopGetsCoreProfileAndEsIsUntouched) {
  const std::string src = "#version 300 es\nprecision highp float;\nvoid main() {}\n";
  EXPECT_EQ(PatchShaderVersion(src, false), src);
  EXPECT_EQ(PatchShaderVersion(src, true), "#version 330 core\nprecision highp float;\nvoid main() {}\n");
  EXPECT_EQ(PatchShaderVersion("void main() {}", true), "void main() {}");
}

}  // namespace
}  // namespace hw
