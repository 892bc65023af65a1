/*
 * Sets isMobile on Awake by searching the operating-system description for a list of tokens.
 */
#include "game/ads/platform_detector.h"

#include "engine/core/log.h"
#include "engine/net/os_description.h"

namespace QV {

// Shared by all instances; false until detection has run.
bool PlatformDetector::isMobile = false;

void PlatformDetector::Awake() { DetectPlatform(); }

void PlatformDetector::DetectPlatform() {
  isMobile = IsMobileBrowser();
  hw::Log::Info(isMobile ? "Played on mobile browser." : "It is played in a computer browser.");
}

bool PlatformDetector::IsMobileBrowser() const { return DescribesMobile(hw::OperatingSystemDescription()); }

bool PlatformDetector::DescribesMobile(std::string_view description) {
  // The order does not change the answer: text with "Mobile Safari" has already matched "Mobile".
  for (std::string_view token : kMobileTokens) {
    if (description.find(token) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace QV
