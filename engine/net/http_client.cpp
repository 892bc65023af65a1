/*
 * Keeps the process-wide client and lets request handles work on it through ids. Slot begins with
 * the offline client, which records a failure at Start, so its results need no polling. With
 * another client, asking a handle whether it is done is what drives the polling, limited by a
 * shared frame number.
 */
#include "engine/net/http_client.h"

#include <unordered_map>
#include <utility>

#include "engine/core/time.h"

namespace hw {

namespace {

class OfflineHttpClient : public HttpClient {
 public:
  std::uint64_t Start(const std::string&, const HttpLimits&) override {
    std::uint64_t id = next_++;
    HttpResult& r = results_[id];
    r.status = HttpStatus::Failed;
    r.error = "network disabled";
    return id;
  }
  void Poll() override {}
  const HttpResult* Find(std::uint64_t id) const override {
    auto it = results_.find(id);
    return it == results_.end() ? nullptr : &it->second;
  }
  void Release(std::uint64_t id) override { results_.erase(id); }

 private:
  std::uint64_t next_ = 1;
  std::unordered_map<std::uint64_t, HttpResult> results_;
};

std::unique_ptr<HttpClient>& Slot() {
  static std::unique_ptr<HttpClient> client = MakeOfflineHttpClient();
  return client;
}

int& LastPolledFrame() {
  static int frame = -1;
  return frame;
}

// A static object, so Result can return a reference even when no request exists.
const HttpResult& ReleasedResult() {
  static const HttpResult r = [] {
    HttpResult x;
    x.status = HttpStatus::Failed;
    x.error = "request released";
    return x;
  }();
  return r;
}

}  // namespace

std::unique_ptr<HttpClient> MakeOfflineHttpClient() { return std::make_unique<OfflineHttpClient>(); }

HttpClient& Http() { return *Slot(); }

void SetHttpClient(std::unique_ptr<HttpClient> client) {
  // Null brings back the offline client, so Slot is never empty and Http can dereference it.
  Slot() = client ? std::move(client) : MakeOfflineHttpClient();
  // Lets the new client be polled even in a frame where the previous one already was.
  LastPolledFrame() = -1;
}

void PollHttpOncePerFrame() {
  const int frame = Time::frameCount();
  if (frame == LastPolledFrame()) return;
  LastPolledFrame() = frame;
  Http().Poll();
}

HttpRequest::HttpRequest(const std::string& url, const HttpLimits& limits) : id_(Http().Start(url, limits)) {}

HttpRequest::~HttpRequest() {
  if (id_ != 0) Http().Release(id_);
}

// The source is left with id 0, so its destructor does not release the request that moved here.
HttpRequest::HttpRequest(HttpRequest&& o) noexcept : id_(std::exchange(o.id_, 0)) {}

HttpRequest& HttpRequest::operator=(HttpRequest&& o) noexcept {
  // Without this test, a self-move would release the handle's own request.
  if (this != &o) {
    if (id_ != 0) Http().Release(id_);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

bool HttpRequest::Done() const {
  const HttpResult* r = id_ != 0 ? Http().Find(id_) : nullptr;
  if (r && r->status == HttpStatus::Pending) {
    PollHttpOncePerFrame();
    // Looked up again because the poll may have ended the request, so the answer can change within
    // this call.
    r = Http().Find(id_);
  }
  // An empty handle or unknown id counts as done, so a routine waiting on it does not wait
  // forever.
  return !r || r->status != HttpStatus::Pending;
}

const HttpResult& HttpRequest::Result() const {
  const HttpResult* r = id_ != 0 ? Http().Find(id_) : nullptr;
  return r ? *r : ReleasedResult();
}

}  // namespace hw
