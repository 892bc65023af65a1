#pragma once
// Asynchronous HTTP GETs. One client per process (the promotion banner and its
// pictures are the only users). Requests start on the main thread and are
// advanced by Poll(), which never waits on the network: a frame that polls a
// request still pending returns at once.
//
// Lifetime: a request lives until its HttpRequest handle is dropped (which also
// cancels it when still pending). Results stay readable until then.
//
// Fallbacks: with no client installed, or with the offline client (the default
// for headless runs and tests), every request fails at once with the error
// "network disabled", so callers take their failure path and nothing touches
// the network.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hw {

struct HttpLimits {
  std::size_t maxBytes = 64 * 1024;  // a bigger answer fails with "response too large"
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  int maxRedirects = 3;
};

enum class HttpStatus { Pending, Succeeded, Failed };

struct HttpResult {
  HttpStatus status = HttpStatus::Pending;
  long httpCode = 0;  // 0 when no answer arrived
  std::string error;  // why it failed, for logs
  std::vector<std::uint8_t> body;
  std::string BodyText() const { return std::string(body.begin(), body.end()); }
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts a GET; the id is never 0. Only http and https addresses are fetched,
  // redirects included; anything else fails.
  virtual std::uint64_t Start(const std::string& url, const HttpLimits& limits) = 0;
  // Advances every pending request without blocking.
  virtual void Poll() = 0;
  // nullptr for an unknown (released) id.
  virtual const HttpResult* Find(std::uint64_t id) const = 0;
  virtual void Release(std::uint64_t id) = 0;
};

// Fails every request at once with "network disabled".
std::unique_ptr<HttpClient> MakeOfflineHttpClient();
// libcurl's multi interface; certificate and host checks on (desktop builds).
std::unique_ptr<HttpClient> MakeCurlHttpClient();
// The build's client for the real network: libcurl on the desktop, the page's
// fetch() in the browser (see fetch_http_client.h for how that one differs).
std::unique_ptr<HttpClient> MakeNetworkHttpClient();

// The process-wide client (offline until one is installed).
HttpClient& Http();
void SetHttpClient(std::unique_ptr<HttpClient> client);
// Polls the process-wide client at most once per frame (by the frame counter),
// so any number of waiting routines cost one poll.
void PollHttpOncePerFrame();

// Owns one request of the process-wide client; dropping it releases the request.
class HttpRequest {
 public:
  HttpRequest() = default;
  HttpRequest(const std::string& url, const HttpLimits& limits);
  ~HttpRequest();
  HttpRequest(HttpRequest&& o) noexcept;
  HttpRequest& operator=(HttpRequest&& o) noexcept;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Polls (once per frame) and tells whether the request has ended.
  bool Done() const;
  // The result so far; a released or empty handle reads as failed.
  const HttpResult& Result() const;

 private:
  std::uint64_t id_ = 0;
};

}  // namespace hw
