#pragma once
// Dresses the craft of a play scene in the stored skin and colour. One per play
// scene (the level, two-player and endless scenes); player 2 is dressed only in
// the two-player scene. A stored skin or colour index outside the scene's models
// or colour list is clamped to it (CatalogueIndex: the last entry for a
// too-large index, the first for a negative one), as the menu's selector and
// previews show it; an empty colour list gives the player's fallback colour.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/menu/shop_data.h"

namespace hw {

class CustomizationManager : public Component {
 public:
  static CustomizationManager* Instance();

  bool isMultiplayerScene = false;
  bool isEndlessScene = false;
  Ref<GameObject> player1;
  Ref<GameObject> player2;
  Ref<GameObject> player1SkinsParent;
  std::vector<Ref<GameObject>> player1SkinObjects;
  Ref<GameObject> player2SkinsParent;
  std::vector<Ref<GameObject>> player2SkinObjects;
  // The objects whose renderers take the player's colour (materials are renderer
  // data in this engine); the skins parent when empty.
  Ref<GameObject> player1TargetMaterial;
  std::vector<Color> player1AvailableColors;
  Ref<GameObject> player2TargetMaterial;
  std::vector<Color> player2AvailableColors;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void DetectSceneType();
  void ApplyAllCustomizations();
  void ApplyPlayerCustomization(int playerID, GameObject* skinsParent, const std::vector<Ref<GameObject>>& skinObjects,
                                GameObject* targetMaterial, const std::vector<Color>& availableColors);
  void ApplySkinFromPreferences(int playerID, GameObject* skinsParent, const std::vector<Ref<GameObject>>& skinObjects);
  void ApplyColorFromPreferences(int playerID, GameObject* targetMaterial, const std::vector<Color>& availableColors);
  void ApplySkinManually(int playerID, int skinIndex);
  void ApplyColorManually(int playerID, int colorIndex);

  // The rules as pure functions: which model a stored index shows, and the colour.
  static int ShownSkin(int storedIndex, int modelCount);
  static Color ColorFor(int playerID, int storedIndex, const std::vector<Color>& colours);

 private:
  GameObject* ColorTarget(int playerID) const;
};

}  // namespace hw
