#pragma once
// The colour shop of one shop panel, serving the player in playerID. Colours are
// free: a click stores the colour at once under "Player{p}_ColorIndex", tints the
// preview and refreshes the selector swatches. The class also owns the rule for a
// player's colour when none is stored yet (ResolveDefaultColorIndexForPlayer and
// the static fallbacks: colour 4 / yellow for player 1, 10 / blue for player 2).
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "game/menu/shop_data.h"

namespace hw {

class MeshRenderer;

class ColorManager : public Component {
 public:
  std::vector<ColorData> colorDataArray;
  int playerID = 1;
  std::vector<Ref<Button>> colorButtons;
  Ref<Button> selectButton;
  Ref<Button> selectedButton;
  // The preview crafts whose materials are tinted on selection (renderers here:
  // materials are renderer data in this engine).
  Ref<GameObject> player1PreviewMaterial;
  Ref<GameObject> player2PreviewMaterial;
  int player1DefaultColorIndex = 4;
  int player2DefaultColorIndex = 10;
  int currentSelectedColorIndex = 0;
  int currentColorIndex = 0;

  void Start() override;

  void InitializeColors();
  static Color GetDefaultColor(int index);
  void SelectColor(int colorIndex);
  void ConfirmColorSelection();
  void SelectCurrentColor();
  void LoadColorFromPreferences();
  int GetPlayerDefaultColorIndex(int id) const;
  int GetConfiguredDefaultColorIndexForPlayer(int targetPlayerId) const { return GetPlayerDefaultColorIndex(targetPlayerId); }
  int ValidateColorIndex(int index) const;
  int FindDefaultColorIndex() const;
  void UpdateColorButtons();
  void UpdateActionButtonsForSelectedColor();
  void UpdateColorValue(int colorIndex, Color newColor);
  void UpdatePreviewMaterial(int colorIndex);
  void UpdatePreviewForCurrentPlayer();
  void NotifyMenuPreview();

  static int GetStaticFallbackDefaultIndex(int targetPlayerId);
  static Color GetStaticFallbackColorValue(int targetPlayerId);
  static int ResolveDefaultColorIndexForPlayer(int targetPlayerId);

  bool ValidIndex(int i) const { return i >= 0 && i < static_cast<int>(colorDataArray.size()); }
};

// Sets the main colour of every renderer on an object and its children (each
// renderer's own material copy).
void TintRenderers(GameObject* root, Color c, bool includeInactive = true);

}  // namespace hw
