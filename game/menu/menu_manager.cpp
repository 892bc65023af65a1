/*
 * Runs the menu from its first view to the loading of a play scene. Start fills it from stored
 * progress, coins and selections, and opens a level panel at once if a run asked for one. Choosing
 * a level sets selectedLevelIndex and isTwoPlayerMode and leads to a shop, in two-player mode by
 * way of the player selector; StartGameFromShop then reads both fields to store the level and load
 * the scene. Endless runs have their own shop and loader. The _pending fields hold a purchase that
 * lacked coins until it is settled or its panel is closed.
 */
#include "game/menu/menu_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/render/render_quality.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tweens.h"
#include "game/ads/tamsel_admob_ads.h"
#include "game/audio/sound_manager.h"
#include "game/core/coin_bank.h"
#include "game/core/pref_keys.h"
#include "game/core/progress.h"
#include "game/core/scene_names.h"
#include "game/loading/loading_manager.h"
#include "game/menu/color_manager.h"
#include "game/menu/shop_panel_manager.h"
#include "game/menu/skin_manager.h"

namespace hw {
namespace {

bool Active(const Ref<GameObject>& g) { return g && g->activeSelf(); }

// Looks at direct children only and switches every one that bears the name; those already in the
// wanted state are left alone.
void ShowChild(Transform* t, std::string_view name, bool on) {
  for (Transform* c : t->children())
    if (GameObject* g = c->gameObject(); g->name() == name && g->activeSelf() != on) g->SetActive(on);
}

void SetActive(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

// Gives null for an index outside the list as well as for an empty entry, so the button, bar and
// text lists may be shorter than the number of levels.
template <typename T>
T* At(const std::vector<Ref<T>>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)].Get() : nullptr;
}

// Tries the component itself, then one on the same object, then the skin manager a shop panel
// refers to. The result may still be null.
SkinManager* SkinManagerOf(Component* c) {
  if (!c) return nullptr;
  if (auto* s = dynamic_cast<SkinManager*>(c)) return s;
  if (auto* s = c->GetComponent<SkinManager>()) return s;
  if (auto* spm = dynamic_cast<ShopPanelManager*>(c)) return spm->skinManager.Get();
  return nullptr;
}

void SetLocked(Button* b, bool locked) {
  for (Transform* c : b->transform()->children())
    if (c->gameObject()->name() == "Locked") c->gameObject()->SetActive(locked);
}

}  // namespace

void MenuManager::Awake() {
  // Every visit to the menu starts at quality level 0.
  qualityLevel = 0;
  QualitySettings::SetQualityLevel(0);
  // The stored level is reset along with the live one, so a choice made on an earlier visit does
  // not carry over.
  Prefs::SetInt(keys::kQualityLevel, 0);
  Prefs::Flush();
}

void MenuManager::Start() {
  if (SoundManager::Instance()) SetupSoundSliders();
  else StartRoutine(WaitForSoundManager());
  ShowBestScoreText();
  // Panels may have been left active in the scene file, so all are closed before the hand-off
  // below decides which one opens.
  for (const Ref<GameObject>* p : {&LevelPanel, &twoPlayerLevelPanel, &shopSingle, &shopP1, &shopP2, &shopEndless, &playerSelectorPanel})
    SetActive(*p, false);
  CheckLevelLocks();
  for (UIImage* i : {player1SkinImage.Get(), player2SkinImage.Get(), player1ColorImage.Get(), player2ColorImage.Get()})
    if (i) i->preserveAspect = true;
  UpdatePlayerSelectorPreviews();
  UpdateAllShopCoinTexts();
  UpdatePlayerSelectorCoinsText();
  SetActive(mainMenuBg, true);
  // 0 means no run asked for a panel, 2 asks for the two-player levels, and any other value for
  // the single-player ones. The title, shown just before, is hidden again when a panel is asked
  // for.
  int mode = progress::ConsumeMenuHandOff();
  if (mode != 0) {
    if (mode == 2) {
      SetActive(twoPlayerLevelPanel, true);
      if (twoPlayerLevelPanel) {
        UpdatePlayerSelectorPreviews();
        UpdateAllShopCoinTexts();
        UpdatePlayerSelectorCoinsText();
      }
    } else {
      SetActive(LevelPanel, true);
    }
    SetActive(mainMenuBg, false);
  }
}

