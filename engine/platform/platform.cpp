/*
 * Holds the process's one platform and answers device and event pump requests through it. Get()
 * fills the slot on first use, Install() swaps it, and CurrentDevice() returns an override, when
 * one is set, without touching the platform at all. The URL check stands apart and uses no shared
 * state.
 */
#include "engine/platform/platform.h"

#include <cctype>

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

// The old platform is destroyed here, so references from an earlier Get() die with it; null is
// ignored.
void Platform::Install(std::unique_ptr<Platform> platform) {
  if (platform) Slot() = std::move(platform);
}

namespace {
std::optional<DeviceReport>& DeviceOverride() {
  static std::optional<DeviceReport> report;
  return report;
}
}  // namespace

DeviceReport CurrentDevice() {
  if (const auto& o = DeviceOverride()) return *o;
  Platform& p = Platform::Get();
  return DeviceReport{p.TouchCapable(), p.SafeArea()};
}

void OverrideDevice(std::optional<DeviceReport> report) { DeviceOverride() = report; }

std::unique_ptr<EventPump> EventPump::Create(InputState& input) { return Platform::Get().OpenEventPump(input); }

bool IsOpenableUrl(std::string_view url) {
  if (url.size() > 2048) return false;
  // The scheme in any case (it is case-insensitive), then a host.
  auto startsWith = [url](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    // Only url is lowered, so prefix must be lower case.
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  size_t rest = 0;
  if (startsWith("https://")) rest = 8;
  else if (startsWith("http://")) rest = 7;
  else return false;
  // Refuses an address with nothing, or a slash, right after the scheme.
  if (url.size() == rest || url[rest] == '/') return false;
  for (char ch : url) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace hw
