/*
 * Checks a table of addresses against the openable rule, then checks that opening applies a
 * refusal before the installed opener is called. A recording opener shows what got through, and a
 * log capture shows what was written about the rest.
 */
#include "engine/net/url_opener.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace hw {
namespace {

struct UrlCase {
  const char* url;
  bool openable;
};

TEST(UrlOpener, OnlyPlainHttpAndHttpsAddressesAreOpenable) {
  const UrlCase cases[] = {
      {"https://example.org/", true},
      {"http://example.org/page?utm_source=x&utm_medium=y", true},
      {"HTTPS://Example.org", true},
      {"https://example.org/a%20b", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"data:text/html,<b>x</b>", false},
      {"ftp://example.org/", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.org/a b", false},
      {"https://example.org/\nSet-Cookie", false},
      {"https://example.org/\x7f", false},
      {" https://example.org/", false},
      {"httpsx://example.org/", false},
      {"", false},
      // A login in the address.
      {"https://user:pw@host.example/", false},
      {"https://user@host.example", false},
      {"http://ok.example@evil.example/path", false},
      {"https://host.example/?mail=a@b.example", true},
      {"https://host.example/people/@someone", true},
      {"https://host.example#@frag", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
  // This makes 2,120 characters, none of them refused in itself, so length alone decides.
  EXPECT_FALSE(IsOpenableUrl("https://example.org/" + std::string(2100, 'a')));
}

TEST(UrlOpener, RefusedAddressesNeverReachTheOpenerAndAreLoggedOnce) {
  auto recorder = std::make_unique<RecordingUrlOpener>();
  // SetUrlOpener takes ownership, so this raw pointer is how the test still reads the record; it
  // must not be used once the opener is replaced at the end.
  RecordingUrlOpener* seen = recorder.get();
  SetUrlOpener(std::move(recorder));
  LogCapture log;
  EXPECT_FALSE(OpenUrl("javascript:alert(1)"));
  EXPECT_FALSE(OpenUrl("https://ok.example/\r\nforged line"));
  EXPECT_TRUE(OpenUrl("https://ok.example/page"));
  ASSERT_EQ(seen->opened.size(), 1u);
  EXPECT_EQ(seen->opened[0], "https://ok.example/page");
  int refusals = 0;
  for (const auto& line : log.Lines()) {
    if (line.text.find("[Url] Refused") != std::string::npos) {
      ++refusals;
      EXPECT_EQ(line.text.find('\n'), std::string::npos) << "control characters reach the log";
    }
  }
  EXPECT_EQ(refusals, 2);
  SetUrlOpener(nullptr);
}

}  // namespace
}  // namespace hw