// Looks again every 0.1 seconds until a sound manager exists; the sliders stay unconnected until
// then.
Routine MenuManager::WaitForSoundManager() {
  while (!SoundManager::Instance()) co_await WaitForSeconds(0.1);
  SetupSoundSliders();
}

void MenuManager::SetupSoundSliders() {
  SoundManager* sm = SoundManager::Instance();
  if (!sm) return;
  // The listeners outlive this call, so they hold a Ref and test it on each change instead of
  // relying on the raw pointer.
  Ref<SoundManager> ref(sm);
  if (Slider* s = musicSlider.Get()) {
    // Clearing first keeps a repeated setup from stacking listeners, but it also drops those that
    // anything else added to the slider.
    s->onValueChanged.RemoveAllListeners();
    s->onValueChanged.AddListener(this, [ref, s] { if (ref) ref->OnMusicSliderChanged(s->value()); });
    s->set_value(sm->GetMusicVolume01());
  }
  if (Slider* s = sfxSlider.Get()) {
    s->onValueChanged.RemoveAllListeners();
    s->onValueChanged.AddListener(this, [ref, s] { if (ref) ref->OnSfxSliderChanged(s->value()); });
    s->set_value(sm->GetSfxVolume01());
  }
}

// The distance is rounded to whole metres: 123.6 reads "124 m", and with nothing stored the text
// is "0 m".
void MenuManager::ShowBestScoreText() {
  if (!BestScoreText) return;
  char buf[32];
  // The distance with its unit, as the endless run shows it.
  std::snprintf(buf, sizeof buf, "%.0f m", static_cast<double>(Prefs::GetFloat(keys::kBestScoreMeter, 0.0f)));
  BestScoreText->text = buf;
}

// --- levels

bool MenuManager::IsLevelUnlocked(int i) { return progress::IsLevelUnlocked(i); }

float MenuManager::GetLevelProgress(int i) { return Prefs::GetFloat(keys::LevelProgress(i), 0.0f); }

// The limits belong to the higher band: 50 is already the middle colour, 99.9 still is, and 100
// gets the full colour.
Color MenuManager::ProgressColor(float p) const {
  if (p >= 100.0f) return progressFullColor;
  if (p >= 50.0f) return progressMidColor;
  return progressLowColor;
}

// Finds the unlocked level whose successor is locked; with several such levels the highest wins.
// If only levels 0 to 2 are open the result is 2. It is -1 when no level is open.
int MenuManager::BreathingLevel() {
  int frontier = -1;
  for (int i = 0; i < TOTAL_LEVELS; ++i) {
    if (!IsLevelUnlocked(i)) continue;
    // The last level has no successor to test, so once open it is the answer itself.
    if (i == TOTAL_LEVELS - 1) return i;
    if (!IsLevelUnlocked(i + 1)) frontier = i;
  }
  return frontier;
}

// Brings both sets of level tiles in line with the stored progress. Call it again after changing
// that progress, since the tiles do not follow it by themselves.
void MenuManager::CheckLevelLocks() {
  for (int i = 0; i < TOTAL_LEVELS; ++i) {
    bool unlocked = IsLevelUnlocked(i);
    float progress = GetLevelProgress(i);
    for (const auto* arr : {&levelButtons_Single, &levelButtons_Multiplayer}) {
      Button* b = At(*arr, i);
      if (!b) continue;
      b->interactable = unlocked;
      SetLocked(b, !unlocked);
    }
    UpdateLevelProgressBar(i, progress);
  }
  // This must follow the loop, because a button whose interactable flag is still false gets no
  // breathing.
  ApplyBreathingToLastUnlocked(BreathingLevel());
}

// The progress is a percentage and goes to the slider unscaled, so the bars need a range of 0 to
// 100.
void MenuManager::UpdateLevelProgressBar(int i, float p) {
  Color c = ProgressColor(p);
  for (const auto* arr : {&levelProgressBars_Single, &levelProgressBars_Multiplayer}) {
    Slider* s = At(*arr, i);
    if (!s) continue;
    s->set_value(p);
    if (RectTransformUI* fill = s->fillRect.Get())
      if (UIImage* img = fill->GetComponent<UIImage>()) img->color = c;
  }
  UpdateLevelProgressText(i, p);
}

