#pragma once
// Opening an address in the system's browser. Only http and https addresses are
// opened; anything else (javascript:, file:, data:, addresses with spaces or
// control characters) is refused with one log line. The address is handed to
// the browser as one argument, never through a shell.
//
// The opener is process-wide. The default for windowed play starts xdg-open;
// headless runs and tests install a recording opener, so nothing is launched.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"  // IsOpenableUrl

namespace hw {


class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Called only with addresses that passed IsOpenableUrl. False when the
  // browser could not be started.
  virtual bool Open(const std::string& url) = 0;
};

// Hands the address to the platform's browser (Platform::OpenUrl: on the desktop
// the system browser, started without a shell).
std::unique_ptr<UrlOpener> MakeSystemUrlOpener();

// Keeps every address it is asked to open; launches nothing.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
UrlOpener& CurrentUrlOpener();

// Checks the address, logs a refusal, and hands a good one to the current opener.
bool OpenUrl(const std::string& url);

}  // namespace hw
