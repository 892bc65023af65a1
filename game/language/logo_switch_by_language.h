#pragma once
// Shows the game logo of the language in force (English for the languages
// without a logo of their own), falling back to the default logo when the
// language's own is missing.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace hw {

class LogoSwitchByLanguage : public Component {
 public:
  std::vector<Ref<GameObject>> allGameLogos;
  Ref<GameObject> defaultGameLogo;
  Ref<GameObject> Logo_Russian;
  Ref<GameObject> Logo_English;
  Ref<GameObject> Logo_Turkish;
  Ref<GameObject> Logo_Arabic;

  void LateUpdate() override;

 private:
  void HideAll();
  void ShowOnly(GameObject* logo);
  // The language's own logo when present (and not yet shown), else the default one.
  void ShowLanguageLogo(GameObject* logo);
};

}  // namespace hw
