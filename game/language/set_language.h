#pragma once
// A language button panel: each button passes a code to SetLanguageButton,
// and the icon shows the flag of the language in force.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_image.h"

namespace hw {

class SetLanguage : public Component {
 public:
  // The first one created stays registered while it lives.
  static SetLanguage* Instance();

  std::vector<Ref<GameObject>> languageIcons;
  Ref<UIImage> LanguageIcon;
  // English 0, Turkish 1, Russian 2, Arabic 3, Spanish 4, German 5, and
  // optionally Portuguese 6 (without a seventh picture Portuguese shows picture 0).
  std::vector<SpriteRef> languageSprites;
  static constexpr int kPortugueseIcon = 6;

  void Awake() override;
  void OnDestroy() override;

  void SetLanguageButton(const std::string& languageString);
  void UpdateIcon();

  // The sprite index of a language name; 6 for Portuguese, 0 for any other.
  static int IconIndexOf(std::string_view languageName);
};

}  // namespace hw