// A progress of 62.4 reads "62%"; the doubled sign in the format prints a single one.
void MenuManager::UpdateLevelProgressText(int i, float p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f%%", static_cast<double>(p));
  for (const auto* arr : {&levelProgressTexts_Single, &levelProgressTexts_Multiplayer})
    if (Text* t = At(*arr, i)) t->text = buf;
}

// Works in two passes: every tile is first put back to rest, then the chosen level is animated in
// both lists. This way the level that was highlighted before loses its mark, and a negative index
// leaves all tiles at rest.
void MenuManager::ApplyBreathingToLastUnlocked(int index) {
  for (const auto* arr : {&levelButtons_Single, &levelButtons_Multiplayer})
    for (const Ref<Button>& b : *arr) {
      if (!b) continue;
      Transform* t = b->transform();
      // The tween has to stop before the scale is restored, or it would go on changing it.
      Tweens::Kill(t);
      if (auto it = _originalScales.find(t); it != _originalScales.end()) t->set_localScale(it->second);
      ShowChild(t, "Next", false);
    }
  if (index < 0) return;
  for (const auto* arr : {&levelButtons_Single, &levelButtons_Multiplayer}) {
    Button* b = At(*arr, index);
    if (!b || !b->interactable) continue;
    StartBreathingTween(b->transform(), 1.08f, 0.9f);
    // The level to play next also wears its highlight (a tile's child "Next").
    ShowChild(b->transform(), "Next", true);
  }
}

// The resting scale is recorded the first time a tile breathes and reused from then on. Reading it
// afresh on each start could catch the tile half grown, and it would swell a little more every
// time. With a rest of 1 and m = 1.08 the tile moves between 1 and 1.08, taking d for each
// direction.
void MenuManager::StartBreathingTween(Transform* target, float m, float d) {
  if (!target) return;
  auto it = _originalScales.find(target);
  if (it == _originalScales.end()) it = _originalScales.emplace(target, target->localScale()).first;
  Vec3 rest = it->second;
  target->set_localScale(rest);
  Tweens::DOScale(target, rest * m, d).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
}

// Overwrites every level's stored progress with 100, so the real progress is lost; the tiles are
// then refreshed from the new values.
void MenuManager::UnlockAllLevels() {
  for (int i = 0; i < TOTAL_LEVELS; ++i) Prefs::SetFloat(keys::LevelProgress(i), 100.0f);
  Prefs::Flush();
  CheckLevelLocks();
}

// --- panels

void MenuManager::ShowLevelPanel() { SetActive(LevelPanel, true); }
void MenuManager::HideLevelPanel() {
  SetActive(LevelPanel, false);
  ShowTitleUnderLevelPanels();
}
void MenuManager::ShowTitleUnderLevelPanels() {
  // A level panel opened by the hand-off from a run has no title view under it:
  // leaving it shows the title again instead of an empty screen.
  bool levelPanelOpen =
      (LevelPanel && LevelPanel->activeSelf()) || (twoPlayerLevelPanel && twoPlayerLevelPanel->activeSelf());
  // Closing one level panel while the other is still open leaves the title as it was.
  if (!levelPanelOpen) SetActive(mainMenuBg, true);
}
void MenuManager::ShowTwoPlayerLevelPanel() {
  // Without the panel there is nothing to refresh. Otherwise pictures and coin counts are read
  // again on each opening, since shops may have changed them in the meantime.
  if (!twoPlayerLevelPanel) return;
  twoPlayerLevelPanel->SetActive(true);
  UpdatePlayerSelectorPreviews();
  UpdateAllShopCoinTexts();
  UpdatePlayerSelectorCoinsText();
}
void MenuManager::HideTwoPlayerLevelPanel() {
  SetActive(twoPlayerLevelPanel, false);
  ShowTitleUnderLevelPanels();
}

void MenuManager::HideAllPreviews() {
  // The preview manager is held as a plain component and reached by operation name, so this string
  // must match the name registered for it.
  if (previewManager) Registry::CallOp(previewManager.Get(), "SetAllPreviewsInactive");
}
void MenuManager::HideShopSingle() { if (shopSingle) { shopSingle->SetActive(false); HideAllPreviews(); } }
void MenuManager::HideShopP1() { if (shopP1) { shopP1->SetActive(false); HideAllPreviews(); } }
void MenuManager::HideShopP2() { if (shopP2) { shopP2->SetActive(false); HideAllPreviews(); } }
void MenuManager::HideShopEndless() { if (shopEndless) { shopEndless->SetActive(false); HideAllPreviews(); } }

