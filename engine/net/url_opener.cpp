#include "engine/net/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <vector>

#include "engine/core/log.h"

extern char** environ;

namespace hw {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// For the refusal line: control characters would let an address forge log lines.
std::string Printable(std::string_view url) {
  std::string out;
  const size_t shown = url.size() < 200 ? url.size() : 200;
  out.reserve(shown + 3);
  for (size_t i = 0; i < shown; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  }
  if (shown < url.size()) out += "...";
  return out;
}

class SystemUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override {
    ReapFinished();
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
    children_.push_back(pid);
    return true;
  }

 private:
  void ReapFinished() {
    for (size_t i = children_.size(); i-- > 0;) {
      int status = 0;
      if (waitpid(children_[i], &status, WNOHANG) != 0) children_.erase(children_.begin() + static_cast<long>(i));
    }
  }
  std::vector<pid_t> children_;
};

std::unique_ptr<UrlOpener>& Slot() {
  static std::unique_ptr<UrlOpener> opener = std::make_unique<RecordingUrlOpener>();
  return opener;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
  if (url.size() > 2048) return false;
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (url.size() == rest || url[rest] == '/') return false;  // no host
  for (char ch : url) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::unique_ptr<UrlOpener> MakeSystemUrlOpener() { return std::make_unique<SystemUrlOpener>(); }

void SetUrlOpener(std::unique_ptr<UrlOpener> opener) {
  Slot() = opener ? std::move(opener) : std::make_unique<RecordingUrlOpener>();
}

UrlOpener& CurrentUrlOpener() { return *Slot(); }

bool OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("[Url] Refused to open an address that is not a plain http or https address: " + Printable(url));
    return false;
  }
  Log::Info("[Url] Opening " + url);
  if (!CurrentUrlOpener().Open(url)) {
    Log::Warning("[Url] Could not start the browser for: " + Printable(url));
    return false;
  }
  return true;
}

}  // namespace hw
