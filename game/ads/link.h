#pragma once
// Buttons that open pages of the maker's web portal with this game's referral
// query. The page addresses are settings (scene data); none is built in.
#include <string>

#include "engine/core/component.h"

namespace hw {

class Link : public Component {
 public:
  // The last Link that started (spelt so).
  static Link* intance;

  std::string homePageUrl;
  std::string game1PageUrl;
  std::string game2PageUrl;

  static constexpr const char* kReferral = "?utm_source=Rode5Zavu&utm_medium=Vornix_QRX";

  void Start() override;
  void OnDestroy() override;

  void OpenAds() {}
  void CloseAds() {}
  void Game2ST();
  void Game1SP();
  void QRXButton();

 private:
  static void OpenPage(const std::string& page);
};

// Opens the address its button gives.
class ButtonURL : public Component {
 public:
  std::string url;
  void OpenURL(const std::string& address);
};

}  // namespace hw
