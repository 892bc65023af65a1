/*
 * Runs one shop panel by turning button clicks into page switches and calls on the skin and colour
 * managers. Two flags hold the open page; the Show methods set them together with the page objects
 * and tab buttons, and UpdatePanelUI replays them when the panel is shown again. SelectPlayer is
 * the path by which a change of player reaches both managers and then the preview. The references
 * are optional, and a missing one is skipped.
 */
#include "game/menu/shop_panel_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "game/menu/color_manager.h"
#include "game/menu/skin_manager.h"

namespace hw {

void ShopPanelManager::Start() {
  InitializeUI();
  SetupButtonListeners();
  // InitializeUI has just shown the skin page whatever the flags say; this call brings up the
  // colour page if the scene chose it.
  UpdatePanelUI();
}

void ShopPanelManager::InitializeUI() {
  if (skinPanel) skinPanel->SetActive(true);
  if (colorPanel) colorPanel->SetActive(false);
  UpdateTabButtons();
}

void ShopPanelManager::SetupButtonListeners() {
  if (skinTabButton) skinTabButton->onClick.AddListener(this, [this] { ShowSkinPanel(); });
  if (colorTabButton) colorTabButton->onClick.AddListener(this, [this] { ShowColorPanel(); });
  // The index is captured by value, so each button keeps its own number. An empty slot is skipped
  // but still counts: with slot 1 empty, slot 2 still sends 2.
  for (size_t i = 0; i < skinButtons.size(); ++i)
    if (Button* b = skinButtons[i].Get()) b->onClick.AddListener(this, [this, i] { OnSkinButtonClicked(static_cast<int>(i)); });
  for (size_t i = 0; i < colorButtons.size(); ++i)
    if (Button* b = colorButtons[i].Get()) b->onClick.AddListener(this, [this, i] { OnColorButtonClicked(static_cast<int>(i)); });
  if (startButton) startButton->onClick.AddListener(this, [this] { OnStartButtonClicked(); });
}

void ShopPanelManager::ShowSkinPanel() {
  isSkinPanelActive = true;
  isColorPanelActive = false;
  if (skinPanel) skinPanel->SetActive(true);
  if (colorPanel) colorPanel->SetActive(false);
  UpdateTabButtons();
}

void ShopPanelManager::ShowColorPanel() {
  isSkinPanelActive = false;
  isColorPanelActive = true;
  if (skinPanel) skinPanel->SetActive(false);
  if (colorPanel) colorPanel->SetActive(true);
  UpdateTabButtons();
}

void ShopPanelManager::UpdateTabButtons() {
  // The tab of the open page is disabled, leaving only the other one clickable.
  if (skinTabButton) skinTabButton->interactable = !isSkinPanelActive;
  if (colorTabButton) colorTabButton->interactable = !isColorPanelActive;
}

void ShopPanelManager::UpdatePanelUI() {
  if (isSkinPanelActive) ShowSkinPanel();
  else if (isColorPanelActive) ShowColorPanel();
}

void ShopPanelManager::SelectPlayer(int p) {
  selectedPlayerID = p;
  if (skinManager) {
    // Must precede the load, which builds its preference key from playerID.
    skinManager->playerID = p;
    // The shop now serves another player: show that player's equipped skin.
    skinManager->LoadSkinFromPreferences();
    skinManager->UpdateActionButtonsForSelectedSkin();
    skinManager->UpdateSkinButtonVisuals();
  }
  if (colorManager) {
    colorManager->playerID = p;
    colorManager->LoadColorFromPreferences();
    colorManager->UpdateColorButtons();
    colorManager->UpdateActionButtonsForSelectedColor();
  }
  // Called by name because the field is a plain Component; it comes last, once both managers serve
  // the new player.
  if (previewManager) Registry::CallOp(previewManager.Get(), "OnPlayerSelectionChanged", p);
  UpdatePanelUI();
}

void ShopPanelManager::ShowShopPanel() {
  if (!shopPanel) return;
  shopPanel->SetActive(true);
  UpdatePanelUI();
}

void ShopPanelManager::HideShopPanel() {
  if (shopPanel) shopPanel->SetActive(false);
}

void ShopPanelManager::OnSkinButtonClicked(int i) {
  if (skinManager) skinManager->SelectSkin(i);
}

void ShopPanelManager::OnColorButtonClicked(int i) {
  if (colorManager) colorManager->SelectColor(i);
  Log::Info("Color selected: " + std::to_string(i));
}

void ShopPanelManager::OnStartButtonClicked() { StartGame(); }

void ShopPanelManager::StartGame() {}

}  // namespace hw
