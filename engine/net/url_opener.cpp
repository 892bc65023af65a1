/*
 * Filters addresses, logs the outcome and passes accepted ones to a single process-wide opener
 * held in Slot. Until SetUrlOpener installs another, that is a recording opener, so nothing is
 * launched by default.
 */
#include "engine/net/url_opener.h"

#include <vector>

#include "engine/core/log.h"

namespace hw {

namespace {

// For the refusal line: control characters would let an address forge log lines.
std::string Printable(std::string_view url) {
  std::string out;
  // At most 200 bytes are shown, plus three dots when cut: a 250-byte address gives 203
  // characters.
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
  bool Open(const std::string& url) override { return Platform::Get().OpenUrl(url); }
};

std::unique_ptr<UrlOpener>& Slot() {
  static std::unique_ptr<UrlOpener> opener = std::make_unique<RecordingUrlOpener>();
  return opener;
}

}  // namespace

std::unique_ptr<UrlOpener> MakeSystemUrlOpener() { return std::make_unique<SystemUrlOpener>(); }

// Null goes back to a fresh recording opener, so Slot is not left empty. The previous opener is
// destroyed, which ends references from CurrentUrlOpener.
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