// --- shops before a run

void MenuManager::OpenShop(GameObject* panel, Component* manager, int playerID) {
  panel->SetActive(true);
  // The player is set before the shop is shown, so that the panel opens for the right one.
  Registry::CallOp(manager, "SelectPlayer", playerID);
  Registry::CallOp(manager, "ShowShopPanel");
  if (previewManager) {
    // The operation is looked up first, and a preview manager whose type does not offer it is left
    // alone.
    if (auto* pm = previewManager.Get(); pm && Registry::Of(pm) && Registry::Of(pm)->FindOp("SetActiveShopPanel"))
      Registry::CallOp(pm, "SetActiveShopPanel", playerID);
  }
  TryUpdateCoinDisplay(manager);
}

// The WithLock forms test the lock at the moment of the click and ignore a locked level; the plain
// forms do no such test.
void MenuManager::ShowShopPanelForSinglePlayerWithLock(int i) {
  if (IsLevelUnlocked(i)) ShowShopPanelForSinglePlayer(i);
}
void MenuManager::ShowShopPanelForTwoPlayerWithLock(int i) {
  if (IsLevelUnlocked(i)) ShowShopPanelForTwoPlayer(i);
}

void MenuManager::ShowShopPanelForSinglePlayer(int i) {
  // Nothing is loaded yet: the level and mode are kept here until StartGameFromShop reads them.
  selectedLevelIndex = i;
  isTwoPlayerMode = false;
  if (shopSingle && shopSingleManager) OpenShop(shopSingle.Get(), shopSingleManager.Get(), 1);
}

void MenuManager::StartEndlessGame() {
  // -1 marks that no level is chosen, which makes StartGameFromShop refuse. The endless run is
  // started by StartEndlessGameFromShop instead.
  selectedLevelIndex = -1;
  isTwoPlayerMode = false;
  if (shopEndless && shopEndlessManager) OpenShop(shopEndless.Get(), shopEndlessManager.Get(), 1);
}

void MenuManager::ShowShopPanelForNextLevel() {
  int next = BreathingLevel();
  // With no level open, -1 is replaced by level 0 so that a valid index is always passed on.
  ShowShopPanelForSinglePlayer(next >= 0 ? next : 0);
}

// The players visit their shops from the selector, so the level has to be remembered across
// several panels before the run starts.
void MenuManager::ShowShopPanelForTwoPlayer(int i) {
  selectedLevelIndex = i;
  isTwoPlayerMode = true;
  ShowPlayerSelector();
}

void MenuManager::ShowPlayerSelector() {
  if (!playerSelectorPanel) return;
  playerSelectorPanel->SetActive(true);
  UpdatePlayerSelectorPreviews();
  UpdateAllShopCoinTexts();
  UpdatePlayerSelectorCoinsText();
  // Runs last on purpose: the update above prefers the skin selected in each shop, and this one
  // puts the stored skin's picture over it.
  ExtraUpdatePlayerSelectorPreviews();
}

void MenuManager::SelectPlayerForShop(int p) {
  // Any player number other than 1 or 2 yields null and ends the call below, before a panel has
  // changed.
  GameObject* panel = p == 1 ? shopP1.Get() : p == 2 ? shopP2.Get() : nullptr;
  Component* manager = p == 1 ? shopP1Manager.Get() : p == 2 ? shopP2Manager.Get() : nullptr;
  if (!panel || !manager) return;
  panel->SetActive(true);
  Registry::CallOp(manager, "SelectPlayer", p);
  Registry::CallOp(manager, "ShowShopPanel");
  if (previewManager) Registry::CallOp(previewManager.Get(), "SetActiveShopPanel", p);
  // The selector gives way to the shop only after both panel and manager were found, so a missing
  // shop leaves the player where they were.
  SetActive(playerSelectorPanel, false);
  UpdatePlayerSelectorPreviews();
  UpdatePlayerSelectorCoinsText();
  TryUpdateCoinDisplay(manager);
}

// --- runs

