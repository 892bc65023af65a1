#pragma once
// The skin shop of one shop panel, serving the player in playerID. It lists the
// skins as buttons, shows the action that fits the clicked skin (equip, buy with
// coins, buy by a rewarded advertisement, or the "equipped" marker), performs
// the purchase and stores the choice.
//
// Ownership is shared: unlocking writes both "Player1_Skin{i}_Unlocked" and
// "Player2_Skin{i}_Unlocked", and a skin counts as owned when either is 1. The
// equipped skin is per player ("Player{p}_SkinIndex"). The balance is "Coin";
// a purchase it cannot pay is refused (the menu's not-enough-coins panel opens
// with the shortfall) and the balance never goes below 0.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "game/menu/shop_data.h"

namespace hw {

class SkinManager : public Component {
 public:
  // Raised after any unlock; every skin shop listens.
  static Event<> OnSkinsChanged;

  std::vector<SkinData> skinDataArray;
  int playerID = 1;
  Ref<Button> selectButton;
  Ref<Button> buyCoinButton;
  Ref<Button> buyAdButton;
  Ref<Button> selectedButton;
  Ref<Text> coinText;
  std::vector<Ref<Button>> skinButtons;
  int currentSelectedSkinIndex = 0;
  int currentSkinIndex = 0;
  std::vector<Ref<GameObject>> SelectedFrame;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void InitializeSkins();
  void LoadSkinFromPreferences();
  void LoadUnlockedSkins();
  void SelectSkin(int skinIndex);
  void OnSkinButtonClicked(int skinIndex);
  void SelectedFrameActive(int skinIndex);
  void SelectCurrentSkin();
  void PurchaseSkin();
  void PurchaseWithCoin(SkinData& skin);
  void PurchaseWithAd();
  void PurchaseWithAdFor(SkinData& skin);
  void UnlockSkin(int skinIndex);
  void UpdateCoinDisplay();
  void HandleSkinsChanged();
  void UpdateActionButtonsForSelectedSkin();
  void UpdateSkinButtonVisuals();
  void UpdatePreviewForCurrentPlayer();
  void NotifyMenuPreview();

  // What skin i's tile shows besides its picture and name: the price with the
  // coin (a locked coin skin), the advertisement mark (a locked advertisement
  // skin), "owned" or "equipped". The tile's children of those names
  // ("Price", "AdPrice", "Owned", "Equipped") are shown to match.
  enum class TileState { None, CoinPrice, AdPrice, Owned, Equipped };
  TileState TileStateOf(int skinIndex) const;

  bool ValidIndex(int i) const { return i >= 0 && i < static_cast<int>(skinDataArray.size()); }

 private:
  void RefreshAfterAction();
  void GrantAdSkin();
  bool started_ = false;
};

}  // namespace hw
