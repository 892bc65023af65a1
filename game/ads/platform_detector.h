#pragma once
// Decides once, when created, whether the game runs on a mobile device, from the
// operating-system description (a browser's user agent in a browser build), and
// logs the answer. Nothing reads the answer yet; touch hints decide by themselves.
#include <array>
#include <string_view>

#include "engine/core/component.h"

namespace QV {

class PlatformDetector : public hw::Component {
 public:
  static bool isMobile;

  // Tested in this order, case-sensitive, as plain substrings.
  static constexpr std::array<std::string_view, 21> kMobileTokens = {
      "Android",      "iPhone",     "iPad",        "iPod",        "BlackBerry",     "Opera Mini",    "IEMobile",
      "Mobile",       "Mobile Safari", "Mobile Chrome", "CriOS",   "SamsungBrowser", "UCBrowser",     "YaBrowser",
      "MIUI Browser", "VivoBrowser", "HuaweiBrowser", "HeyTapBrowser", "PHX",          "Edge",          "FxiOS"};

  void Awake() override;
  void DetectPlatform();
  bool IsMobileBrowser() const;

  // The rule itself: whether the description holds any token.
  static bool DescribesMobile(std::string_view description);
};

}  // namespace QV