void MenuManager::StartGameFromShop() {
  // The first test stops a second click from starting another load; the second covers an endless
  // choice, which has no level index.
  if (isLoadingScene || selectedLevelIndex < 0) return;
  Log::Info("WaitForInputAfterRevival");
  Time::setTimeScale(1.0f);
  // A scene the build does not hold is not loading: the overlay says so and goes, and
  // the menu must still start the next choice.
  isLoadingScene = SceneManager::BuildIndexOf(isTwoPlayerMode ? scenes::kTwoPlayer : scenes::kLevels) >= 0;
  if (isTwoPlayerMode) StartTwoPlayerGame(selectedLevelIndex);
  else StartLevelGame(selectedLevelIndex);
}

void MenuManager::StartLevelGameWithLock(int i) {
  if (IsLevelUnlocked(i)) StartLevelGame(i);
}
void MenuManager::StartTwoPlayerGameWithLock(int i) {
  if (IsLevelUnlocked(i)) StartTwoPlayerGame(i);
}

void MenuManager::StartLevelGame(int i) {
  // The level index is stored and flushed before the load starts, because the routine is told only
  // the scene name.
  Prefs::SetInt(keys::kLevelIndex, i);
  Prefs::Flush();
  StartRoutine(LoadSceneRoutine(scenes::kLevels));
}

void MenuManager::StartTwoPlayerGame(int i) {
  Prefs::SetInt(keys::kLevelIndex, i);
  Prefs::Flush();
  StartRoutine(LoadSceneRoutine(scenes::kTwoPlayer));
}

// The name is taken by value because a coroutine keeps its own copy of it across suspensions,
// while a reference could outlive the caller's string.
Routine MenuManager::LoadSceneRoutine(std::string scene) {
  // With a loading manager present it takes over the whole load, with a minimum time of 4. The
  // steps below serve a menu without one.
  if (LoadingManager* lm = LoadingManager::Instance()) {
    lm->LoadSceneWithMinTime(scene, 4.0f);
    co_return;
  }
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(scene);
  if (!op) co_return;  // not in the build; the scene manager said so
  // Activation is held back until the load has reached 0.9 and a further 0.1 seconds have passed,
  // so the menu stays up until the new scene is ready. Testing isDone as well ends the wait for an
  // operation that has already finished.
  op->allowSceneActivation = false;
  while (op->progress() < 0.9f && !op->isDone()) co_await NextFrame();
  co_await WaitForSeconds(0.1);
  op->allowSceneActivation = true;
  while (!op->isDone()) co_await NextFrame();
}

void MenuManager::StartEndlessGameFromShop() { StartRoutine(LoadEndlessRoutine()); }

Routine MenuManager::LoadEndlessRoutine() {
  // Waits one frame, so the load does not begin inside the click that asked for it.
  co_await NextFrame();
  if (LoadingManager* lm = LoadingManager::Instance()) lm->LoadSceneWithMinTime(scenes::kEndless, 4.0f);
  else SceneManager::LoadScene(scenes::kEndless);
}

// --- coins and settings

void MenuManager::UpdatePlayerSelectorCoinsText() {
  if (playerSelectorCoinsText) playerSelectorCoinsText->text = std::to_string(coins::Balance());
}

// A manager that leads to no skin manager, or a null one, is passed over, so callers need not
// check their shops.
void MenuManager::TryUpdateCoinDisplay(Component* manager) {
  if (SkinManager* s = SkinManagerOf(manager)) s->UpdateCoinDisplay();
}

void MenuManager::UpdateAllShopCoinTexts() {
  for (const Ref<Component>* m : {&shopSingleManager, &shopP1Manager, &shopP2Manager, &shopEndlessManager}) TryUpdateCoinDisplay(m->Get());
}

void MenuManager::SetQualityLevel(int q) {
  qualityLevel = q;
  // The renderer's level (clamped to the levels it has) holds for the rest of the
  // visit and in the play scenes.
  QualitySettings::SetQualityLevel(q);
  // The value is stored as given, and holds until Awake puts 0 back on the next visit.
  Prefs::SetInt(keys::kQualityLevel, q);
  Prefs::Flush();
}

// --- not enough coins

void MenuManager::OpenInsufficientGems(SkinManager* requester, int skinIndex, int shortfall) {
  // The purchase is remembered so that OnWatchAdForCoins can take it up again; a second request
  // replaces the first.
  _pendingSkinRequester = requester;
  _pendingSkinIndex = skinIndex;
  _pendingShortfall = shortfall;
  if (shortfallText) shortfallText->text = std::to_string(std::max(0, shortfall));
  SetActive(insufficentGemsPanel, true);
}

