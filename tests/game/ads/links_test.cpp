/*
 * Checks which addresses the portal buttons open and how an operating system description is sorted
 * into mobile or desktop. A recording opener replaces the real one, so a press ends as an entry in
 * a list instead of a browser page. The opener and the description override are set through free
 * functions and outlive a test's world, so the fixture puts both back.
 */
#include <gtest/gtest.h>

#include "engine/net/os_description.h"
#include "engine/net/url_opener.h"
#include "game/ads/link.h"
#include "game/ads/platform_detector.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

class LinksTest : public test::WorldTest {
 protected:
  LinksTest() {
    auto rec = std::make_unique<RecordingUrlOpener>();
    opened = rec.get();
    SetUrlOpener(std::move(rec));
  }
  ~LinksTest() override {
    SetUrlOpener(nullptr);
    OverrideOperatingSystemDescription("");
  }
  // Not owned: the opener belongs to SetUrlOpener's side, and the pointer is good only until the
  // destructor replaces it.
  RecordingUrlOpener* opened = nullptr;
};

TEST_F(LinksTest, PortalPagesOpenWithTheReferralQuery) {
  auto* link = Make("Links")->AddComponent<Link>();
  link->homePageUrl = "https://portal.example/";
  link->game1PageUrl = "https://portal.example/one";
  link->game2PageUrl = "https://portal.example/two";
  Step();
  EXPECT_EQ(Link::intance, link);
  link->QRXButton();
  link->Game1SP();
  link->Game2ST();
  // OpenAds and CloseAds must open nothing: five calls leave three addresses.
  link->OpenAds();
  link->CloseAds();
  const std::string q = "?utm_source=Rode5Zavu&utm_medium=Vornix_QRX";
  EXPECT_EQ(opened->opened, (std::vector<std::string>{"https://portal.example/" + q, "https://portal.example/one" + q,
                                                      "https://portal.example/two" + q}));
}

TEST_F(LinksTest, UnsetOrUnsafePagesAreNotOpened) {
  auto* link = Make("Links")->AddComponent<Link>();
  // The home page stays unset and gives the missing-address warning, while this one is set but
  // refused for its scheme, so the two presses cover separate paths.
  link->game1PageUrl = "javascript:alert(1)//";
  link->QRXButton();
  link->Game1SP();
  EXPECT_TRUE(opened->opened.empty());
  EXPECT_TRUE(log.ContainsSubstring("[Link] No portal address"));
  EXPECT_TRUE(log.ContainsSubstring("[Url] Refused"));

  auto* button = Make("Button")->AddComponent<ButtonURL>();
  button->OpenURL("file:///etc/passwd");
  button->OpenURL("https://ok.example/page");
  EXPECT_EQ(opened->opened, std::vector<std::string>{"https://ok.example/page"});
}

TEST_F(LinksTest, TheMobileTestUsesTheTokensCaseSensitively) {
  struct Case {
    const char* description;
    bool mobile;
  };
  // A token decides, not the platform: Edge on Windows counts as mobile, while plain Linux does
  // not.
  const Case cases[] = {
      {"Mozilla/5.0 (Linux; Android 14; Pixel 8)", true},
      {"mozilla/5.0 (linux; android 14)", false},
      {"Mozilla/5.0 (Windows NT 10.0) Edge/18.1", true},
      {"Mozilla/5.0 (iPad; CPU OS 17_0)", true},
      {"Opera/9.80 (J2ME/MIDP; Opera Mini/9.80)", true},
      {"Mozilla/5.0 (X11; Linux x86_64) Firefox/130.0", false},
      {"Linux 6.1.0 #1 SMP x86_64", false},
      {"PHX/1.0", true},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(QV::PlatformDetector::DescribesMobile(c.description), c.mobile) << c.description;
  // Pins the count and both ends of the list, so adding a token means updating this test.
  EXPECT_EQ(QV::PlatformDetector::kMobileTokens.size(), 21u);
  EXPECT_EQ(QV::PlatformDetector::kMobileTokens.front(), "Android");
  EXPECT_EQ(QV::PlatformDetector::kMobileTokens.back(), "FxiOS");
}

TEST_F(LinksTest, TheDetectorDecidesWhenCreatedAndSaysSo) {
  OverrideOperatingSystemDescription("Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)");
  // No Step follows, so the decision falls inside AddComponent and the description must be set
  // before it. The result is static: the second detector overwrites the first one's true with
  // false.
  Make("Detector")->AddComponent<QV::PlatformDetector>();
  EXPECT_TRUE(QV::PlatformDetector::isMobile);
  EXPECT_TRUE(log.Contains("Played on mobile browser."));
  OverrideOperatingSystemDescription("Linux 6.1.0 x86_64");
  Make("Detector2")->AddComponent<QV::PlatformDetector>();
  EXPECT_FALSE(QV::PlatformDetector::isMobile);
  EXPECT_TRUE(log.Contains("It is played in a computer browser."));
}

}  // namespace
}  // namespace hw
