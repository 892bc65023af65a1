/*
 * Holds the process's one platform in a function-local static, created on first use, and routes
 * event pump creation through it.
 */
#include "engine/platform/platform.h"

namespace hw {
namespace {

std::unique_ptr<Platform>& Slot() {
  static std::unique_ptr<Platform> platform;
  return platform;
}

}  // namespace

Platform& Platform::Get() {
  auto& p = Slot();
  if (!p) p = CreateDefault();
  return *p;
}

void Platform::Install(std::unique_ptr<Platform> platform) {
  // Null is ignored, so Get() never loses a platform it had.
  if (platform) Slot() = std::move(platform);
}

std::unique_ptr<EventPump> EventPump::Create(InputState& input) { return Platform::Get().OpenEventPump(input); }

bool IsOpenableUrl(const std::string& url) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!web || url.size() > 2048) return false;
  // Unsigned, so bytes above 0x7F do not compare as negative.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace hw
