/*
 * Runs the libcurl HTTP client against a small local server and checks what a finished request
 * reports: body and code on success, an error text and an empty body on failure. The fixture
 * installs the client and owns the server; a typical test registers an answer, constructs a
 * request, polls until it is done and reads its result. The client is one global slot, so the
 * offline test can clear it and see requests fail at once. Emscripten builds get a single skipped
 * test instead.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/time.h"
#include "tests/support/local_http_server.h"

#if defined(__EMSCRIPTEN__)
namespace hw {
TEST(HttpClientTest, NeedsCurlAndSockets) {
  GTEST_SKIP() << "these need libcurl and the socket test server (desktop only); the page's fetch() client is tested by test_net_fetch";
}
}  // namespace hw
#else
namespace hw {
namespace {

using Answer = test::LocalHttpServer::Answer;
using test::Reply;

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() { SetHttpClient(MakeCurlHttpClient()); }
  ~HttpClientTest() override {
    SetHttpClient(nullptr);  // closes the client's side of any transfer still open
    server.Stop();
  }

  // Polls as frames would, sleeping a little between them, until the request ends.
  static void Wait(const HttpRequest& r, int maxMs = 5000) {
    // The deadline only ends the loop and reports nothing, so a request that hangs past maxMs
    // shows up in the caller's checks of its result.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!r.Done() && std::chrono::steady_clock::now() < until) {
      Http().Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  test::LocalHttpServer server;
};

TEST_F(HttpClientTest, GetsTheBody) {
  server.Set("/promo.php", Reply(200, R"({"id":3})"));
  HttpRequest r(server.Url("/promo.php?id=3"), {});
  Wait(r);
  ASSERT_EQ(r.Result().status, HttpStatus::Succeeded) << r.Result().error;
  EXPECT_EQ(r.Result().BodyText(), R"({"id":3})");
  EXPECT_EQ(r.Result().httpCode, 200);
  EXPECT_EQ(server.Requests().back(), "/promo.php?id=3");
}

TEST_F(HttpClientTest, FailuresSayWhy) {
  server.Set("/error", Reply(500, "oops"));
  server.Set("/big", Reply(200, std::string(10 * 1024 * 1024, 'x')));
  server.Set("/slow", Reply(200, "late", "text/plain", 3000));
  server.Set("/loop", Reply(302, "", "text/plain", 0, "/loop"));
  struct Case {
    std::string path;
    HttpLimits limits;
    std::string error;
  };
  HttpLimits fast;
  fast.totalTimeoutMs = 300;
  // /missing is never registered, which gives the 404. /big holds 10,485,760 bytes, over the
  // default size limit, and /loop redirects to itself. An empty error leaves the wording open, but
  // the loop below still demands some text.
  const Case cases[] = {
      {"/error", {}, "HTTP 500"},
      {"/missing", {}, "HTTP 404"},
      {"/big", {}, "response too large"},
      {"/slow", fast, ""},
      {"/loop", {}, ""},
  };
  for (const auto& c : cases) {
    HttpRequest r(server.Url(c.path), c.limits);
    Wait(r);
    const HttpResult& res = r.Result();
    EXPECT_EQ(res.status, HttpStatus::Failed) << c.path;
    if (!c.error.empty()) {
      EXPECT_EQ(res.error, c.error) << c.path;
    }
    EXPECT_FALSE(res.error.empty()) << c.path;
    EXPECT_TRUE(res.body.empty()) << c.path;
  }
}

TEST_F(HttpClientTest, OtherSchemesAreNeverFetched) {
  HttpRequest r("file:///etc/hostname", {});
  Wait(r);
  EXPECT_EQ(r.Result().status, HttpStatus::Failed);
}

TEST_F(HttpClientTest, PollNeverWaitsForAnAnswer) {
  server.Set("/slow", Reply(200, "late", "text/plain", 400));
  HttpRequest r(server.Url("/slow"), {});
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) Http().Poll();
  // If a poll waited for the answer, this time would approach the 400 ms delay; twenty polls
  // together must take less than half of it, with the request still pending.
  const auto spent = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(r.Done());
  EXPECT_LT(spent, std::chrono::milliseconds(200));
  Wait(r);
  EXPECT_EQ(r.Result().BodyText(), "late");
}

TEST_F(HttpClientTest, DroppingAPendingRequestCancelsIt) {
  server.Set("/slow", Reply(200, "late", "text/plain", 300));
  { HttpRequest r(server.Url("/slow"), {}); }
  // The first request was destroyed unfinished at its closing brace; this one to the same path
  // must still succeed, so cancelling has to leave the client usable.
  HttpRequest next(server.Url("/slow"), {});
  Wait(next);
  EXPECT_EQ(next.Result().status, HttpStatus::Succeeded);
}

TEST(HttpClientOffline, EveryRequestFailsAtOnce) {
  SetHttpClient(nullptr);
  HttpRequest r("https://example.org/", {});
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(r.Result().status, HttpStatus::Failed);
  EXPECT_EQ(r.Result().error, "network disabled");
  HttpRequest empty;
  EXPECT_TRUE(empty.Done());
  EXPECT_EQ(empty.Result().status, HttpStatus::Failed);
}

}  // namespace
}  // namespace hw
#endif
