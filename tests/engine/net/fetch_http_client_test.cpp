// The page's HTTP client against the test server's /net/ routes
// (tools/web/net-routes.mjs): answers, size caps, both timeouts, HTTP errors,
// addresses that are never fetched, cross-origin answers and cancellation.
// Requests that wait on the network run as frame tasks; the tests check them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/fetch_http_client.h"
#include "engine/net/http_client.h"
#include "tests/support/frame_tasks.h"

namespace hw {
namespace {

std::string Here(const std::string& path) { return test::ServerUrl(path); }
std::string Elsewhere(const std::string& path) { return test::OtherServerUrl(path); }

HttpLimits Limits(std::size_t maxBytes, long connectMs, long totalMs) {
  HttpLimits l;
  l.maxBytes = maxBytes;
  l.connectTimeoutMs = connectMs;
  l.totalTimeoutMs = totalMs;
  return l;
}

constexpr std::size_t kRecord = 64 * 1024;
constexpr std::size_t kPicture = 4 * 1024 * 1024;
const std::string kNetworkError = "network error";

struct Case {
  const char* name;
  std::string url;
  HttpLimits limits;
  HttpStatus status;
  long httpCode;
  std::string error;  // failures: the message, or its start
  std::string body;   // successes: the body, or "" with bodySize
  std::size_t bodySize = 0;
};

std::vector<Case> Cases() {
  const HttpLimits normal;
  return {
      {"a record", Here("/net/ok"), normal, HttpStatus::Succeeded, 200, "", R"({"id":3})"},
      {"the query as written", Here("/net/echo?id=5&x=a%20b"), normal, HttpStatus::Succeeded, 200, "",
       "/net/echo?id=5&x=a%20b"},
      {"an empty body", Here("/net/bytes?n=0"), normal, HttpStatus::Succeeded, 200, "", ""},
      {"exactly the record cap", Here("/net/bytes?n=65536"), normal, HttpStatus::Succeeded, 200, "", "", kRecord},
      {"one byte past the cap, declared", Here("/net/bytes?n=65537"), normal, HttpStatus::Failed, 200,
       "response too large", ""},
      {"past the cap, streamed", Here("/net/bytes?n=10485760&chunked=1"), normal, HttpStatus::Failed, 200,
       "response too large", ""},
      {"exactly the picture cap, streamed", Here("/net/bytes?n=4194304&chunked=1"), Limits(kPicture, 5000, 15000),
       HttpStatus::Succeeded, 200, "", "", kPicture},
      {"not found", Here("/net/status/404"), normal, HttpStatus::Failed, 404, "HTTP 404", ""},
      {"server error", Here("/net/status/500"), normal, HttpStatus::Failed, 500, "HTTP 500", ""},
      {"a redirect, followed", Here("/net/redirect?to=/net/ok"), normal, HttpStatus::Succeeded, 200, "",
       R"({"id":3})"},
      {"redirects without end", Here("/net/loop"), normal, HttpStatus::Failed, 0, kNetworkError, ""},
      {"slow but in time", Here("/net/slow?ms=200"), normal, HttpStatus::Succeeded, 200, "", "late"},
      // Timeouts well apart from the answers' times, so a busy machine does not
      // move a case from one outcome to the other.
      {"no answer in time", Here("/net/slow?ms=6000&n=1"), Limits(kRecord, 500, 6000), HttpStatus::Failed, 0,
       "no answer within 500 ms", ""},
      {"answered, not finished in time", Here("/net/slow?ms=6000&drip=1"), Limits(kRecord, 1500, 2000),
       HttpStatus::Failed, 200, "not finished within 2000 ms", ""},
      {"slow headers within the total", Here("/net/slow?ms=6000&n=2"), Limits(kRecord, 6000, 800), HttpStatus::Failed,
       0, "not finished within 800 ms", ""},
      {"nothing listening", "http://127.0.0.1:3/", normal, HttpStatus::Failed, 0, kNetworkError, ""},
      {"a malformed address", "http://[::1/", normal, HttpStatus::Failed, 0, "not a valid address", ""},
      {"a user name in the address", "http://user:secret@127.0.0.1:3/", normal, HttpStatus::Failed, 0,
       "addresses with a user name or password are not fetched", ""},
      {"a name that does not resolve", "https://promo.invalid/promo.php", normal, HttpStatus::Failed, 0,
       kNetworkError, ""},
  };
}

// Cross-origin answers: readable only with the server's permission (CORS); without
// it the page sees the same error as for no network at all.
std::vector<Case> CrossOriginCases() {
  if (Elsewhere("/").empty()) return {};
  return {
      {"another origin, allowed", Elsewhere("/net/cors?allow=1"), {}, HttpStatus::Succeeded, 200, "", "cors"},
      {"another origin, not allowed", Elsewhere("/net/cors"), {}, HttpStatus::Failed, 0, kNetworkError, ""},
  };
}

struct Started {
  Case c;
  HttpRequest request;
  HttpResult result;  // copied when it ends (a later task replaces the client)
};

std::vector<Started>& Requests() {
  static std::vector<Started> requests;
  return requests;
}

// All requests at once; the page runs them side by side.
bool RunRequests(double) {
  if (Requests().empty()) {
    for (auto& list : {Cases(), CrossOriginCases()})
      for (const Case& c : list) Requests().push_back({c, HttpRequest(c.url, c.limits), {}});
    return false;
  }
  Http().Poll();
  for (const Started& s : Requests())
    if (!s.request.Done()) return false;
  for (Started& s : Requests()) s.result = s.request.Result();
  return true;
}

TEST(FetchHttpClient, AnswersAndFailuresAreReportedAsByTheDesktopClient) {
  ASSERT_FALSE(test::FrameTaskTimedOut("requests"));
  ASSERT_EQ(Requests().size(), Cases().size() + CrossOriginCases().size());
  for (const Started& s : Requests()) {
    SCOPED_TRACE(s.c.name);
    const HttpResult& r = s.result;
    EXPECT_EQ(r.status, s.c.status) << r.error;
    EXPECT_EQ(r.httpCode, s.c.httpCode);
    if (s.c.status == HttpStatus::Succeeded) {
      EXPECT_TRUE(r.error.empty());
      if (s.c.bodySize == 0) {
        EXPECT_EQ(r.BodyText(), s.c.body);
      } else {
        ASSERT_EQ(r.body.size(), s.c.bodySize);
        EXPECT_EQ(r.body.front(), 'x');
        EXPECT_EQ(r.body.back(), 'x');
        EXPECT_EQ(r.BodyText().find_first_not_of('x'), std::string::npos);
      }
    } else {
      EXPECT_EQ(r.error.rfind(s.c.error, 0), 0u) << r.error;
      EXPECT_TRUE(r.body.empty());
    }
  }
  EXPECT_FALSE(Elsewhere("/").empty()) << "the runner gave no second origin: cross-origin cases not run";
}

TEST(FetchHttpClient, AddressesOtherThanHttpAndHttpsFailAtOnceAndFetchNothing) {
  const std::size_t before = PageFetchesInFlight();
  const char* refused[] = {"file:///etc/hostname", "javascript:alert(1)", "data:text/plain,hi", "/net/ok",
                           "ftp://127.0.0.1/", "http:///net/ok", "http://127.0.0.1/a b", ""};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    HttpRequest r(url, {});
    EXPECT_TRUE(r.Done());
    EXPECT_EQ(r.Result().status, HttpStatus::Failed);
    EXPECT_EQ(r.Result().error, "not an http or https address");
  }
  EXPECT_EQ(PageFetchesInFlight(), before);
}

TEST(FetchHttpClient, PollingNeverWaitsAndReleasingForgetsTheFetch) {
  Http().Poll();  // collects whatever has ended, so only this test's fetch comes and goes
  const std::size_t before = PageFetchesInFlight();
  {
    HttpRequest r(Here("/net/ok"), {});
    // The answer can only come once this code returns to the page's event loop.
    for (int i = 0; i < 100; ++i) Http().Poll();
    EXPECT_FALSE(r.Done());
    EXPECT_EQ(r.Result().status, HttpStatus::Pending);
    EXPECT_EQ(PageFetchesInFlight(), before + 1);
  }
  EXPECT_EQ(PageFetchesInFlight(), before);
}

// Requests released while they wait, and one whose client is replaced, are
// aborted: the server sees their connections closed before it answered. Each
// step waits for what the server has seen, not for a time, so a busy machine
// only makes it slower.
constexpr const char* kReleasedSeen = R"({"received":2,"served":0,"aborted":0})";
constexpr const char* kReleasedAborted = R"({"received":2,"served":0,"aborted":2})";
constexpr const char* kReplacedSeen = R"({"received":1,"served":0,"aborted":0})";
constexpr const char* kReplacedAborted = R"({"received":1,"served":0,"aborted":1})";

// The server's counts for two tags, asked again each time both answers are in.
struct ServerCounts {
  HttpRequest asked[2];
  std::string seen[2];
  // True when a new pair of answers has come in (then in seen).
  bool Read() {
    if (asked[0].Done() && asked[1].Done()) {
      const bool fresh = asked[0].Result().status == HttpStatus::Succeeded;
      if (fresh)
        for (int i = 0; i < 2; ++i) seen[i] = asked[i].Result().BodyText();
      asked[0] = HttpRequest(Here("/net/stats?of=released"), {});
      asked[1] = HttpRequest(Here("/net/stats?of=replaced"), {});
      return fresh;
    }
    return false;
  }
};

struct Cancellation {
  int phase = 0;
  HttpRequest released;
  std::uint64_t releasedId = 0;
  std::uint64_t nextId = 0;
  double releasedAt = 0;
  bool releasedStayedUnknown = true;
  std::size_t inFlightAfter = 99;
  ServerCounts counts;
};
Cancellation& Cancel() {
  static Cancellation c;
  return c;
}

bool RunCancellation(double elapsed) {
  Cancellation& c = Cancel();
  Http().Poll();
  switch (c.phase) {
    case 0:  // slow requests: the server answers after 2.5 s and 8 s
      // (Different addresses: the browser holds back a second fetch of one address
      // while the first is under way, to answer both from its cache.)
      c.released = HttpRequest(Here("/net/slow?ms=2500&tag=released&n=1"), {});
      c.releasedId = Http().Start(Here("/net/slow?ms=2500&tag=released&n=2"), {});
      Http().Start(Here("/net/slow?ms=8000&tag=replaced"), {});  // kept only by this client
      c.phase = 1;
      return false;
    case 1:  // once the server has all three, release two
      if (!c.counts.Read() || c.counts.seen[0] != kReleasedSeen || c.counts.seen[1] != kReplacedSeen) return false;
      c.released = HttpRequest();
      Http().Release(c.releasedId);
      c.releasedAt = elapsed;
      c.phase = 2;
      return false;
    case 2:  // past the time their answers would have come, nothing comes back
      if (Http().Find(c.releasedId)) c.releasedStayedUnknown = false;
      if (elapsed < c.releasedAt + 2800) return false;
      // Then the client holding the third goes.
      SetHttpClient(MakeNetworkHttpClient());
      c.nextId = Http().Start(Here("/net/ok"), {});
      Http().Release(c.nextId);
      c.inFlightAfter = PageFetchesInFlight();
      c.phase = 3;
      return false;
    default:  // until the server has seen the third closed too
      c.counts.Read();
      if (c.counts.seen[1] != kReplacedAborted) return false;
      for (HttpRequest& r : c.counts.asked) r = HttpRequest();
      return true;
  }
}

TEST(FetchHttpClient, ReleasingOrReplacingTheClientAbortsTheFetch) {
  EXPECT_FALSE(test::FrameTaskTimedOut("cancellation"));
  const Cancellation& c = Cancel();
  EXPECT_EQ(c.inFlightAfter, 0u);
  EXPECT_TRUE(c.releasedStayedUnknown);
  EXPECT_GT(c.nextId, c.releasedId) << "ids go on across clients";
  EXPECT_EQ(c.counts.seen[0], kReleasedAborted);
  EXPECT_EQ(c.counts.seen[1], kReplacedAborted);
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  hw::SetHttpClient(hw::MakeNetworkHttpClient());
  hw::test::AddFrameTask("requests", hw::RunRequests);
  hw::test::AddFrameTask("cancellation", hw::RunCancellation);
  hw::test::RunFrameTasksThenTests(argc, argv);
}
