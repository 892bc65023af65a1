#include <gtest/gtest.h>

#include "engine/platform/frame_limiter.h"
#include "engine/platform/platform.h"

namespace hw {
namespace {

TEST(OpenableUrl, OnlyPlainWebAddressesAreHandedToTheBrowser) {
  struct Case {
    const char* url;
    bool ok;
  };
  for (Case c : {Case{"https://example.org/games?utm_source=x", true}, Case{"http://example.org", true},
                 Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"", false},
                 Case{"https://example.org/a b", false}, Case{"https://example.org/\n--flag", false},
                 Case{"HTTPS://EXAMPLE.ORG", true}, Case{"https:///no-host", false}, Case{"ftp://example.org", false}}) {
    EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
  }
}

// A second implementation needs no edits elsewhere: the engine only talks to the interface.
class FakePlatform : public Platform {
 public:
  double now = 100.0;
  double slept = 0.0;
  std::unique_ptr<Window> OpenWindow(const WindowSettings&, std::string* error) override {
    if (error) *error = "no windows here";
    return nullptr;
  }
  std::unique_ptr<EventPump> OpenEventPump(InputState&) override { return nullptr; }
  double Now() override { return now; }
  void Sleep(double seconds) override {
    slept += seconds;
    // The extra millisecond plays a sleep that overshoots: asking for 0.099 s moves the clock by
    // 0.1 s, from 100.0 to the slot at 100.1.
    now += seconds + 0.001;
  }
  void SetDefaultCursor() override {}
  bool OpenUrl(const std::string&) override { return false; }
  bool HasCurrentGlContext() override { return false; }
};

// A phone-like platform: a touch screen and a notch.
class PhonePlatform : public FakePlatform {
 public:
  SafeAreaInsets insets{0, 47, 0, 34};
  bool TouchCapable() override { return true; }
  SafeAreaInsets SafeArea() override { return insets; }
};

TEST(DeviceReport, ComesFromTheInstalledPlatformUnlessOverridden) {
  // A platform that cannot tell: no touch screen, no insets.
  Platform::Install(std::make_unique<FakePlatform>());
  EXPECT_EQ(CurrentDevice(), DeviceReport{});
  auto phone = std::make_unique<PhonePlatform>();
  PhonePlatform* p = phone.get();
  Platform::Install(std::move(phone));
  EXPECT_EQ(CurrentDevice(), (DeviceReport{true, {0, 47, 0, 34}}));
  p->insets = {47, 0, 34, 21};  // turned on its side: read again, not remembered
  EXPECT_EQ(CurrentDevice().safeArea, (SafeAreaInsets{47, 0, 34, 21}));
  // An override wins over the platform until it is taken back.
  OverrideDevice(DeviceReport{false, {1, 2, 3, 4}});
  EXPECT_EQ(CurrentDevice(), (DeviceReport{false, {1, 2, 3, 4}}));
  OverrideDevice(std::nullopt);
  EXPECT_TRUE(CurrentDevice().touch);
  Platform::Install(Platform::CreateDefault());
}

#if !defined(__EMSCRIPTEN__)
TEST(DeviceReport, DesktopWithoutAWindowSystemReportsNoTouchScreenAndNoInsets) {
  // Before SDL's video is up there is nothing to ask; a desktop window has no safe area.
  EXPECT_EQ(Platform::Get().SafeArea(), SafeAreaInsets{});
  EXPECT_FALSE(Platform::Get().TouchCapable());
}
#endif

TEST(PlatformInterface, WindowsAndTheFrameClockComeFromTheInstalledPlatform) {
  auto fake = std::make_unique<FakePlatform>();
  FakePlatform* f = fake.get();
  Platform::Install(std::move(fake));
  std::string why;
  EXPECT_EQ(Window::Create(WindowSettings{}, &why), nullptr);
  EXPECT_EQ(why, "no windows here");
  FrameLimiter limiter(10);
  limiter.Wait();  // the first frame starts at once
  EXPECT_EQ(f->slept, 0.0);
  limiter.Wait();  // the next slot is 0.1 s later on the platform's clock
  EXPECT_NEAR(f->slept, 0.099, 1e-6);
  // Later tests in this process would otherwise get null windows from the fake.
  Platform::Install(Platform::CreateDefault());
}

}  // namespace
}  // namespace hw
