// The windowed runner holds its frame rate on the platform's clock: a test platform
// with a clock of its own (advanced by sleeping, by busy waiting, by the frame's
// work and, with vsync, by a swap that waits for the next refresh) stands in for
// the real one, around a real off-screen window.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/windowed_runner.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/frame_limiter.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/temp_content.h"

namespace hw::app {
namespace {

struct FakeClock {
  double now = 50.0;
};

// A window that forwards to a real one; with a refresh rate set, its swap waits
// for the display's next refresh on the fake clock (vsync).
class PacedWindow : public Window {
 public:
  PacedWindow(std::unique_ptr<Window> inner, FakeClock& clock, int hz, bool vsync)
      : inner_(std::move(inner)), clock_(clock), hz_(hz), vsync_(vsync) {}
  int Width() const override { return inner_->Width(); }
  int Height() const override { return inner_->Height(); }
  int DrawableWidth() const override { return inner_->DrawableWidth(); }
  int DrawableHeight() const override { return inner_->DrawableHeight(); }
  void SwapBuffers() override {
    inner_->SwapBuffers();
    if (vsync_ && hz_ > 0) clock_.now = (std::floor(clock_.now * hz_ + 1e-9) + 1.0) / hz_;
  }
  void MakeCurrent() override { inner_->MakeCurrent(); }
  bool SetVsync(bool) override { return true; }
  int RefreshRate() const override { return hz_; }
  const char* VideoDriver() const override { return inner_->VideoDriver(); }

 private:
  std::unique_ptr<Window> inner_;
  FakeClock& clock_;
  int hz_;
  bool vsync_;
};

class PacedPlatform : public Platform {
 public:
  PacedPlatform(FakeClock& clock, int hz, bool vsync) : real_(CreateDefault()), clock_(clock), hz_(hz), vsync_(vsync) {}
  std::unique_ptr<Window> OpenWindow(const WindowSettings& s, std::string* error) override {
    auto inner = real_->OpenWindow(s, error);
    if (!inner) return nullptr;
    return std::make_unique<PacedWindow>(std::move(inner), clock_, hz_, vsync_);
  }
  std::unique_ptr<EventPump> OpenEventPump(InputState& input) override { return real_->OpenEventPump(input); }
  // Reading the clock takes a little time, so a busy wait ends.
  double Now() override { return clock_.now += 20e-6; }
  // Sleeps run a little long, as they do.
  void Sleep(double seconds) override { clock_.now += seconds + 0.0007; }
  void SetDefaultCursor() override {}
  bool OpenUrl(const std::string&) override { return false; }
  bool HasCurrentGlContext() override { return real_->HasCurrentGlContext(); }

 private:
  std::unique_ptr<Platform> real_;
  FakeClock& clock_;
  int hz_;
  bool vsync_;
};

struct Case {
  const char* what;
  int refreshHz;        // the display's rate (0: unknown)
  bool vsync;
  int sceneTarget;      // as the scene sets it (the craft: 60; a menu: none)
  int setting;          // the stored frame-rate choice; -2: no key
  double workSeconds;   // what each frame costs
  double expectFps;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class FramePacingTest : public ::testing::TestWithParam<Case> {
 protected:
  FramePacingTest() {
    content.Write("scenes/build.json", R"({"scenes":["Tiny"]})");
    content.Write("scenes/Tiny.json", R"({"objects":[{"name":"Root"}]})");
    SceneManager::LoadBuildList();
    Log::SetStderrEnabled(false);
  }
  ~FramePacingTest() override {
    Platform::Install(Platform::CreateDefault());
    Log::SetStderrEnabled(true);
  }
  test::TempContent content;
};

TEST_P(FramePacingTest, HoldsTheTargetOnThePlatformClock) {
  const Case c = GetParam();
  FakeClock clock;
  Platform::Install(std::make_unique<PacedPlatform>(clock, c.refreshHz, c.vsync));
  Options o;
  o.scene = "Tiny";
  o.prefsPath = content.Path("prefs.sqlite");
  o.width = 64;
  o.height = 64;
  if (c.setting != -2) o.prefs.push_back(Options::Pref{"FrameRate", true, c.setting, 0.0f});
  WindowedRunner runner;
  std::string error;
  ASSERT_TRUE(runner.Open(o, /*hidden=*/true, &error)) << error;
  std::vector<double> starts;
  runner.world()->AddHook(FrameStage::Input, [&] {
    starts.push_back(clock.now);
    Time::setTargetFrameRate(c.sceneTarget);  // as the craft does at its start
  });
  runner.world()->AddHook(FrameStage::Render, [&] { clock.now += c.workSeconds; });
  for (int i = 0; i < 130; ++i) ASSERT_TRUE(runner.RunOneFrame());
  runner.Close();
  // After the first frames (the target is set in the first), over two seconds' worth.
  const size_t first = 10;
  const double fps = static_cast<double>(starts.size() - 1 - first) / (starts.back() - starts[first]);
  EXPECT_NEAR(fps, c.expectFps, c.expectFps * 0.02) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacingTest,
    ::testing::Values(Case{"no vsync, the craft's 60", 60, false, 60, -2, 0.002, 60.0},
                      Case{"vsync at 60 Hz, the craft's 60", 60, true, 60, -2, 0.004, 60.0},
                      Case{"vsync at 144 Hz, the craft's 60", 144, true, 60, -2, 0.002, 60.0},
                      Case{"vsync at 144 Hz, setting 120 wins over the craft's 60", 144, true, 60, 120, 0.002, 120.0},
                      Case{"no vsync, a menu with setting 120", 0, false, -1, 120, 0.001, 120.0},
                      Case{"no vsync, the display's rate of 144", 144, false, 60, 0, 0.002, 144.0},
                      Case{"vsync at 60 Hz, a menu without a target", 60, true, -1, -2, 0.001, 60.0},
                      Case{"a choice the setting does not offer: the craft's 60", 0, false, 60, 45, 0.002, 60.0}),
    [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

// A browser calls the frame at the display's rate; at twice the target every
// other call runs a frame.
TEST_F(FramePacingTest, AHostPacedLoopSkipsCallsFasterThanTheTarget) {
  FakeClock clock;
  Platform::Install(std::make_unique<PacedPlatform>(clock, 120, false));
  Options o;
  o.scene = "Tiny";
  o.prefsPath = content.Path("prefs.sqlite");
  o.width = 64;
  o.height = 64;
  WindowedRunner runner;
  runner.SetHostPaced(true);
  std::string error;
  ASSERT_TRUE(runner.Open(o, /*hidden=*/true, &error)) << error;
  Time::setTargetFrameRate(60);
  int frames = 0;
  std::vector<float> dts;
  runner.world()->AddHook(FrameStage::Input, [&] {
    ++frames;
    dts.push_back(Time::unscaledDeltaTime());
  });
  for (int call = 0; call < 240; ++call) {
    clock.now = 100.0 + call / 120.0;  // the host's calls, 120 a second
    ASSERT_TRUE(runner.RunOneFrame());
  }
  runner.Close();
  EXPECT_NEAR(frames, 120, 2);
  // A frame's time spans the skipped call too.
  EXPECT_NEAR(dts.back(), 1.0 / 60.0, 1e-3);
}

}  // namespace
}  // namespace hw::app
