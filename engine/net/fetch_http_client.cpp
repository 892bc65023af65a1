// The page's fetch() behind the HttpClient interface (browser build). The page
// keeps each request's state in Module.hwNet.requests, keyed by the request id;
// C++ asks for it in Poll() and collects it once it has ended. Nothing on the
// page calls into C++, so no pointer of ours is ever held there.
#include "engine/net/fetch_http_client.h"

#include <emscripten.h>

#include <unordered_map>

#include "engine/net/http_client.h"
#include "engine/platform/platform.h"

namespace hw {

namespace {

// Request states as the page reports them.
constexpr int kUnknown = -1;
constexpr int kPending = 0;
constexpr int kSucceeded = 1;

// Starts the fetch. A limit of 0 or less sets no timer. Ids are numbers below
// 2^53, so they pass to the page exactly as doubles.
EM_JS(void, hw_fetch_start, (double id, const char* address, double maxBytes, double connectMs, double totalMs), {
  var net = Module.hwNet || (Module.hwNet = {requests: new Map()});
  var r = {state: 0, code: 0, error: "", chunks: [], size: 0, controller: new AbortController(), timers: []};
  net.requests.set(id, r);
  var end = function(ok, error) {
    if (r.state !== 0) return;
    r.state = ok ? 1 : 2;
    r.error = error || "";
    r.timers.forEach(clearTimeout);
    if (!ok) { r.chunks = []; r.size = 0; }
  };
  r.fail = function(error) {
    if (r.state !== 0) return;
    end(false, error);
    r.controller.abort();
  };
  var headersTimer = connectMs > 0 ? setTimeout(function() { r.fail("no answer within " + connectMs + " ms"); }, connectMs) : 0;
  if (headersTimer) r.timers.push(headersTimer);
  if (totalMs > 0) r.timers.push(setTimeout(function() { r.fail("not finished within " + totalMs + " ms"); }, totalMs));
  var url;
  try { url = new URL(UTF8ToString(address)); } catch (e) { r.fail("not a valid address"); return; }
  // The browser refuses these itself, but would call it a network error.
  if (url.username || url.password) { r.fail("addresses with a user name or password are not fetched"); return; }
  var init = {signal: r.controller.signal, redirect: "follow", credentials: "omit", referrerPolicy: "no-referrer"};
  fetch(url.href, init).then(function(res) {
    if (r.state !== 0) return;
    if (headersTimer) clearTimeout(headersTimer);
    r.code = res.status;
    if (!res.ok) { r.fail("HTTP " + res.status); return; }
    var declared = res.headers.get("Content-Length");
    if (declared !== null && Number(declared) > maxBytes) { r.fail("response too large"); return; }
    if (!res.body) { end(true); return; }
    var reader = res.body.getReader();
    var pump = function() {
      return reader.read().then(function(step) {
        if (r.state !== 0) return;
        if (step.done) { end(true); return; }
        r.size += step.value.length;
        if (r.size > maxBytes) { r.fail("response too large"); return; }
        r.chunks.push(step.value);
        return pump();
      });
    };
    return pump();
  }).catch(function(e) {
    // An abort of ours has set its reason already; anything else is the network.
    r.fail("network error (no answer, refused, or blocked by the browser's cross-origin or mixed-content rules): " +
           (e && e.message ? e.message : String(e)));
  });
});

EM_JS(int, hw_fetch_state, (double id), {
  var r = Module.hwNet && Module.hwNet.requests.get(id);
  return r ? r.state : -1;
});

// The HTTP status, the body size and the error of an ended request.
EM_JS(int, hw_fetch_code, (double id), { return Module.hwNet.requests.get(id).code; });
EM_JS(double, hw_fetch_size, (double id), { return Module.hwNet.requests.get(id).size; });
EM_JS(void, hw_fetch_error, (double id, char* out, int capacity), {
  stringToUTF8(Module.hwNet.requests.get(id).error, out, capacity);
});

// Copies an ended request's body to `out` (room for its size; may be null for an
// empty body) and forgets the request.
EM_JS(void, hw_fetch_collect, (double id, unsigned char* out), {
  var r = Module.hwNet.requests.get(id);
  var at = out;
  r.chunks.forEach(function(c) { HEAPU8.set(c, at); at += c.length; });
  Module.hwNet.requests.delete(id);
});

// Aborts a request still under way and forgets it; nothing it delivers later is kept.
EM_JS(void, hw_fetch_cancel, (double id), {
  var r = Module.hwNet && Module.hwNet.requests.get(id);
  if (!r) return;
  Module.hwNet.requests.delete(id);
  r.fail("cancelled");
});

EM_JS(int, hw_fetch_count, (), { return Module.hwNet ? Module.hwNet.requests.size : 0; });

// Ids are unique across every client of the process, so a request of a client
// that was replaced can never be taken for one of the next client's.
std::uint64_t NextId() {
  static std::uint64_t next = 1;
  return next++;
}

class FetchHttpClient : public HttpClient {
 public:
  ~FetchHttpClient() override {
    for (auto& [id, r] : results_)
      if (r.status == HttpStatus::Pending) hw_fetch_cancel(static_cast<double>(id));
  }

  std::uint64_t Start(const std::string& url, const HttpLimits& limits) override {
    const std::uint64_t id = NextId();
    HttpResult& r = results_[id];
    if (!IsOpenableUrl(url)) {
      r.status = HttpStatus::Failed;
      r.error =
          UrlHasLogin(url) ? "addresses with a user name or password are not fetched" : "not an http or https address";
      return id;
    }
    r.status = HttpStatus::Pending;
    hw_fetch_start(static_cast<double>(id), url.c_str(), static_cast<double>(limits.maxBytes),
                   static_cast<double>(limits.connectTimeoutMs), static_cast<double>(limits.totalTimeoutMs));
    return id;
  }

  void Poll() override {
    for (auto& [id, r] : results_) {
      if (r.status != HttpStatus::Pending) continue;
      const double key = static_cast<double>(id);
      const int state = hw_fetch_state(key);
      if (state == kPending) continue;
      if (state == kUnknown) {  // the page lost it (it cannot, short of a reload)
        r.status = HttpStatus::Failed;
        r.error = "request lost by the page";
        continue;
      }
      r.httpCode = hw_fetch_code(key);
      if (state == kSucceeded) {
        r.body.resize(static_cast<std::size_t>(hw_fetch_size(key)));
        r.status = HttpStatus::Succeeded;
      } else {
        char error[256];
        hw_fetch_error(key, error, static_cast<int>(sizeof error));
        r.error = error;
        r.body.clear();
        r.status = HttpStatus::Failed;
      }
      hw_fetch_collect(key, r.body.empty() ? nullptr : r.body.data());
    }
  }

  const HttpResult* Find(std::uint64_t id) const override {
    auto it = results_.find(id);
    return it == results_.end() ? nullptr : &it->second;
  }

  void Release(std::uint64_t id) override {
    auto it = results_.find(id);
    if (it == results_.end()) return;
    if (it->second.status == HttpStatus::Pending) hw_fetch_cancel(static_cast<double>(id));
    results_.erase(it);
  }

 private:
  std::unordered_map<std::uint64_t, HttpResult> results_;
};

}  // namespace

std::unique_ptr<HttpClient> MakeNetworkHttpClient() { return std::make_unique<FetchHttpClient>(); }

std::size_t PageFetchesInFlight() { return static_cast<std::size_t>(hw_fetch_count()); }

}  // namespace hw
