/*
 * Registers the menu's component types, and the small records they hold, under text names tied to
 * C++ members and methods. RegisterMenuTypes is the entry point: it prepares the preview layer,
 * the skin meshes, the record fields and the named sprites, then adds one block per component.
 * Field ties a name to a data member, Op to a method, AddOp to a lambda that adapts a call, and
 * Property to a computed value. Both functions do their work once per run. The strings are
 * separate from the C++ identifiers, so renaming a member leaves its registered name as it was.
 */
#include "game/menu/register_menu_types.h"

#include "engine/audio_components/audio_clip_codec.h"
#include "engine/core/layers.h"
#include "engine/scene/registry.h"
#include "engine/ui/sprite.h"
#include "game/menu/assist_panel.h"
#include "game/menu/attract_replay.h"
#include "game/menu/color_manager.h"
#include "game/menu/customization_manager.h"
#include "game/menu/frame_rate_choice.h"
#include "game/menu/menu_manager.h"
#include "game/menu/menu_navigation.h"
#include "game/menu/menu_icons.h"
#include "game/menu/menu_widgets.h"
#include "game/menu/preview_manager.h"
#include "game/menu/shop_panel_manager.h"
#include "game/menu/skin_manager.h"
#include "game/menu/skin_meshes.h"

namespace hw {

// Fills the field lists of the plain structs that are not components themselves. It can be called
// on its own or through RegisterMenuTypes; whichever call comes first does the work and later ones
// return at once.
void RegisterShopRecords() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call would also return at once. The flag is a plain
  // bool without a lock, so first calls must not overlap on two threads.
  done = true;
  // Each line pairs a text key with a pointer to a member, and the pointer also fixes the value's
  // type. The list is written by hand: a member added to SkinData is unknown to the codec until it
  // gets a line here.
  StructCodec<SkinData>::Field("skinName", &SkinData::skinName);
  StructCodec<SkinData>::Field("skinImage", &SkinData::skinImage);
  StructCodec<SkinData>::Field("skinObject", &SkinData::skinObject);
  StructCodec<SkinData>::Field("skinIndex", &SkinData::skinIndex);
  StructCodec<SkinData>::Field("skinPrice", &SkinData::skinPrice);
  StructCodec<SkinData>::Field("isUnlocked", &SkinData::isUnlocked);
  StructCodec<SkinData>::Field("isAdRequired", &SkinData::isAdRequired);
  StructCodec<SkinData>::Field("adCount", &SkinData::adCount);
  StructCodec<SkinData>::Field("isCoinPurchase", &SkinData::isCoinPurchase);
  StructCodec<SkinData>::Field("isDefaultSkin", &SkinData::isDefaultSkin);
  StructCodec<ColorData>::Field("colorName", &ColorData::colorName);
  StructCodec<ColorData>::Field("colorImage", &ColorData::colorImage);
  // The key has no leading underscore although the member has one, so stored data must say
  // colorValue. This is the value PreviewManager tints the shown model with.
  StructCodec<ColorData>::Field("colorValue", &ColorData::_colorValue);
  // PreviewManager chooses a colour by its position in the list and does not read this number, so
  // changing it alone does not change the previewed colour.
  StructCodec<ColorData>::Field("colorIndex", &ColorData::colorIndex);
  StructCodec<ColorData>::Field("isDefaultColor", &ColorData::isDefaultColor);
  // A Tab is three object references. TabManager keeps a list of them and OpenTab takes a position
  // in that list, so the order of the stored entries decides which number opens which tab.
  StructCodec<Tab>::Field("panel", &Tab::panel);
  StructCodec<Tab>::Field("activeObj", &Tab::activeObj);
  StructCodec<Tab>::Field("activeText", &Tab::activeText);
  // Tab uses the keys activeObj and activeText too. They do not clash, because StructCodec is a
  // template and each struct has its own instance of it.
  StructCodec<QualityOption>::Field("activeObj", &QualityOption::activeObj);
  StructCodec<QualityOption>::Field("activeText", &QualityOption::activeText);
  StructCodec<NavLayer>::Field("root", &NavLayer::root);
  StructCodec<NavLayer>::Field("backButton", &NavLayer::backButton);
  StructCodec<NavLayer>::Field("firstSelected", &NavLayer::firstSelected);
}

