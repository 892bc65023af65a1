#pragma once
// One shop panel: switches between its skin and colour pages and tells both
// shops which player they serve. Remembers the open page across showings.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/button.h"

namespace hw {

class SkinManager;
class ColorManager;

class ShopPanelManager : public Component {
 public:
  Ref<GameObject> shopPanel;
  Ref<GameObject> skinPanel;
  Ref<GameObject> colorPanel;
  Ref<Button> skinTabButton;
  Ref<Button> colorTabButton;
  std::vector<Ref<Button>> skinButtons;
  std::vector<Ref<Button>> colorButtons;
  Ref<Button> startButton;
  Ref<SkinManager> skinManager;
  Ref<ColorManager> colorManager;
  Ref<Component> previewManager;
  int selectedPlayerID = 1;
  bool isSkinPanelActive = true;
  bool isColorPanelActive = false;

  void Start() override;

  void InitializeUI();
  void SetupButtonListeners();
  void ShowSkinPanel();
  void ShowColorPanel();
  void UpdateTabButtons();
  void UpdatePanelUI();
  void SelectPlayer(int playerID);
  void ShowShopPanel();
  void HideShopPanel();
  void OnSkinButtonClicked(int skinIndex);
  void OnColorButtonClicked(int colorIndex);
  void OnStartButtonClicked();
  void StartGame();
};

}  // namespace hw
