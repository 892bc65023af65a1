// libcurl's multi interface, driven from the main thread: Poll() lets curl do
// whatever work is ready and collects finished transfers; it never waits.
#include <curl/curl.h>

#include <memory>
#include <unordered_map>

#include "engine/net/http_client.h"

namespace hw {

namespace {

// The write callback holds a raw pointer to this, so it lives behind a unique_ptr and keeps its
// address when the map rehashes. The easy handle is null once the transfer has ended or if it
// never began, while the result stays readable.
struct Transfer {
  CURL* easy = nullptr;
  HttpLimits limits;
  HttpResult result;
  bool tooLarge = false;
};

// Runs inside curl_multi_perform for each piece of the body. The size is checked before appending:
// with a limit of 65536 and 60000 bytes held, a piece of 8000 is refused, while a body of exactly
// 65536 passes.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->result.body.size() + n > t->limits.maxBytes) {
    t->tooLarge = true;
    return 0;  // curl stops the transfer with a write error
  }
  t->result.body.insert(t->result.body.end(), data, data + n);
  return n;
}

class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
  }
  ~CurlHttpClient() override {
    // Easy handles have to leave the multi handle before it is cleaned up.
    for (auto& [id, t] : transfers_) Detach(*t);
    curl_multi_cleanup(multi_);
  }

  // A failure to start is stored under the new id like any other result, so callers learn of it
  // through Find. On success the request only joins the multi handle; Poll moves it forward.
  std::uint64_t Start(const std::string& url, const HttpLimits& limits) override {
    const std::uint64_t id = next_++;
    auto t = std::make_unique<Transfer>();
    t->limits = limits;
    t->result.status = HttpStatus::Pending;
    CURL* e = curl_easy_init();
    if (!e || !multi_) {
      Fail(*t, "could not start the request");
      if (e) curl_easy_cleanup(e);
      transfers_.emplace(id, std::move(t));
      return id;
    }
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // This catches a size the server announces up front; OnBody enforces the same limit when none
    // was announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Hoopwing");
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
      Fail(*t, "could not start the request");
      curl_easy_cleanup(e);
      // Cleared so that a later Detach does not clean up the handle a second time.
      t->easy = nullptr;
    }
    transfers_.emplace(id, std::move(t));
    return id;
  }

  void Poll() override {
    if (!multi_) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      // Ended transfers have a null handle and cannot match, so a message finds only a transfer
      // still attached.
      for (auto& [id, tr] : transfers_) {
        if (tr->easy == msg->easy_handle) {
          t = tr.get();
          break;
        }
      }
      if (!t) continue;
      // The code is passed by value because Finish removes the easy handle, after which the
      // message may no longer be read.
      Finish(*t, msg->data.result);
    }
  }

  const HttpResult* Find(std::uint64_t id) const override {
    auto it = transfers_.find(id);
    return it == transfers_.end() ? nullptr : &it->second->result;
  }

  void Release(std::uint64_t id) override {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    Detach(*it->second);
    transfers_.erase(it);
  }

 private:
  // Drops any partial body, so a failed result carries none; an HTTP code already recorded is
  // kept.
  static void Fail(Transfer& t, std::string why) {
    t.result.status = HttpStatus::Failed;
    t.result.error = std::move(why);
    t.result.body.clear();
  }

  // The size test comes first because a transfer stopped by OnBody also arrives as a write error,
  // whose text would hide the real reason. A completed transfer outside 200 to 299 fails too, so a
  // 404 reads "HTTP 404". The response code must be read before Detach frees the handle.
  void Finish(Transfer& t, CURLcode code) {
    long http = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &http);
    t.result.httpCode = http;
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      Fail(t, "response too large");
    } else if (code != CURLE_OK) {
      Fail(t, curl_easy_strerror(code));
    } else if (http < 200 || http >= 300) {
      Fail(t, "HTTP " + std::to_string(http));
    } else {
      t.result.status = HttpStatus::Succeeded;
    }
    Detach(t);
  }

  // Does nothing on a second call, so Release and the destructor can use it on ended transfers as
  // well.
  void Detach(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  CURLM* multi_ = nullptr;
  std::uint64_t next_ = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient() { return std::make_unique<CurlHttpClient>(); }
std::unique_ptr<HttpClient> MakeNetworkHttpClient() { return MakeCurlHttpClient(); }

}  // namespace hw
