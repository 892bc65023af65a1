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

TEST(ShaderVersionPatch, DesktopGetsCoreProfileAndEsIsUntouched) {
  const std::string src = "#version 300 es\nprecision highp float;\nvoid main() {}\n";
  EXPECT_EQ(PatchShaderVersion(src, false), src);
  EXPECT_EQ(PatchShaderVersion(src, true), "#version 330 core\nprecision highp float;\nvoid main() {}\n");
  EXPECT_EQ(PatchShaderVersion("void main() {}", true), "void main() {}");
}

}  // namespace
}  // namespace hw
