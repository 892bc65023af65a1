#pragma once
// The controller of the main menu: the single- and two-player level panels with
// their locks, progress bars and the breathing button of the next level, the
// four shop panels opened before a run, the player selector and its previews,
// the volume sliders, the coin and best-distance texts, graphics quality and the
// not-enough-coins panel. Runs start through the loading overlay ("_Level_1-10",
// "TwoPlayer", "Endless") with "LevelIndex" written first.
//
// Start-up order: sliders (now, or once the music manager exists), best
// distance, every panel hidden, level locks, selector previews and coin texts,
// the title background, then the hand-off of a finished run ("MM_ReturnFromGame"
// = 1 opens the level panel of "MM_OpenPanelMode", once; both keys are deleted).
// That panel has no title view under it, so hiding a level panel shows the
// title view again when no level panel is left open: every Back leads to a
// screen with buttons, however the menu was entered.
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/menu/shop_data.h"

namespace hw {

class SkinManager;

class MenuManager : public Component {
 public:
  static constexpr int TOTAL_LEVELS = 20;

  Ref<GameObject> LevelPanel;
  Ref<GameObject> twoPlayerLevelPanel;
  Ref<GameObject> mainMenuBg;
  Ref<Text> BestScoreText;
  Ref<Slider> musicSlider;
  Ref<Slider> sfxSlider;
  Ref<GameObject> shopSingle, shopP1, shopP2, shopEndless;
  Ref<GameObject> playerSelectorPanel;
  Ref<Component> shopSingleManager, shopP1Manager, shopP2Manager, shopEndlessManager;
  Ref<UIImage> player1SkinImage, player2SkinImage, player1ColorImage, player2ColorImage;
  Ref<Text> playerSelectorCoinsText;
  std::vector<SkinData> skinCatalog;
  Ref<Component> previewManager;
  std::vector<Ref<Button>> levelButtons_Single, levelButtons_Multiplayer;
  std::vector<Ref<Slider>> levelProgressBars_Single, levelProgressBars_Multiplayer;
  std::vector<Ref<Text>> levelProgressTexts_Single, levelProgressTexts_Multiplayer;
  Color progressLowColor{1, 0.92f, 0.016f, 1};
  Color progressMidColor{1, 0.5f, 0, 1};
  Color progressFullColor{0.1f, 0.8f, 0.2f, 1};
  Ref<GameObject> insufficentGemsPanel;
  // The panel's figure of coins still missing for the pending purchase.
  Ref<Text> shortfallText;
  Ref<SkinManager> _pendingSkinRequester;
  int _pendingSkinIndex = -1;
  int _pendingShortfall = 0;
  bool isLoadingScene = false;
  int selectedLevelIndex = -1;
  bool isTwoPlayerMode = false;
  // The graphics quality level in force (what the engine's quality switch is given).
  int qualityLevel = 0;

  void Awake() override;
  void Start() override;

  // Panels
  void ShowLevelPanel();
  void HideLevelPanel();
  void ShowTwoPlayerLevelPanel();
  void HideTwoPlayerLevelPanel();
  void HideShopSingle();
  void HideShopP1();
  void HideShopP2();
  void HideShopEndless();
  void HideAllPreviews();
  // Shop before a run
  void ShowShopPanelForSinglePlayerWithLock(int levelIndex);
  void ShowShopPanelForTwoPlayerWithLock(int levelIndex);
  void ShowShopPanelForSinglePlayer(int levelIndex);
  void ShowShopPanelForTwoPlayer(int levelIndex);
  // The title's shop: the single-player shop for the level that breathes (the
  // next one to play), so its START plays that level.
  void ShowShopPanelForNextLevel();
  // The player selector again (the Back of a player's shop), keeping the chosen
  // level and mode so that START still starts the race.
  void ShowPlayerSelector();
  void SelectPlayerForShop(int playerID);
  void StartEndlessGame();
  // Starting a run
  void StartGameFromShop();
  void StartLevelGame(int levelIndex);
  void StartTwoPlayerGame(int levelIndex);
  void StartLevelGameWithLock(int levelIndex);
  void StartTwoPlayerGameWithLock(int levelIndex);
  void StartEndlessGameFromShop();
  // Levels
  void CheckLevelLocks();
  void RefreshLevelLocks() { CheckLevelLocks(); }
  void RefreshLevelProgress() { CheckLevelLocks(); }
  static bool IsLevelUnlocked(int levelIndex);
  static bool CanStartLevel(int levelIndex) { return IsLevelUnlocked(levelIndex); }
  static float GetLevelProgress(int levelIndex);
  void UpdateLevelProgressBar(int levelIndex, float progress);
  void UpdateLevelProgressText(int levelIndex, float progress);
  void ApplyBreathingToLastUnlocked(int index);
  void StartBreathingTween(Transform* target, float scaleMultiplier, float duration);
  void UnlockAllLevels();
  // The bar colour for a progress value.
  Color ProgressColor(float progress) const;
  // The level whose button breathes for the stored progress (-1: none).
  static int BreathingLevel();
  // Coins and settings
  void UpdatePlayerSelectorCoinsText();
  void UpdateAllShopCoinTexts();
  static void TryUpdateCoinDisplay(Component* manager);
  void ShowBestScoreText();
  void SetQualityLevel(int qualityLevel);
  void SetupSoundSliders();
  // Not enough coins
  void OpenInsufficientGems(SkinManager* requester, int skinIndex, int shortfall);
  void CloseInsufficientGems();
  // Credits 100 coins. With a purchase pending (the not-enough-coins panel is open)
  // the purchase then goes through when the balance covers it, closing the panel;
  // otherwise the panel stays open with the new shortfall. Without one the panel closes.
  void OnWatchAdForCoins();
  // The +100 coins buttons: a rewarded advertisement, then OnWatchAdForCoins (also
  // when it could not be shown, as every rewarded caller does). Nothing without an
  // advertisement controller.
  void ShowAdForCoins();
  // Selector previews
  void UpdatePlayerSelectorPreviews();
  void ExtraUpdatePlayerSelectorPreviews();
  static bool TryFetchSelectedSkinSprite(Component* manager, SpriteRef& sprite);
  bool TryFetchSelectedSkinSpriteForPlayer(int playerId, SpriteRef& sprite) const;
  static bool TryFetchSelectedColor(Component* manager, SpriteRef& colorSprite, Color& colorValue);
  static bool TryFetchSelectedColorForPlayer(int playerId, SpriteRef& colorSprite, Color& colorValue);

 private:
  Routine WaitForSoundManager();
  Routine LoadSceneRoutine(std::string sceneName);
  Routine LoadEndlessRoutine();
  void OpenShop(GameObject* panel, Component* manager, int playerID);
  void ShowTitleUnderLevelPanels();
  void ApplyColorResult(UIImage* skin, UIImage* swatch, const SpriteRef& picture, Color colour);
  std::map<const Transform*, Vec3> _originalScales;
  std::vector<Ref<Transform>> breathing_;
};

}  // namespace hw