void MenuManager::CloseInsufficientGems() {
  SetActive(insufficentGemsPanel, false);
  // Closing the panel also forgets the purchase, so coins gained later do not buy a skin the
  // player gave up on.
  _pendingSkinRequester = nullptr;
  _pendingSkinIndex = -1;
  _pendingShortfall = 0;
}

void MenuManager::OnWatchAdForCoins() {
  int total = coins::Balance() + 100;
  coins::Store(total);
  Log::Info("Coin:xxxxxxxx " + std::to_string(total));
  Prefs::Flush();
  // Hidden shops are included, so their balance is already right when they are opened.
  for (SkinManager* s : FindObjectsOfType<SkinManager>(true)) s->UpdateCoinDisplay();
  UpdatePlayerSelectorCoinsText();
  // The purchase that opened the panel is taken up again: bought when the balance
  // now covers it, else the panel stays with what is still missing.
  SkinManager* shop = _pendingSkinRequester.Get();
  // The purchase resumes only if the shop still exists, the index still fits its list and the
  // panel is still open.
  if (shop && shop->ValidIndex(_pendingSkinIndex) && Active(insufficentGemsPanel)) {
    SkinData& skin = shop->skinDataArray[static_cast<size_t>(_pendingSkinIndex)];
    int price = std::max(0, skin.skinPrice);
    // For a price of 500 and a new total of 320 the panel stays with 180 missing; at 420 it shows
    // 80, and at 520 the skin is bought.
    if (!skin.isUnlocked && skin.isCoinPurchase && total < price) {
      OpenInsufficientGems(shop, _pendingSkinIndex, price - total);
      return;
    }
    if (!skin.isUnlocked && skin.isCoinPurchase) {
      // Copied first, because CloseInsufficientGems sets _pendingSkinIndex back to -1.
      int index = _pendingSkinIndex;
      CloseInsufficientGems();
      // The bought skin becomes the shop's selection before the refreshes below, so they show the
      // right one.
      shop->currentSelectedSkinIndex = index;
      shop->PurchaseWithCoin(skin);
      shop->UpdateActionButtonsForSelectedSkin();
      shop->UpdateSkinButtonVisuals();
      shop->NotifyMenuPreview();
      return;
    }
  }
  CloseInsufficientGems();
}

void MenuManager::ShowAdForCoins() {
  Tamsel_AdmobAds* ads = Tamsel_AdmobAds::intance();
  if (!ads) {
    Log::Warning("[MenuManager] no advertisement controller: no coins for an advertisement");
    return;
  }
  // Earlier listeners are removed first; otherwise each press would add another and a single
  // advertisement would be answered several times.
  ads->rewardFinish.RemoveAllListeners();
  ads->rewardFinish.AddListener(this, [this] { OnWatchAdForCoins(); });
  ads->rewardFailed.RemoveAllListeners();
  ads->rewardFailed.AddListener(this, [this] { OnWatchAdForCoins(); });
  ads->ShowRewardedAd();
}

// --- selector previews

bool MenuManager::TryFetchSelectedSkinSprite(Component* manager, SpriteRef& sprite) {
  sprite = nullptr;
  SkinManager* s = SkinManagerOf(manager);
  // An empty list is turned away here because it has no entry that the clamped index could name.
  if (!s || s->skinDataArray.empty()) return false;
  // This is the shop's current selection, which need not be the stored skin.
  int i = CatalogueIndex(s->currentSelectedSkinIndex, static_cast<int>(s->skinDataArray.size()));
  sprite = s->skinDataArray[static_cast<size_t>(i)].skinImage;
  return sprite != nullptr;
}

// Looks up the stored skin, first in the shop serving this player, even a hidden one, then in
// skinCatalog. The catalogue steps in when there is no such shop or its entry has no picture.
bool MenuManager::TryFetchSelectedSkinSpriteForPlayer(int p, SpriteRef& sprite) const {
  sprite = nullptr;
  SkinManager* shop = nullptr;
  for (SkinManager* s : FindObjectsOfType<SkinManager>(true))
    if (s->playerID == p) { shop = s; break; }
  int index = Prefs::GetInt(keys::PlayerSkinIndex(p), 0);
  // Clamps for each list separately: a stored 7 stays 7 among 10 skins but becomes 4 among 5. The
  // list must not be empty, so both uses test that first.
  auto clampTo = [index](size_t n) { return static_cast<size_t>(CatalogueIndex(index, static_cast<int>(n))); };
  if (shop && !shop->skinDataArray.empty()) {
    const SkinData& d = shop->skinDataArray[clampTo(shop->skinDataArray.size())];
    if (d.skinImage) {
      sprite = d.skinImage;
      return true;
    }
  }
  if (skinCatalog.empty()) return false;
  const SkinData& d = skinCatalog[clampTo(skinCatalog.size())];
  sprite = d.skinImage;
  return sprite != nullptr;
}

