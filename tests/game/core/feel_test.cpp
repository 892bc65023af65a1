// The cues a player feels go through the platform and leave a line in the log, so
// a headless run (which has nothing to shake) shows what was felt.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "game/core/feel.h"

namespace hw {
namespace {

// Stands in for the real platform without a window, event pump or graphics context. Its clock
// stands still, and rumble is the one call it records.
class RecordingPlatform : public Platform {
 public:
  struct Call {
    float strength, seconds;
  };
  // Must be set before the first Rumble, which uses it unchecked. The list belongs to the fixture,
  // because Install takes the platform itself away.
  std::vector<Call>* calls = nullptr;
  std::unique_ptr<Window> OpenWindow(const WindowSettings&, std::string*) override { return nullptr; }
  std::unique_ptr<EventPump> OpenEventPump(InputState&) override { return nullptr; }
  double Now() override { return 0.0; }
  void Sleep(double) override {}
  void SetDefaultCursor() override {}
  bool OpenUrl(const std::string&) override { return false; }
  bool HasCurrentGlContext() override { return false; }
  void Rumble(float strength, float seconds) override { calls->push_back({strength, seconds}); }
};

class Feel : public ::testing::Test {
 protected:
  Feel() {
    auto p = std::make_unique<RecordingPlatform>();
    p->calls = &calls;
    Platform::Install(std::move(p));
    Time::Reset();
  }
  // The default platform replaces the recording one while the list it points to still exists. The
  // time reset ends a hold that a test left running.
  ~Feel() override {
    Platform::Install(Platform::CreateDefault());
    Time::Reset();
  }
  std::vector<RecordingPlatform::Call> calls;
  LogCapture log;
};

TEST_F(Feel, RumbleGoesThroughThePlatformAndIsLogged) {
  // The strength and length reach the platform unchanged, while the log gives the length in
  // milliseconds, 0.3 seconds as 300.
  feel::Rumble(feel::kCrashRumbleStrength, feel::kCrashRumbleSeconds);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FLOAT_EQ(calls[0].strength, 0.8f);
  EXPECT_FLOAT_EQ(calls[0].seconds, 0.3f);
  EXPECT_TRUE(log.Contains("[Feel] rumble 0.8 for 300 ms"));
  // Nothing to feel: no call, no line.
  feel::Rumble(0.0f, 1.0f);
  feel::Rumble(1.0f, 0.0f);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(Feel, HitStopHoldsTheWorldWithoutTheTimeScale) {
  Time::setTimeScale(1.0f);
  feel::HitStop(feel::kCrashHitStopSeconds);
  EXPECT_TRUE(Time::worldTimeHeld());
  // The hold has its own countdown. It brings the effective scale to 0 while timeScale stays at 1,
  // so ending it needs no saved scale to restore.
  EXPECT_FLOAT_EQ(Time::worldHoldRemaining(), 0.06f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::effectiveTimeScale(), 0.0f);
  EXPECT_TRUE(log.Contains("[Feel] hit-stop 60 ms"));
}

}  // namespace
}  // namespace hw
