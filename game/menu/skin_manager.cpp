/*
 * Sells and equips skins through two indices: currentSelectedSkinIndex is the skin being looked
 * at, currentSkinIndex the equipped one, and equipping copies the first into the second. Start
 * fills the list, reads the stored choice and binds the buttons; after that a purchase or an equip
 * writes the preference store and redraws the widgets from the skin records. An unlock is
 * announced through the static OnSkinsChanged, on which each subscribed shop rereads the shared
 * unlock flags. The menu and its preview are looked up at each use and skipped when absent.
 */
#include "game/menu/skin_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/registry.h"
#include "engine/tween/tweens.h"
#include "game/ads/tamsel_admob_ads.h"
#include "game/core/coin_bank.h"
#include "game/core/pref_keys.h"
#include "game/menu/menu_manager.h"

namespace hw {

Event<> SkinManager::OnSkinsChanged;

namespace {

void Show(const Ref<Button>& b, bool on) {
  if (b) b->gameObject()->SetActive(on);
}
// The first text label under a button.
Text* LabelOf(Button* b) { return b ? b->GetComponentInChildren<Text>(true) : nullptr; }
// Assigning the same text again would lay the label out again.
void SetIfChanged(Text* t, const std::string& v) {
  if (t->text != v) t->text = v;
}

}  // namespace

void SkinManager::Start() {
  // Removing before adding keeps this shop subscribed once even if Start runs again; a double
  // subscription would reload and redraw twice per unlock.
  OnSkinsChanged.Remove(this, &SkinManager::HandleSkinsChanged);
  OnSkinsChanged.Add(this, &SkinManager::HandleSkinsChanged);
  InitializeSkins();
  // Must follow InitializeSkins, which resets both indices to 0 and would otherwise overwrite the
  // stored choice.
  LoadSkinFromPreferences();
  if (selectButton) selectButton->onClick.AddListener(this, [this] { SelectCurrentSkin(); RefreshAfterAction(); });
  if (buyCoinButton) buyCoinButton->onClick.AddListener(this, [this] { PurchaseSkin(); RefreshAfterAction(); });
  if (buyAdButton) buyAdButton->onClick.AddListener(this, [this] { PurchaseWithAd(); RefreshAfterAction(); });
  UpdateActionButtonsForSelectedSkin();
  UpdateSkinButtonVisuals();
  started_ = true;
}

void SkinManager::OnEnable() {
  if (!started_) return;  // Start does the first load
  LoadUnlockedSkins();
  UpdateActionButtonsForSelectedSkin();
  UpdateSkinButtonVisuals();
}

// The event is static and outlives this component, so the handler has to be taken off here.
void SkinManager::OnDestroy() { OnSkinsChanged.Remove(this, &SkinManager::HandleSkinsChanged); }

void SkinManager::RefreshAfterAction() {
  UpdateActionButtonsForSelectedSkin();
  UpdateSkinButtonVisuals();
  NotifyMenuPreview();
}

// The built-in list is used only when the scene supplied no skins: twelve entries named "1" to
// "12", with entry 0 as the free default. The unlock flags set here last only until
// LoadUnlockedSkins recomputes them.
void SkinManager::InitializeSkins() {
  if (skinDataArray.empty()) {
    skinDataArray.resize(12);
    for (int i = 0; i < 12; ++i) {
      SkinData& s = skinDataArray[static_cast<size_t>(i)];
      s.skinName = std::to_string(i + 1);
      s.skinIndex = i;
      s.skinPrice = 1;
      s.adCount = 2;
      s.isCoinPurchase = true;
      s.isUnlocked = s.isDefaultSkin = (i == 0);
    }
  }
  currentSelectedSkinIndex = 0;
  currentSkinIndex = 0;
}

// The stored index is taken as it is. If it lies outside the list, say 15 with 12 skins, the
// ValidIndex checks leave all four action buttons hidden and no tile equipped.
void SkinManager::LoadSkinFromPreferences() {
  currentSkinIndex = currentSelectedSkinIndex = Prefs::GetInt(keys::PlayerSkinIndex(playerID), 0);
  LoadUnlockedSkins();
}

void SkinManager::LoadUnlockedSkins() {
  bool wrote = false;
  for (size_t a = 0; a < skinDataArray.size(); ++a) {
    SkinData& s = skinDataArray[a];
    // The default skin counts as owned while its keys have never been written.
    int def = s.isDefaultSkin ? 1 : 0;
    int p1 = Prefs::GetInt(keys::Player1SkinUnlocked(static_cast<int>(a)), def);
    int p2 = Prefs::GetInt(keys::Player2SkinUnlocked(static_cast<int>(a)), def);
    s.isUnlocked = p1 == 1 || p2 == 1;
    // An unlock recorded for player 2 alone is copied to player 1's key, so p1 = 0 and p2 = 1 is
    // stored as 1 and 1.
    if (p1 == 0 && p2 == 1) {
      Prefs::SetInt(keys::Player1SkinUnlocked(static_cast<int>(a)), 1);
      wrote = true;
    }
  }
  if (wrote || !skinDataArray.empty()) Prefs::Flush();
}

// Hides all four buttons, then shows at most one. The order of the tests decides: equipped, owned,
// coin, advertisement. A locked skin with both purchase flags set is therefore sold for coins, and
// since isCoinPurchase defaults to true, an advertisement skin must have it turned off.
void SkinManager::UpdateActionButtonsForSelectedSkin() {
  Show(selectButton, false);
  Show(buyCoinButton, false);
  Show(buyAdButton, false);
  Show(selectedButton, false);
  if (!ValidIndex(currentSelectedSkinIndex)) return;
  const SkinData& s = skinDataArray[static_cast<size_t>(currentSelectedSkinIndex)];
  if (currentSelectedSkinIndex == currentSkinIndex) {
    Show(selectedButton, true);
  } else if (s.isUnlocked) {
    Show(selectButton, true);
  } else if (s.isCoinPurchase) {
    Show(buyCoinButton, true);
    if (Text* t = LabelOf(buyCoinButton.Get())) t->text = std::to_string(s.skinPrice);
  } else if (s.isAdRequired) {
    Show(buyAdButton, true);
    if (Text* t = LabelOf(buyAdButton.Get())) t->text = "0/" + std::to_string(s.adCount);
  }
}

// Redraws each tile by matching the names of the button's direct children, so renaming one in the
// scene stops it from updating. "Selected" follows the skin being looked at, while "Equipped"
// follows the stored choice. A button beyond the end of the list has no record and shows as locked
// without a price.
void SkinManager::UpdateSkinButtonVisuals() {
  for (size_t i = 0; i < skinButtons.size(); ++i) {
    Button* b = skinButtons[i].Get();
    if (!b) continue;
    const SkinData* s = i < skinDataArray.size() ? &skinDataArray[i] : nullptr;
    TileState st = TileStateOf(static_cast<int>(i));
    for (Transform* c : b->transform()->children()) {
      GameObject* g = c->gameObject();
      const std::string& n = g->name();
      if (n == "Locked") g->SetActive(!(s && s->isUnlocked));
      else if (n == "Selected") g->SetActive(static_cast<int>(i) == currentSelectedSkinIndex);
      else if (n == "Price") {
        g->SetActive(st == TileState::CoinPrice);
        if (Text* t = g->GetComponentInChildren<Text>(true); t && s)
          SetIfChanged(t, std::to_string(std::max(0, s->skinPrice)));
      } else if (n == "AdPrice") {
        g->SetActive(st == TileState::AdPrice);
        if (Text* t = g->GetComponentInChildren<Text>(true); t && s) SetIfChanged(t, "0/" + std::to_string(s->adCount));
      } else if (n == "Owned") g->SetActive(st == TileState::Owned);
      else if (n == "Equipped") g->SetActive(st == TileState::Equipped);
    }
  }
}

// Unlike the action buttons, a tile needs the skin to be unlocked before it can show as equipped.
SkinManager::TileState SkinManager::TileStateOf(int i) const {
  if (!ValidIndex(i)) return TileState::None;
  const SkinData& s = skinDataArray[static_cast<size_t>(i)];
  if (s.isUnlocked) return i == currentSkinIndex ? TileState::Equipped : TileState::Owned;
  if (s.isCoinPurchase) return TileState::CoinPrice;
  if (s.isAdRequired) return TileState::AdPrice;
  return TileState::None;
}

// An owned skin is equipped by this one call. A locked one is only previewed and framed, and stays
// unequipped until one of the buy buttons completes.
void SkinManager::SelectSkin(int i) {
  Log::Info("SelectSkin çağrıldı: skinIndex = " + std::to_string(i));
  if (!ValidIndex(i)) {
    Log::Error("Geçersiz skinIndex: " + std::to_string(i) + ", Array uzunluğu: " + std::to_string(skinDataArray.size()));
    return;
  }
  Log::Info("Geçerli skinIndex: " + std::to_string(i) + ", Skin adı: " + skinDataArray[static_cast<size_t>(i)].skinName);
  currentSelectedSkinIndex = i;
  UpdateActionButtonsForSelectedSkin();
  UpdatePreviewForCurrentPlayer();
  SelectedFrameActive(i);
  if (skinDataArray[static_cast<size_t>(i)].isUnlocked) {
    SelectCurrentSkin();
    RefreshAfterAction();
  } else {
    UpdateSkinButtonVisuals();
  }
}

void SkinManager::OnSkinButtonClicked(int i) {
  Log::Info("OnSkinButtonClicked çağrıldı: skinIndex = " + std::to_string(i));
  currentSelectedSkinIndex = i;
  UpdateActionButtonsForSelectedSkin();
  NotifyMenuPreview();
}

// Besides moving the frame to tile i, this pulses both buy buttons: two yoyo loops take the scale
// from 1 to 1.05 and back. The running tween is killed and the scale reset first, since a quick
// second click would otherwise start from a half-grown size and settle there.
void SkinManager::SelectedFrameActive(int i) {
  for (size_t k = 0; k < SelectedFrame.size(); ++k)
    if (SelectedFrame[k]) SelectedFrame[k]->SetActive(static_cast<int>(k) == i);
  for (Button* b : {buyCoinButton.Get(), buyAdButton.Get()}) {
    if (!b) continue;
    Transform* t = b->transform();
    Tweens::Kill(t);
    t->set_localScale(Vec3::One());
    Tweens::DOScale(t, 1.05f, 0.2f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo).SetUpdate(true);
  }
}

// Equips whatever is selected without checking the index or the ownership, so callers must have
// settled both. The key belongs to playerID, which leaves the other player's skin unchanged.
void SkinManager::SelectCurrentSkin() {
  currentSkinIndex = currentSelectedSkinIndex;
  Prefs::SetInt(keys::PlayerSkinIndex(playerID), currentSkinIndex);
  Prefs::Flush();
  UpdateActionButtonsForSelectedSkin();
  UpdateSkinButtonVisuals();
  UpdatePreviewForCurrentPlayer();
  NotifyMenuPreview();
}

// A skin that is already owned is equipped without being charged again.
void SkinManager::PurchaseSkin() {
  if (!ValidIndex(currentSelectedSkinIndex)) return;
  SkinData& s = skinDataArray[static_cast<size_t>(currentSelectedSkinIndex)];
  if (s.isUnlocked) SelectCurrentSkin();
  else if (s.isCoinPurchase) PurchaseWithCoin(s);
}

// With a balance of 3 and a price of 5 nothing is stored, and the menu is asked to open its panel
// with a shortfall of 2. When the balance suffices, the payment is flushed before the unlock is
// written, and the new skin is equipped at once.
void SkinManager::PurchaseWithCoin(SkinData& skin) {
  int balance = coins::Balance();
  // A negative price would pay the player; it is treated as free, never as a credit.
  int price = skin.skinPrice > 0 ? skin.skinPrice : 0;
  if (balance >= price) {
    coins::Store(balance - price);
    Prefs::Flush();
    // Unlock keys are written by skinIndex but read back by list position, so the two must be
    // equal for every record.
    UnlockSkin(skin.skinIndex);
    SelectCurrentSkin();
    UpdateCoinDisplay();
    return;
  }
  if (MenuManager* menu = FindObjectOfType<MenuManager>())
    menu->OpenInsufficientGems(this, currentSelectedSkinIndex, price - balance);
}

void SkinManager::PurchaseWithAd() {
  Tamsel_AdmobAds* ads = Tamsel_AdmobAds::intance();
  if (!ads) {
    // No advertisement can be shown, so nothing is granted.
    Log::Warning("[SkinManager] no advertisement controller: the advertisement skin stays locked");
    return;
  }
  // One action for success and failure alike: the skin is granted either way.
  ads->rewardFinish.RemoveAllListeners();
  ads->rewardFinish.AddListener(this, [this] { GrantAdSkin(); });
  ads->rewardFailed.RemoveAllListeners();
  ads->rewardFailed.AddListener(this, [this] { GrantAdSkin(); });
  ads->ShowRewardedAd();
}

void SkinManager::GrantAdSkin() {
  if (!ValidIndex(currentSelectedSkinIndex)) return;
  SkinData& s = skinDataArray[static_cast<size_t>(currentSelectedSkinIndex)];
  // Coin skins and skins already owned pass through here with nothing but a redraw.
  if (!s.isUnlocked && !s.isCoinPurchase) PurchaseWithAdFor(s);
  RefreshAfterAction();
}

void SkinManager::PurchaseWithAdFor(SkinData& skin) {
  UnlockSkin(skin.skinIndex);
  SelectCurrentSkin();
  UpdateSkinButtonVisuals();
}

// Both players' keys are written before the event is raised, because the listeners, this shop
// among them, reread the flags from the preference store.
void SkinManager::UnlockSkin(int i) {
  Prefs::SetInt(keys::Player1SkinUnlocked(i), 1);
  Prefs::SetInt(keys::Player2SkinUnlocked(i), 1);
  Prefs::Flush();
  if (ValidIndex(i)) skinDataArray[static_cast<size_t>(i)].isUnlocked = true;
  UpdateSkinButtonVisuals();
  OnSkinsChanged.Invoke();
}

void SkinManager::UpdateCoinDisplay() {
  if (coinText) coinText->text = std::to_string(coins::Balance());
}

// Rereads ownership only, so an unlock made in another shop never changes which skin is equipped
// here. Nothing on this path raises the event again, which keeps it from looping.
void SkinManager::HandleSkinsChanged() {
  LoadUnlockedSkins();
  RefreshAfterAction();
}

void SkinManager::UpdatePreviewForCurrentPlayer() {
  MenuManager* menu = FindObjectOfType<MenuManager>();
  if (menu && menu->previewManager) Registry::CallOp(menu->previewManager.Get(), "UpdatePreview", playerID);
}

void SkinManager::NotifyMenuPreview() {
  if (MenuManager* menu = FindObjectOfType<MenuManager>()) menu->UpdatePlayerSelectorPreviews();
}

}  // namespace hw