bool MenuManager::TryFetchSelectedColor(Component* manager, SpriteRef& colorSprite, Color& colorValue) {
  // The shop controllers of this game keep their colour list on the colour shop,
  // not on themselves, so the search through the controller finds no list; the
  // per-player fallback supplies the swatch.
  colorSprite = nullptr;
  colorValue = Color::White();
  (void)manager;
  return false;
}

// Always succeeds, so the preview always gets a colour. Without a shop list the stored index has
// nothing to point into, and the player's fallback colour is used.
bool MenuManager::TryFetchSelectedColorForPlayer(int p, SpriteRef& colorSprite, Color& colorValue) {
  colorSprite = nullptr;
  colorValue = Color::White();
  ColorManager* shop = nullptr;
  for (ColorManager* c : FindObjectsOfType<ColorManager>(true))
    if (c->playerID == p) { shop = c; break; }
  int index = Prefs::GetInt(keys::PlayerColorIndex(p), ColorManager::GetStaticFallbackDefaultIndex(p));
  if (shop && !shop->colorDataArray.empty()) {
    int n = static_cast<int>(shop->colorDataArray.size());
    const ColorData& d = shop->colorDataArray[static_cast<size_t>(CatalogueIndex(index, n))];
    colorSprite = d.colorImage;
    colorValue = d._colorValue;
    // Opacity is forced, so an entry saved with a lower alpha still shows as a solid swatch.
    colorValue.a = 1;
    return true;
  }
  colorValue = ColorManager::GetStaticFallbackColorValue(p);
  colorValue.a = 1;
  return true;
}

// The colour goes to the swatch if there is one, and the skin picture is tinted only in its
// absence. White leaves a swatch picture in its own colours.
void MenuManager::ApplyColorResult(UIImage* skin, UIImage* swatch, const SpriteRef& picture, Color colour) {
  if (swatch) {
    swatch->sprite = picture;
    swatch->color = Color::White();
    // A swatch without a picture shows the colour itself.
    if (!picture) swatch->color = colour;
  } else if (skin) {
    colour.a = 1;
    skin->color = colour;
  }
}

void MenuManager::UpdatePlayerSelectorPreviews() {
  for (int p = 1; p <= 2; ++p) {
    UIImage* S = p == 1 ? player1SkinImage.Get() : player2SkinImage.Get();
    UIImage* C = p == 1 ? player1ColorImage.Get() : player2ColorImage.Get();
    Component* M = p == 1 ? shopP1Manager.Get() : shopP2Manager.Get();
    // Without a skin image the player is skipped altogether, colour swatch included.
    if (!S) continue;
    SpriteRef pic;
    // The shop's selection is tried first and the stored skin second. If neither has a picture,
    // the image keeps the one it shows.
    bool ok = M ? (TryFetchSelectedSkinSprite(M, pic) || TryFetchSelectedSkinSpriteForPlayer(p, pic)) : TryFetchSelectedSkinSpriteForPlayer(p, pic);
    if (ok) S->sprite = pic;
    SpriteRef cpic;
    Color col;
    if ((M && TryFetchSelectedColor(M, cpic, col)) || TryFetchSelectedColorForPlayer(p, cpic, col)) ApplyColorResult(S, C, cpic, col);
  }
}

// Uses the stored skin alone and leaves the colours untouched.
void MenuManager::ExtraUpdatePlayerSelectorPreviews() {
  for (int p = 1; p <= 2; ++p) {
    UIImage* S = p == 1 ? player1SkinImage.Get() : player2SkinImage.Get();
    SpriteRef pic;
    if (S && TryFetchSelectedSkinSpriteForPlayer(p, pic)) S->sprite = pic;
  }
}

}  // namespace hw