// Prepares the named resources and record fields first and registers the components after them. A
// new menu component needs its own block here, with one line for each member or method that is to
// be reached by name.
void RegisterMenuTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // PreviewManager::SetupPreviewCameras asks for this same layer name when it builds the cameras'
  // culling masks. The two spellings must stay equal, or the cameras would look at a different
  // layer from the one defined here.
  Layers::Define("Preview");
  RegisterSkinMeshes();
  // The record fields are in place before components such as TabManager, whose tabs field is a
  // list of these records, are registered. The call keeps its own flag, so it does nothing if the
  // records were registered earlier.
  RegisterShopRecords();
  // A thin rounded frame (6 px border) for the equipped marks and the keyboard focus.
  Sprite::RegisterNamed("menu/frame", Sprite::RoundedRect(32, 32, 6));
  RegisterMenuIcons();

  using MM = MenuManager;
  // Names such as insufficentGemsPanel repeat the member's spelling exactly, and anything that
  // looks them up has to use the same letters. The list mixes references to scene objects with
  // working state such as isLoadingScene and selectedLevelIndex, so both can be reached by name.
  // qualityLevel is tied to the member itself and not to SetQualityLevel, which is a separate Op.
  Registry::Register<MM>("MenuManager")
      .Field("LevelPanel", &MM::LevelPanel)
      .Field("twoPlayerLevelPanel", &MM::twoPlayerLevelPanel)
      .Field("mainMenuBg", &MM::mainMenuBg)
      .Field("BestScoreText", &MM::BestScoreText)
      .Field("musicSlider", &MM::musicSlider)
      .Field("sfxSlider", &MM::sfxSlider)
      .Field("shopSingle", &MM::shopSingle)
      .Field("shopP1", &MM::shopP1)
      .Field("shopP2", &MM::shopP2)
      .Field("shopEndless", &MM::shopEndless)
      .Field("playerSelectorPanel", &MM::playerSelectorPanel)
      .Field("shopSingleManager", &MM::shopSingleManager)
      .Field("shopP1Manager", &MM::shopP1Manager)
      .Field("shopP2Manager", &MM::shopP2Manager)
      .Field("shopEndlessManager", &MM::shopEndlessManager)
      .Field("player1SkinImage", &MM::player1SkinImage)
      .Field("player2SkinImage", &MM::player2SkinImage)
      .Field("player1ColorImage", &MM::player1ColorImage)
      .Field("player2ColorImage", &MM::player2ColorImage)
      .Field("playerSelectorCoinsText", &MM::playerSelectorCoinsText)
      .Field("skinCatalog", &MM::skinCatalog)
      .Field("previewManager", &MM::previewManager)
      .Field("levelButtons_Single", &MM::levelButtons_Single)
      .Field("levelButtons_Multiplayer", &MM::levelButtons_Multiplayer)
      .Field("levelProgressBars_Single", &MM::levelProgressBars_Single)
      .Field("levelProgressBars_Multiplayer", &MM::levelProgressBars_Multiplayer)
      .Field("levelProgressTexts_Single", &MM::levelProgressTexts_Single)
      .Field("levelProgressTexts_Multiplayer", &MM::levelProgressTexts_Multiplayer)
      .Field("progressLowColor", &MM::progressLowColor)
      .Field("progressMidColor", &MM::progressMidColor)
      .Field("progressFullColor", &MM::progressFullColor)
      .Field("insufficentGemsPanel", &MM::insufficentGemsPanel)
      .Field("shortfallText", &MM::shortfallText)
      .Field("_pendingSkinIndex", &MM::_pendingSkinIndex)
      .Field("_pendingShortfall", &MM::_pendingShortfall)
      .Field("isLoadingScene", &MM::isLoadingScene)
      .Field("selectedLevelIndex", &MM::selectedLevelIndex)
      .Field("isTwoPlayerMode", &MM::isTwoPlayerMode)
      .Field("qualityLevel", &MM::qualityLevel)
      .Op("ShowLevelPanel", &MM::ShowLevelPanel)
      .Op("HideLevelPanel", &MM::HideLevelPanel)
      .Op("ShowTwoPlayerLevelPanel", &MM::ShowTwoPlayerLevelPanel)
      .Op("HideTwoPlayerLevelPanel", &MM::HideTwoPlayerLevelPanel)
      .Op("HideShopSingle", &MM::HideShopSingle)
      .Op("HideShopP1", &MM::HideShopP1)
      .Op("HideShopP2", &MM::HideShopP2)
      .Op("HideShopEndless", &MM::HideShopEndless)
      .Op("HideAllPreviews", &MM::HideAllPreviews)
      .Op("ShowShopPanelForSinglePlayerWithLock", &MM::ShowShopPanelForSinglePlayerWithLock)
      .Op("ShowShopPanelForTwoPlayerWithLock", &MM::ShowShopPanelForTwoPlayerWithLock)
      .Op("ShowShopPanelForSinglePlayer", &MM::ShowShopPanelForSinglePlayer)
      .Op("ShowShopPanelForTwoPlayer", &MM::ShowShopPanelForTwoPlayer)
      .Op("ShowShopPanelForNextLevel", &MM::ShowShopPanelForNextLevel)
      .Op("ShowPlayerSelector", &MM::ShowPlayerSelector)
      .Op("SelectPlayerForShop", &MM::SelectPlayerForShop)
      .Op("StartEndlessGame", &MM::StartEndlessGame)
      .Op("StartGameFromShop", &MM::StartGameFromShop)
      .Op("StartLevelGame", &MM::StartLevelGame)
      .Op("StartTwoPlayerGame", &MM::StartTwoPlayerGame)
      .Op("StartLevelGameWithLock", &MM::StartLevelGameWithLock)
      .Op("StartTwoPlayerGameWithLock", &MM::StartTwoPlayerGameWithLock)
      .Op("StartEndlessGameFromShop", &MM::StartEndlessGameFromShop)
      .Op("CheckLevelLocks", &MM::CheckLevelLocks)
      .Op("RefreshLevelLocks", &MM::RefreshLevelLocks)
      .Op("RefreshLevelProgress", &MM::RefreshLevelProgress)
      .Op("UnlockAllLevels", &MM::UnlockAllLevels)
      .Op("UpdatePlayerSelectorCoinsText", &MM::UpdatePlayerSelectorCoinsText)
      .Op("UpdateAllShopCoinTexts", &MM::UpdateAllShopCoinTexts)
      .Op("ShowBestScoreText", &MM::ShowBestScoreText)
      .Op("SetQualityLevel", &MM::SetQualityLevel)
      .Op("SetupSoundSliders", &MM::SetupSoundSliders)
      .Op("CloseInsufficientGems", &MM::CloseInsufficientGems)
      .Op("OnWatchAdForCoins", &MM::OnWatchAdForCoins)
      .Op("ShowAdForCoins", &MM::ShowAdForCoins)
      .Op("UpdatePlayerSelectorPreviews", &MM::UpdatePlayerSelectorPreviews)
      .Op("ExtraUpdatePlayerSelectorPreviews", &MM::ExtraUpdatePlayerSelectorPreviews);

  using SM = SkinManager;
  // PreviewManager reads two of these fields directly. While an open shop's skin page is active
  // and its playerID equals the previewed player, currentSelectedSkinIndex decides which model is
  // shown, ahead of the stored preference. With playerID 2, for example, a click on this page
  // leaves player 1's preview on its stored skin.
  Registry::Register<SM>("SkinManager")
      .Field("skinDataArray", &SM::skinDataArray)
      .Field("playerID", &SM::playerID)
      .Field("selectButton", &SM::selectButton)
      .Field("buyCoinButton", &SM::buyCoinButton)
      .Field("buyAdButton", &SM::buyAdButton)
      .Field("selectedButton", &SM::selectedButton)
      .Field("coinText", &SM::coinText)
      .Field("skinButtons", &SM::skinButtons)
      .Field("currentSelectedSkinIndex", &SM::currentSelectedSkinIndex)
      .Field("currentSkinIndex", &SM::currentSkinIndex)
      .Field("SelectedFrame", &SM::SelectedFrame)
      .Op("InitializeSkins", &SM::InitializeSkins)
      .Op("LoadSkinFromPreferences", &SM::LoadSkinFromPreferences)
      .Op("LoadUnlockedSkins", &SM::LoadUnlockedSkins)
      .Op("SelectSkin", &SM::SelectSkin)
      .Op("OnSkinButtonClicked", &SM::OnSkinButtonClicked)
      .Op("SelectedFrameActive", &SM::SelectedFrameActive)
      .Op("SelectCurrentSkin", &SM::SelectCurrentSkin)
      .Op("PurchaseSkin", &SM::PurchaseSkin)
      .Op("PurchaseWithAd", &SM::PurchaseWithAd)
      .Op("UnlockSkin", &SM::UnlockSkin)
      .Op("UpdateCoinDisplay", &SM::UpdateCoinDisplay)
      .Op("HandleSkinsChanged", &SM::HandleSkinsChanged)
      .Op("UpdateActionButtonsForSelectedSkin", &SM::UpdateActionButtonsForSelectedSkin)
      .Op("UpdateSkinButtonVisuals", &SM::UpdateSkinButtonVisuals)
      .Op("UpdatePreviewForCurrentPlayer", &SM::UpdatePreviewForCurrentPlayer)
      .Op("NotifyMenuPreview", &SM::NotifyMenuPreview);

  using CM = ColorManager;
  // The order of colorDataArray gives the stored colour indices their meaning: a stored 2 shows
  // the third entry. Reordering the list therefore changes the colour of players who have already
  // chosen one, and shortening it moves indices past the end to the last entry.
  Registry::Register<CM>("ColorManager")
      .Field("colorDataArray", &CM::colorDataArray)
      .Field("playerID", &CM::playerID)
      .Field("colorButtons", &CM::colorButtons)
      .Field("selectButton", &CM::selectButton)
      .Field("selectedButton", &CM::selectedButton)
      .Field("player1PreviewMaterial", &CM::player1PreviewMaterial)
      .Field("player2PreviewMaterial", &CM::player2PreviewMaterial)
      .Field("player1DefaultColorIndex", &CM::player1DefaultColorIndex)
      .Field("player2DefaultColorIndex", &CM::player2DefaultColorIndex)
      .Field("currentSelectedColorIndex", &CM::currentSelectedColorIndex)
      .Field("currentColorIndex", &CM::currentColorIndex)
      .Op("InitializeColors", &CM::InitializeColors)
      .Op("SelectColor", &CM::SelectColor)
      .Op("ConfirmColorSelection", &CM::ConfirmColorSelection)
      .Op("SelectCurrentColor", &CM::SelectCurrentColor)
      .Op("LoadColorFromPreferences", &CM::LoadColorFromPreferences)
      .Op("UpdateColorButtons", &CM::UpdateColorButtons)
      .Op("UpdateActionButtonsForSelectedColor", &CM::UpdateActionButtonsForSelectedColor)
      .Op("UpdatePreviewMaterial", &CM::UpdatePreviewMaterial)
      .Op("UpdatePreviewForCurrentPlayer", &CM::UpdatePreviewForCurrentPlayer)
      .Op("NotifyMenuPreview", &CM::NotifyMenuPreview);

  using SP = ShopPanelManager;
  // PreviewManager follows skinManager and colorManager from the open shop. If skinManager is
  // unset, the preview shows the stored skin and cannot show one being tried on; if colorManager
  // is unset, it searches for a ColorManager below this component's object instead.
  Registry::Register<SP>("ShopPanelManager")
      .Field("shopPanel", &SP::shopPanel)
      .Field("skinPanel", &SP::skinPanel)
      .Field("colorPanel", &SP::colorPanel)
      .Field("skinTabButton", &SP::skinTabButton)
      .Field("colorTabButton", &SP::colorTabButton)
      .Field("skinButtons", &SP::skinButtons)
      .Field("colorButtons", &SP::colorButtons)
      .Field("startButton", &SP::startButton)
      .Field("skinManager", &SP::skinManager)
      .Field("colorManager", &SP::colorManager)
      .Field("previewManager", &SP::previewManager)
      .Field("selectedPlayerID", &SP::selectedPlayerID)
      .Field("isSkinPanelActive", &SP::isSkinPanelActive)
      .Field("isColorPanelActive", &SP::isColorPanelActive)
      .Op("ShowSkinPanel", &SP::ShowSkinPanel)
      .Op("ShowColorPanel", &SP::ShowColorPanel)
      .Op("UpdatePanelUI", &SP::UpdatePanelUI)
      .Op("SelectPlayer", &SP::SelectPlayer)
      .Op("ShowShopPanel", &SP::ShowShopPanel)
      .Op("HideShopPanel", &SP::HideShopPanel)
      .Op("OnSkinButtonClicked", &SP::OnSkinButtonClicked)
      .Op("OnColorButtonClicked", &SP::OnColorButtonClicked)
      .Op("OnStartButtonClicked", &SP::OnStartButtonClicked);

  using PM = PreviewManager;
  // The render textures are left out because InitializePreviewSystem creates them at run time.
  // That is also the one place renderTextureSize is read, so a later change has no effect until
  // the setup runs again. The Op SetActiveShopPanel is bound to SetActiveShopPanelOp, which takes
  // just the player number and passes a null manager, as the real method has two parameters.
  Registry::Register<PM>("PreviewManager")
      .Field("player1PreviewObject", &PM::player1PreviewObject)
      .Field("player2PreviewObject", &PM::player2PreviewObject)
      .Field("player1PreviewCamera", &PM::player1PreviewCamera)
      .Field("player2PreviewCamera", &PM::player2PreviewCamera)
      .Field("player1PreviewImage", &PM::player1PreviewImage)
      .Field("player2PreviewImage", &PM::player2PreviewImage)
      .Field("shopSingleManager", &PM::shopSingleManager)
      .Field("shopP1Manager", &PM::shopP1Manager)
      .Field("shopP2Manager", &PM::shopP2Manager)
      .Field("shopEndlessManager", &PM::shopEndlessManager)
      .Field("shopSingle", &PM::shopSingle)
      .Field("shopP1", &PM::shopP1)
      .Field("shopP2", &PM::shopP2)
      .Field("shopEndless", &PM::shopEndless)
      .Field("rotationSpeed", &PM::rotationSpeed)
      .Field("autoRotate", &PM::autoRotate)
      .Field("renderTextureSize", &PM::renderTextureSize)
      .Field("activePlayerID", &PM::activePlayerID)
      .Op("SetAllPreviewsInactive", &PM::SetAllPreviewsInactive)
      .Op("SetActiveShopPanel", &PM::SetActiveShopPanelOp)
      .Op("UpdatePreview", &PM::UpdatePreview)
      .Op("OnPlayerSelectionChanged", &PM::OnPlayerSelectionChanged)
      .Op("TestPlayer1Preview", &PM::TestPlayer1Preview)
      .Op("TestPlayer2Preview", &PM::TestPlayer2Preview);

  using CU = CustomizationManager;
  // The two manual operations go through AddOp because the methods take a second argument, which
  // is fixed at 0 here; the caller's single integer becomes the first. The lambdas cast the
  // component without a check, so they must be run on a CustomizationManager and nothing else.
  Registry::Register<CU>("CustomizationManager")
      .Field("isMultiplayerScene", &CU::isMultiplayerScene)
      .Field("isEndlessScene", &CU::isEndlessScene)
      .Field("player1", &CU::player1)
      .Field("player2", &CU::player2)
      .Field("player1SkinsParent", &CU::player1SkinsParent)
      .Field("player1SkinObjects", &CU::player1SkinObjects)
      .Field("player2SkinsParent", &CU::player2SkinsParent)
      .Field("player2SkinObjects", &CU::player2SkinObjects)
      .Field("player1TargetMaterial", &CU::player1TargetMaterial)
      .Field("player1AvailableColors", &CU::player1AvailableColors)
      .Field("player2TargetMaterial", &CU::player2TargetMaterial)
      .Field("player2AvailableColors", &CU::player2AvailableColors)
      .Op("ApplyAllCustomizations", &CU::ApplyAllCustomizations)
      .AddOp("ApplySkinManually", ArgKind::Int, [](Component* c, const OpArg& a) { static_cast<CU*>(c)->ApplySkinManually(TypeInfo::ArgAsInt(a), 0); })
      .AddOp("ApplyColorManually", ArgKind::Int, [](Component* c, const OpArg& a) { static_cast<CU*>(c)->ApplyColorManually(TypeInfo::ArgAsInt(a), 0); });

  // A currentIndex of -1 stands for no tab opened yet. TabManager overrides no start or update
  // method, so giving currentIndex a value by name does not switch panels; that takes a call to
  // OpenTab.
  Registry::Register<TabManager>("TabManager")
      .Field("tabs", &TabManager::tabs)
      .Field("currentIndex", &TabManager::currentIndex)
      .Op("OpenTab", &TabManager::OpenTab);
  // Works like the tabs: the class has no start or update method of its own, so the highlight
  // changes through ShowOption and not by setting currentIndex.
  Registry::Register<QualityButtonVisuals>("QualityButtonVisuals")
      .Field("options", &QualityButtonVisuals::options)
      .Field("currentIndex", &QualityButtonVisuals::currentIndex)
      .Op("ShowOption", &QualityButtonVisuals::ShowOption);
  using HC = hover_controller1;
  // The pointer handlers already call hover, end_hover and click on the component's own object.
  // Binding the click operation to that same button's click event as well would run click twice
  // for one press. clickekstra is not called by those handlers, so it needs a binding or a direct
  // call.
  Registry::Register<HC>("hover_controller1")
      .Field("hover_clip", &HC::hover_clip)
      .Field("click_clip", &HC::click_clip)
      .Field("source", &HC::source)
      .Field("hover_scale", &HC::hover_scale)
      .Field("hoverscale", &HC::hoverscale)
      .Field("hoverscalemax", &HC::hoverscalemax)
      .Op("hover", &HC::hover)
      .Op("end_hover", &HC::end_hover)
      .Op("click", &HC::click)
      .Op("clickekstra", &HC::clickekstra);
  // Registered by name alone, since the class has no data members to set: its scale is worked out
  // from the sizes of the element and its parent.
  Registry::Register<FitInParent>("FitInParent");
  // The cached balance and its known flag are private and stay unregistered, so a new label starts
  // with nothing known and takes its first value from the preferences, not from stored data.
  Registry::Register<CoinBalanceLabel>("CoinBalanceLabel");
  // Only the two distances can be set; whether the button is sunk is run-time state and stays
  // private. The defaults of 6 and 2 shrink the side by 4 units on a press, so pressedDepth should
  // stay below depth for the press to show.
  Registry::Register<ButtonDepth>("ButtonDepth")
      .Field("depth", &ButtonDepth::depth)
      .Field("pressedDepth", &ButtonDepth::pressedDepth);
  // Show and Hide test the reference first, so a toggle whose panel was left unset can still be
  // bound to buttons and simply does nothing.
  Registry::Register<PanelToggle>("PanelToggle")
      .Field("panel", &PanelToggle::panel)
      .Op("Show", &PanelToggle::Show)
      .Op("Hide", &PanelToggle::Hide);
  // Four options come as a pair, a mark field and a toggle operation with the same stem:
  // ReduceMotion, ReduceFlashing, HighContrast and SoundCues. Another option of this kind needs a
  // line in both halves of the block, or its mark or its button cannot be bound by name.
  Registry::Register<AssistPanel>("AssistPanel")
      .Field("panel", &AssistPanel::panel)
      .Field("returnTo", &AssistPanel::returnTo)
      .Field("navigator", &AssistPanel::navigator)
      .Field("playScene", &AssistPanel::playScene)
      .Field("gameSpeedMarks", &AssistPanel::gameSpeedMarks)
      .Field("textSizeMarks", &AssistPanel::textSizeMarks)
      .Field("inputModeLabels", &AssistPanel::inputModeLabels)
      .Field("climbKeyLabels", &AssistPanel::climbKeyLabels)
      .Field("pauseKeyLabel", &AssistPanel::pauseKeyLabel)
      .Field("reduceMotionMark", &AssistPanel::reduceMotionMark)
      .Field("reduceFlashingMark", &AssistPanel::reduceFlashingMark)
      .Field("highContrastMark", &AssistPanel::highContrastMark)
      .Field("soundCuesMark", &AssistPanel::soundCuesMark)
      .Field("message", &AssistPanel::message)
      .Op("Open", &AssistPanel::Open)
      .Op("Close", &AssistPanel::Close)
      .Op("SetGameSpeed", &AssistPanel::SetGameSpeed)
      .Op("SetTextSize", &AssistPanel::SetTextSize)
      .Op("CycleInputMode", &AssistPanel::CycleInputMode)
      .Op("CaptureKey", &AssistPanel::CaptureKey)
      .Op("CancelCapture", &AssistPanel::CancelCapture)
      .Op("DefaultKeys", &AssistPanel::DefaultKeys)
      .Op("ToggleReduceMotion", &AssistPanel::ToggleReduceMotion)
      .Op("ToggleReduceFlashing", &AssistPanel::ToggleReduceFlashing)
      .Op("ToggleHighContrast", &AssistPanel::ToggleHighContrast)
      .Op("ToggleSoundCues", &AssistPanel::ToggleSoundCues);
  // Just the marks are registered as data. The chosen rate has no field here, so by name it can be
  // changed through Choose alone.
  Registry::Register<FrameRateChoice>("FrameRateChoice")
      .Field("marks", &FrameRateChoice::marks)
      .Op("Choose", &FrameRateChoice::Choose);
  // The class has a Start but no Update, so forceTouch must be set before Start runs to influence
  // which hints appear.
  Registry::Register<MobileExtraUI>("MobileExtraUI")
      .Field("TouchToControlImage", &MobileExtraUI::TouchToControlImage)
      .Field("ClickToControlImage", &MobileExtraUI::ClickToControlImage)
      .Field("forceTouch", &MobileExtraUI::forceTouch);
  // Unlike the fields, focusedPath is a computed property with a getter and no setter, so it can
  // be read by name but not used to move the focus.
  Registry::Register<MenuNavigator>("MenuNavigator")
      .Field("baseRoot", &MenuNavigator::baseRoot)
      .Field("layers", &MenuNavigator::layers)
      .Field("focusFrame", &MenuNavigator::focusFrame)
      .Field("baseBackButton", &MenuNavigator::baseBackButton)
      .Field("baseFirstSelected", &MenuNavigator::baseFirstSelected)
      // The object path of the focused element ("" for none), for traces and checks.
      .Property<MenuNavigator, std::string>("focusedPath", std::function<std::string(const MenuNavigator*)>([](const MenuNavigator* n) {
        // The pointer is tested before it is followed, since there may be no focused element. The
        // path is built anew on each read, so it follows the focus without being stored.
        return n->focused() ? n->focused()->gameObject()->Path() : std::string();
      }));
  // This block has fields and no operations, so the replay is set up through data and offers no
  // method to bind to a button. playTime is listed beside the settings and can be read or set by
  // name like them.
  Registry::Register<AttractReplay>("AttractReplay")
      .Field("recording", &AttractReplay::recording)
      .Field("craft", &AttractReplay::craft)
      .Field("follow", &AttractReplay::follow)
      .Field("cameraOffset", &AttractReplay::cameraOffset)
      .Field("speed", &AttractReplay::speed)
      .Field("loop", &AttractReplay::loop)
      .Field("playTime", &AttractReplay::playTime);
}

}  // namespace hw
