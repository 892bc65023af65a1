// The shipped menu scene loaded into a world: locks and progress, the hand-off
// from a run, the shop and selector, bad stored values, the safe area on phone
// and desktop screens, and the attract flight that must not touch the run state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/render/render_quality.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/l10n/language_info.h"
#include "engine/l10n/localization.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "engine/scene/scene_loader.h"
#include "game/core/pref_keys.h"
#include "game/core/progress.h"
#include "game/core/word_ids.h"
#include "game/language/language_settings.h"
#include "game/menu/color_manager.h"
#include "game/menu/menu_manager.h"
#include "game/menu/menu_navigation.h"
#include "game/menu/preview_manager.h"
#include "game/menu/shop_panel_manager.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

// Both prefixes stop at "Level" so that LevelPath can append the two-digit number; the
// single-player and two-player grids share the same layout below their panel.
const char* kSingle = "MenuCanvas/LevelPanel/Safe/Column/Grid/Level";
const char* kMulti = "MenuCanvas/TwoPlayerLevelPanel/Safe/Column/Grid/Level";

std::string LevelPath(const char* panel, int index) {
  // Level indexes count from 0 while the object names count from 1 and are padded to two digits:
  // index 0 gives "Level01", index 19 gives "Level20".
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", index + 1);
  return std::string(panel) + buf;
}

// A test seeds Prefs first and calls Open() afterwards, because the menu takes stored progress,
// volumes and the hand-off from the store as the scene comes up.
class MainMenuScene : public WorldTest {
 protected:
  // The content folders and the component types have to be in place before Open() can load the
  // scene by name. The build list holds MainMenu alone, so a run started from the menu is logged
  // but its scene cannot load. The time scale is static and is put back to 1 in case an earlier
  // test changed it.
  MainMenuScene() {
    Prefs::Use(nullptr);
    Paths::SetContentDir(HW_TEST_CONTENT_DIR);
    Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
    RegisterAllTypes();
    SceneManager::SetBuildList({"MainMenu"});
    Time::setTimeScale(1.0f);
  }
  // The world goes first, so that objects being torn down still see the store the test was using.
  ~MainMenuScene() override {
    world.reset();
    Prefs::Use(nullptr);
  }

  // The function returns void because the gtest ASSERT macros need that. Calling it again after
  // NewWorld() points menu at the manager of the new world.
  void Open() {
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu"));
    Step(2);
    menu = FindObjectOfType<MenuManager>();
    ASSERT_NE(menu, nullptr);
  }
  // A missing path is reported with its name and handed back as null; Get() passes that null on
  // instead of dereferencing it.
  GameObject* At(const std::string& path) const {
    GameObject* g = world->FindByPath(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  template <typename T>
  T* Get(const std::string& path) const {
    GameObject* g = At(path);
    return g ? g->GetComponent<T>() : nullptr;
  }
  // Goes through Button::Press, so a button that is not interactable refuses as it would for a
  // player. The frame that follows lets the result settle, so callers can check state straight
  // away.
  void Click(const std::string& path) {
    Button* b = Get<Button>(path);
    ASSERT_NE(b, nullptr) << path;
    b->Press();
    Step();
  }
  // Reads the lock's own flag, so the answer does not depend on whether the panel around it is
  // open.
  bool LockShown(const std::string& level) const { return At(level + "/Locked")->activeSelf(); }

  MenuManager* menu = nullptr;
};

TEST_F(MainMenuScene, FreshStoreOpensOnlyTheFirstLevelAndItBreathes) {
  Open();
  EXPECT_TRUE(At("MenuCanvas/TitleView")->activeSelf());
  for (const char* panel : {kSingle, kMulti})
    for (int i = 0; i < 20; ++i) {
      std::string p = LevelPath(panel, i);
      SCOPED_TRACE(p);
      // With nothing stored, only index 0 is open in either grid; each later level waits for the
      // one before it to reach 100.
      EXPECT_EQ(Get<Button>(p)->interactable, i == 0);
      EXPECT_EQ(LockShown(p), i != 0);
      EXPECT_EQ(Get<Text>(p + "/Percent")->text, "0%");
    }
  EXPECT_EQ(MenuManager::BreathingLevel(), 0);
  menu->ShowLevelPanel();
  // Breathing changes the scale over time, so two samples 0.45 s apart are compared instead of
  // testing for a fixed size. The locked neighbour must stay at exactly 1.
  float before = At(LevelPath(kSingle, 0))->transform()->localScale().x;
  StepSeconds(0.45f);
  float after = At(LevelPath(kSingle, 0))->transform()->localScale().x;
  EXPECT_GT(after, before + 0.02f);
  EXPECT_FLOAT_EQ(At(LevelPath(kSingle, 1))->transform()->localScale().x, 1.0f);
}

TEST_F(MainMenuScene, StoredProgressOpensTheNextLevelAndColoursTheBars) {
  // Written before Open() because the menu reads progress while it loads. The values sit on and
  // just under the limits: 100 opens the successor, 50 and 49.96 lie on either side of a colour
  // change.
  Prefs::SetFloat(keys::LevelProgress(0), 100.0f);
  Prefs::SetFloat(keys::LevelProgress(5), 100.0f);  // completing level 6 opens level 7
  Prefs::SetFloat(keys::LevelProgress(1), 50.0f);
  Prefs::SetFloat(keys::LevelProgress(2), 49.96f);
  Open();
  struct Case {
    int level;
    bool unlocked;
    const char* percent;
  };
  // A level's lock depends on its predecessor, not on its own progress. Index 1 is open because
  // index 0 has 100; index 2 is locked because index 1 has only 50; index 5 is locked in spite of
  // its own 100, since index 4 has nothing; index 6 is open because index 5 is complete.
  const Case cases[] = {{0, true, "100%"}, {1, true, "50%"}, {2, false, "50%"}, {5, false, "100%"}, {6, true, "0%"}, {7, false, "0%"}};
  for (const Case& c : cases) {
    std::string p = LevelPath(kSingle, c.level);
    SCOPED_TRACE(p);
    EXPECT_EQ(Get<Button>(p)->interactable, c.unlocked);
    EXPECT_EQ(Get<Text>(p + "/Percent")->text, c.percent);
  }
  auto fill = [&](int level) { return Get<UIImage>(LevelPath(kSingle, level) + "/Progress/Fill")->color; };
  EXPECT_FLOAT_EQ(fill(0).g, menu->progressFullColor.g);
  // The colour follows the stored value and not the rounded label: 50 takes the middle colour,
  // while 49.96 also reads "50%" yet keeps the low colour.
  EXPECT_FLOAT_EQ(fill(1).g, menu->progressMidColor.g);
  EXPECT_FLOAT_EQ(fill(2).g, menu->progressLowColor.g);
  // The highest open level whose successor is locked breathes: level 7 (index 6), not level 2.
  EXPECT_EQ(MenuManager::BreathingLevel(), 6);
  // The progress slider runs in percent, so half-way is 50 and not 0.5.
  EXPECT_FLOAT_EQ(Get<Slider>(LevelPath(kSingle, 1) + "/Progress")->value(), 50.0f);
}

TEST_F(MainMenuScene, LockedLevelsDoNothingWhenClicked) {
  Open();
  menu->ShowLevelPanel();
  Step();
  Get<Button>(LevelPath(kSingle, 3))->Press();  // not interactable: refused by the button
  menu->ShowShopPanelForSinglePlayerWithLock(3);  // and by the operation itself
  menu->StartLevelGameWithLock(3);
  Step();
  EXPECT_FALSE(At("MenuCanvas/ShopSingle")->activeSelf());
  // The missing key shows that the start was refused before a level index was stored; -1 below
  // means no level was selected either.
  EXPECT_FALSE(Prefs::HasKey(keys::kLevelIndex));
  EXPECT_EQ(menu->selectedLevelIndex, -1);
}

TEST_F(MainMenuScene, VolumeSlidersShowTheStoredVolumesAndSaveChanges) {
  // Only the music volume is stored, so the effects slider has to come up at its default of 1.
  Prefs::SetFloat(keys::kMusicVolume, 0.3f);
  Open();
  Click("MenuCanvas/TitleView/Safe/Column/Settings");
  Slider* music = Get<Slider>("MenuCanvas/SettingsPanel/Safe/Column/Music/Slider");
  Slider* sfx = Get<Slider>("MenuCanvas/SettingsPanel/Safe/Column/Effects/Slider");
  EXPECT_FLOAT_EQ(music->value(), 0.3f);
  EXPECT_FLOAT_EQ(sfx->value(), 1.0f);
  // Setting the value is enough to save it; the checks follow without a frame in between and
  // without closing the panel.
  music->set_value(0.55f);
  sfx->set_value(0.25f);
  // The fallback of -1 lies outside the volumes used here, so a key that was never written cannot
  // pass for a saved one.
  EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::kMusicVolume, -1), 0.55f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::kSfxVolume, -1), 0.25f);
}

TEST_F(MainMenuScene, TwoPlayerAndEndlessRunsGoThroughTheOverlayByName) {
  Open();
  menu->ShowShopPanelForTwoPlayer(2);  // locked levels are refused only by the WithLock variants
  Step();
  Click("MenuCanvas/PlayerSelector/Safe/Column/Start");
  // The index is stored as it was passed, counted from 0, so 2 stands for the third level.
  EXPECT_EQ(Prefs::GetInt(keys::kLevelIndex, -1), 2);
  // The target scene cannot load in this build, so the log line is the evidence that the right
  // scene name reached the loading overlay.
  EXPECT_TRUE(log.Contains("[LoadingManager] LoadSceneRoutine start. scene=TwoPlayer, min=4"));
  // That scene is not in this build: the menu is not left waiting for it.
  EXPECT_FALSE(menu->isLoadingScene);
  // Runs past the min=4 of the log line, so the flag is checked again once the overlay's minimum
  // time is over.
  StepSeconds(4.5f);
  EXPECT_FALSE(menu->isLoadingScene);
  menu->StartEndlessGame();
  Step();
  EXPECT_TRUE(At("MenuCanvas/ShopEndless")->activeSelf());
  // Endless has its own shop and its own start button, which leads to the Endless scene without
  // going through the player selector.
  Click("MenuCanvas/ShopEndless/Safe/Column/Actions/Start");
  Step(2);
  EXPECT_TRUE(log.Contains("[LoadingManager] LoadSceneRoutine start. scene=Endless, min=4"));
  // The endless shop's start never starts a level.
  menu->StartGameFromShop();
  // StartGameFromShop is called with the endless shop in use, and the log must still hold no start
  // of the level scene.
  EXPECT_FALSE(log.Contains("[LoadingManager] LoadSceneRoutine start. scene=_Level_1-10, min=4"));
}

TEST_F(MainMenuScene, TheTitlesShopStartsTheLevelThatBreathes) {
  // The level started from the title's shop is the next one to play: the one
  // whose button breathes on the level panel.
  struct Case {
    int completed;  // levels 0..completed-1 finished
    int started;
  };
  for (Case c : {Case{0, 0}, Case{3, 3}, Case{20, 19}}) {
    SCOPED_TRACE(c.completed);
    Prefs::Use(nullptr);
    for (int i = 0; i < c.completed; ++i) Prefs::SetFloat(keys::LevelProgress(i), 100.0f);
    NewWorld("Test");
    Open();
    Click("MenuCanvas/TitleView/Safe/Column/Shop");
    EXPECT_TRUE(At("MenuCanvas/ShopSingle")->activeSelf());
    Click("MenuCanvas/ShopSingle/Safe/Column/Actions/Start");
    EXPECT_EQ(Prefs::GetInt(keys::kLevelIndex, -1), c.started);
    EXPECT_EQ(MenuManager::BreathingLevel(), c.started);
    EXPECT_TRUE(log.Contains("[LoadingManager] LoadSceneRoutine start. scene=_Level_1-10, min=4"));
    log.Clear();
  }
}

TEST_F(MainMenuScene, TwoPlayerStartAfterAPlayersShopStillStartsTheRace) {
  Prefs::SetFloat(keys::LevelProgress(0), 100.0f);
  Open();
  Click("MenuCanvas/TitleView/Safe/Column/TwoPlayers");
  Click(LevelPath(kMulti, 1));
  for (const char* player : {"Player1", "Player2"}) {
    Click(std::string("MenuCanvas/PlayerSelector/Safe/Column/") + player + "/Customize");
    std::string shop = std::string("MenuCanvas/ShopP") + player[6];
    EXPECT_TRUE(At(shop)->activeSelf());
    Click(shop + "/Safe/Column/Back");
    EXPECT_FALSE(At(shop)->activeSelf());
    EXPECT_TRUE(At("MenuCanvas/PlayerSelector")->activeSelf());
  }
  Click("MenuCanvas/PlayerSelector/Safe/Column/Start");
  EXPECT_EQ(Prefs::GetInt(keys::kLevelIndex, -1), 1);
  EXPECT_TRUE(log.Contains("[LoadingManager] LoadSceneRoutine start. scene=TwoPlayer, min=4"));
}

TEST_F(MainMenuScene, TheTitleShowsTheLanguageInForceAndItsLogo) {
  l10n::Localization& words = l10n::Localization::Global();
  words.SetIdentifierNames(WordIDNames());
  ASSERT_TRUE(words.LoadTable(std::string(HW_TEST_CONTENT_DIR) + "/text/words.tsv"));
  Open();
  const std::string title = "MenuCanvas/TitleView/Safe/Column/";
  struct Case {
    const char* button;
    const char* name;
    const char* flag;
    const char* logo;
  };
  const Case cases[] = {{"Lang_ar", "العربية", "flag/ar", "Logo_Arabic"},
                        {"Lang_ru", "Русский", "flag/ru", "Logo_Russian"},
                        {"Lang_por", "Português", "flag/pt", "Logo_English"},
                        {"Lang_en", "English", "flag/en", "Logo_English"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Click(title + "Language");  // the language button opens the settings
    ASSERT_TRUE(At("MenuCanvas/SettingsPanel")->activeSelf());
    Click(std::string("MenuCanvas/SettingsPanel/Safe/Column/") + c.button);
    Click("MenuCanvas/SettingsPanel/Safe/Column/Back");
    StepSeconds(0.4f);  // past a re-apply of the chosen language
    EXPECT_EQ(Get<Text>(title + "Language/Name")->text, c.name);
    EXPECT_EQ(Get<UIImage>(title + "Language/Flag")->sprite->name, c.flag);
    for (Transform* logo : At(title + "Logo")->transform()->children())
      EXPECT_EQ(logo->gameObject()->activeSelf(), logo->gameObject()->name() == c.logo) << logo->gameObject()->name();
    // The logo's art: the hoop the word flies out of (before the word in its reading
    // direction) and the trail under it.
    const std::string logo = title + "Logo/" + c.logo;
    EXPECT_EQ(Get<UIImage>(logo + "/Hoop")->sprite->name, "menu/ring");
    EXPECT_EQ(Get<UIImage>(logo + "/Trail")->sprite->name, "menu/swoosh");
    UiRect hoop = At(logo + "/Hoop")->GetComponent<RectTransformUI>()->ScreenRect();
    UiRect word = At(logo)->GetComponent<RectTransformUI>()->ScreenRect();
    bool rtl = std::string(c.logo) == "Logo_Arabic";
    if (rtl) EXPECT_GT(hoop.x, word.x + word.width * 0.5f);
    else EXPECT_LT(hoop.xMax(), word.x + word.width * 0.5f);
  }
}

// The open shop tab is the bright one; the other a darker slate (the shop turns
// the open tab's button off, and an off button must not look like the open one).
TEST_F(MainMenuScene, TheOpenShopTabLooksActive) {
  Open();
  menu->ShowShopPanelForSinglePlayer(0);
  Step(12);
  const std::string tabs = "MenuCanvas/ShopSingle/Safe/Column/Tabs/";
  auto drawn = [&](const char* tab) {
    const UIImage* img = Get<UIImage>(tabs + tab);
    if (!img) return 0.0f;
    Color c = img->color, t = img->tint();
    return 0.299f * c.r * t.r + 0.587f * c.g * t.g + 0.114f * c.b * t.b;
  };
  EXPECT_GT(drawn("SkinTab"), drawn("ColorTab") + 0.2f);
  Get<ShopPanelManager>("MenuCanvas/ShopSingle")->ShowColorPanel();
  Step(12);
  EXPECT_GT(drawn("ColorTab"), drawn("SkinTab") + 0.2f);
}

TEST_F(MainMenuScene, TheKeyboardFocusIsNotTheEquippedSkinsFrame) {
  Open();
  menu->ShowShopPanelForSinglePlayer(0);
  Step(2);
  const std::string tile = "MenuCanvas/ShopSingle/Safe/Column/SkinPage/Skin00";
  auto* nav = FindObjectOfType<MenuNavigator>();
  nav->Focus(Get<Button>(tile));
  Step();
  GameObject* focus = At(tile + "/FocusFrame");  // the frame follows the focus into the element
  GameObject* selected = At(tile + "/Selected");
  ASSERT_TRUE(focus && selected);
  EXPECT_TRUE(focus->activeSelf());
  EXPECT_TRUE(selected->activeSelf());  // skin 0 is equipped
  Color f = focus->GetComponent<UIImage>()->color, e = selected->GetComponent<UIImage>()->color;
  EXPECT_GT(std::fabs(f.r - e.r) + std::fabs(f.g - e.g) + std::fabs(f.b - e.b), 0.5f) << "two frames of one colour";
  // The selection hugs the tile's edge; the focus runs clear outside it.
  UiRect t = At(tile)->GetComponent<RectTransformUI>()->ScreenRect();
  UiRect fr = focus->GetComponent<RectTransformUI>()->ScreenRect(),
         sr = selected->GetComponent<RectTransformUI>()->ScreenRect();
  EXPECT_NEAR(sr.x, t.x, 2.0f);
  EXPECT_NEAR(sr.xMax(), t.xMax(), 2.0f);
  EXPECT_LT(fr.x, sr.x - 4.0f);
  EXPECT_GT(fr.xMax(), sr.xMax() + 4.0f);
  EXPECT_GT(fr.yMax(), sr.yMax() + 4.0f);
}

// A locked skin clicked in the shop is worn by the 3D preview while that shop is
// open; the stored (equipped) skin stays, and another shop shows the equipped one.
TEST_F(MainMenuScene, ALockedSkinIsTriedOnInThePreviewWithoutBeingEquipped) {
  Open();
  menu->ShowShopPanelForSinglePlayer(0);
  Step(2);
  const std::string shop = "MenuCanvas/ShopSingle/Safe/Column/";
  Click(shop + "SkinPage/Skin02");  // Hornet, locked
  Step(3);                          // the preview is rebuilt every frame from here on
  EXPECT_TRUE(At("Preview1/Skins/Skin02")->activeSelf());
  EXPECT_FALSE(At("Preview1/Skins/Skin00")->activeSelf());
  EXPECT_EQ(Prefs::GetInt(keys::PlayerSkinIndex(1), -1), -1) << "looking equipped nothing";
  EXPECT_TRUE(At(shop + "Actions/BuyCoin")->activeSelf());
  menu->HideShopSingle();
  menu->StartEndlessGame();  // the endless shop: its own page, nothing tried on there
  Step(2);
  EXPECT_TRUE(At("Preview1/Skins/Skin00")->activeSelf());
  EXPECT_FALSE(At("Preview1/Skins/Skin02")->activeSelf());
}

// Every tile says what its skin takes or is, with the coin or the advertisement mark.
TEST_F(MainMenuScene, ShopTilesShowPricesPadlocksAndWhatIsOwned) {
  Prefs::SetInt(keys::Player1SkinUnlocked(3), 1);  // Manta owned, Dart equipped
  Open();
  menu->ShowShopPanelForSinglePlayer(0);
  Step(2);
  const std::string page = "MenuCanvas/ShopSingle/Safe/Column/SkinPage/";
  struct Case {
    const char* tile;
    const char* foot;  // the one foot shown
    const char* figure;
    const char* icon;
    bool padlock;
  };
  const Case cases[] = {{"Skin00", "Equipped", nullptr, nullptr, false},
                        {"Skin03", "Owned", nullptr, nullptr, false},
                        {"Skin01", "Price", "50", "menu/coin", true},
                        {"Skin11", "Price", "750", "menu/coin", true},
                        {"Skin04", "AdPrice", "0/2", "menu/ad", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    std::string t = page + c.tile;
    for (const char* f : {"Price", "AdPrice", "Owned", "Equipped"})
      EXPECT_EQ(At(t + "/" + f)->activeSelf(), std::string(f) == c.foot) << f;
    EXPECT_EQ(At(t + "/Locked")->activeSelf(), c.padlock);
    if (c.padlock) EXPECT_EQ(Get<UIImage>(t + "/Locked/Padlock")->sprite->name, "menu/padlock");
    if (c.figure) {
      EXPECT_EQ(Get<Text>(t + "/" + c.foot + "/Value")->text, c.figure);
      EXPECT_EQ(Get<UIImage>(t + "/" + c.foot + "/Icon")->sprite->name, c.icon);
    }
  }
  // "+100" shows the advertisement mark and says that it plays one.
  const std::string free = "MenuCanvas/ShopSingle/Safe/Column/Actions/FreeCoins/";
  EXPECT_EQ(Get<UIImage>(free + "Icon")->sprite->name, "menu/ad");
  EXPECT_EQ(Get<Text>(free + "Caption")->wordId, static_cast<int>(WordIDs::WATCHAD));
  EXPECT_EQ(Get<UIImage>("MenuCanvas/NotEnoughCoins/Safe/Column/Box/WatchAd/Icon")->sprite->name, "menu/ad");
}

// Not enough coins says how many are missing; "+100" then buys the skin when the
// coins cover it, or shows what is still missing.
TEST_F(MainMenuScene, NotEnoughCoinsSaysWhatIsMissingAndTheAdvertisementFinishesThePurchase) {
  Prefs::SetInt(keys::kCoin, 20);
  Open();
  menu->ShowShopPanelForSinglePlayer(0);
  Step(2);
  const std::string shop = "MenuCanvas/ShopSingle/Safe/Column/";
  const std::string box = "MenuCanvas/NotEnoughCoins/Safe/Column/Box/";
  EXPECT_EQ(Get<Text>("MenuCanvas/TitleView/Safe/Coins/Text")->text, "20");
  Click(shop + "SkinPage/Skin05");  // Rocket, 250
  Click(shop + "Actions/BuyCoin");
  ASSERT_TRUE(At("MenuCanvas/NotEnoughCoins")->activeSelf());
  EXPECT_EQ(Get<Text>(box + "Shortfall/Value")->text, "230");
  EXPECT_EQ(Get<Text>(box + "Shortfall/Caption")->wordId, static_cast<int>(WordIDs::STILLNEEDED));
  Click(box + "WatchAd");
  Step(3);
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), 120);
  EXPECT_TRUE(At("MenuCanvas/NotEnoughCoins")->activeSelf());
  EXPECT_EQ(Get<Text>(box + "Shortfall/Value")->text, "130");
  Click(box + "NoThanks");
  EXPECT_FALSE(At("MenuCanvas/NotEnoughCoins")->activeSelf());
  // A cheaper one: the advertisement's coins cover it and it is bought at once.
  Click(shop + "SkinPage/Skin03");  // Manta, 150
  Click(shop + "Actions/BuyCoin");
  EXPECT_EQ(Get<Text>(box + "Shortfall/Value")->text, "30");
  Click(box + "WatchAd");
  Step(3);
  EXPECT_FALSE(At("MenuCanvas/NotEnoughCoins")->activeSelf());
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), 70);
  EXPECT_EQ(Prefs::GetInt(keys::PlayerSkinIndex(1), -1), 3);
  EXPECT_TRUE(At(shop + "SkinPage/Skin03/Equipped")->activeSelf());
  EXPECT_TRUE(At(shop + "Actions/Equipped")->activeSelf());
  EXPECT_EQ(Get<Text>(shop + "Coins/Text")->text, "70");
  EXPECT_EQ(Get<Text>("MenuCanvas/TitleView/Safe/Coins/Text")->text, "70");  // the title's balance follows
}

// Level tiles: a theme colour per environment, a locked tile that shows only its
// padlock (nothing of the number under it) and the next level to play highlighted.
TEST_F(MainMenuScene, LevelTilesShowTheirEnvironmentACleanLockAndTheNextLevel) {
  Prefs::SetFloat(keys::LevelProgress(0), 100.0f);
  Prefs::SetFloat(keys::LevelProgress(1), 40.0f);
  Open();
  menu->ShowLevelPanel();
  Step();
  auto colour = [&](int i) { return Get<UIImage>(LevelPath(kSingle, i))->color; };
  auto same = [](Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.01f;
  };
  // Levels 1-4 meadow, 5-9 lakeside, 10-14 canyon, 15-19 city, 20 volcano.
  EXPECT_TRUE(same(colour(0), colour(3)));
  EXPECT_TRUE(same(colour(4), colour(8)));
  const int firsts[] = {0, 4, 9, 14, 19};
  for (int a : firsts)
    for (int b : firsts)
      if (a < b) EXPECT_FALSE(same(colour(a), colour(b))) << a << " " << b;
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(At(LevelPath(kSingle, i) + "/Next")->activeSelf(), i == 1);
    EXPECT_EQ(At(LevelPath(kMulti, i) + "/Next")->activeSelf(), i == 1);
  }
  // A locked tile is covered whole by an opaque plate drawn over the number.
  std::string locked = LevelPath(kSingle, 2);
  ASSERT_TRUE(LockShown(locked));
  UiRect tile = At(locked)->GetComponent<RectTransformUI>()->ScreenRect();
  UiRect plate = At(locked + "/Locked")->GetComponent<RectTransformUI>()->ScreenRect();
  EXPECT_NEAR(plate.x, tile.x, 0.5f);
  EXPECT_NEAR(plate.width, tile.width, 0.5f);
  EXPECT_NEAR(plate.height, tile.height, 0.5f);
  EXPECT_GE(Get<UIImage>(locked + "/Locked")->color.a, 0.999f);
  EXPECT_GT(At(locked + "/Locked")->transform()->GetSiblingIndex(),
            At(locked + "/Number")->transform()->GetSiblingIndex());
  EXPECT_EQ(Get<UIImage>(locked + "/Locked/Padlock")->sprite->name, "menu/padlock");
}

// Right-to-left languages mirror the menus: every element of a screen stands where
// its mirror image across the screen's middle stood in English (back buttons on
// the right, grids running right to left), captions aligned to one side move to
// the other, sliders fill from the right; back in English all is as designed.
class RightToLeft : public MainMenuScene {
 protected:
  ~RightToLeft() override {
    LanguageSettings::currentLanguage.reset();
    l10n::Localization::Global().SetCurrentLanguage(l10n::kEnglish);
  }
  // The language chosen as the settings' buttons choose it (the game re-applies it now and then).
  void Speak(const char* code) {
    LanguageSettings* settings = LanguageSettings::Instance();
    ASSERT_NE(settings, nullptr);
    settings->SwitchGameLanguage(std::string(code));
  }
  // The screen centre x of every shown element of the open panels.
  std::map<std::string, float> Centres() {
    std::map<std::string, float> out;
    for (RectTransformUI* r : world->FindObjectsOfType<RectTransformUI>(false)) {
      std::string path = r->gameObject()->Path();
      if (path.rfind("MenuCanvas/", 0) != 0 || path.find("FocusFrame") != std::string::npos) continue;
      UiRect sr = r->ScreenRect();
      out[path] = sr.x + sr.width * 0.5f;
    }
    return out;
  }
};

TEST_F(RightToLeft, MenusMirrorInArabicAndComeBackInEnglish) {
  l10n::Localization& words = l10n::Localization::Global();
  words.SetIdentifierNames(WordIDNames());
  ASSERT_TRUE(words.LoadTable(std::string(HW_TEST_CONTENT_DIR) + "/text/words.tsv"));
  words.SetCurrentLanguage(l10n::kEnglish);
  Open();
  const char* screens[] = {"", "MenuCanvas/LevelPanel", "MenuCanvas/ShopSingle", "MenuCanvas/SettingsPanel"};
  for (int size = 0; size < 2; ++size)
    for (const char* screen : screens) {
      UiSystem::Current().SetScreenSize(size ? 720 : 1280, size ? 1280 : 720);
      const float w = static_cast<float>(UiSystem::Current().ScreenWidth());
      SCOPED_TRACE(std::string(*screen ? screen : "title") + (size ? " upright" : " landscape"));
      if (*screen) {
        At("MenuCanvas/TitleView")->SetActive(false);
        if (std::string(screen) == "MenuCanvas/ShopSingle") menu->ShowShopPanelForSinglePlayer(0);
        else At(screen)->SetActive(true);
      }
      Speak("en");
      Step(2);
      std::map<std::string, float> english = Centres();
      ASSERT_GT(english.size(), 10u);
      Speak("ar");
      Step(2);
      std::map<std::string, float> arabic = Centres();
      int moved = 0;
      for (const auto& [path, x] : english) {
        if (!arabic.count(path)) {  // only the logo of the language in force is shown
          EXPECT_NE(path.find("/Logo/"), std::string::npos) << path;
          continue;
        }
        EXPECT_NEAR(arabic[path], w - x, 1.0f) << path;
        if (std::fabs(x - w * 0.5f) > 20) ++moved;
      }
      EXPECT_GT(moved, 5);
      Speak("en");
      Step(2);
      for (const auto& [path, x] : Centres())
        if (english.count(path)) EXPECT_NEAR(x, english[path], 1.0f) << path;  // the next level breathes
      if (*screen) {
        menu->HideShopSingle();
        At(screen)->SetActive(false);
        At("MenuCanvas/TitleView")->SetActive(true);
      }
    }
  // Turning the phone while in Arabic: the upright places are mirrored too.
  UiSystem::Current().SetScreenSize(720, 1280);
  menu->ShowShopPanelForSinglePlayer(0);
  Step(2);
  std::map<std::string, float> upright = Centres();
  UiSystem::Current().SetScreenSize(1280, 720);
  Speak("ar");
  Step(2);
  UiSystem::Current().SetScreenSize(720, 1280);
  Step(2);
  for (const auto& [path, x] : Centres())
    if (upright.count(path)) EXPECT_NEAR(x, 720.0f - upright[path], 1.0f) << path;
  menu->HideShopSingle();
  UiSystem::Current().SetScreenSize(1280, 720);
  const float w = 1280.0f;
  // The details in Arabic: Back on the right, the grid from the right, the slider from the right.
  At("MenuCanvas/SettingsPanel")->SetActive(true);
  menu->ShowLevelPanel();
  Step(2);
  auto centre = [&](const std::string& p) {
    UiRect r = At(p)->GetComponent<RectTransformUI>()->ScreenRect();
    return r.x + r.width * 0.5f;
  };
  EXPECT_GT(centre("MenuCanvas/LevelPanel/Safe/Column/Back"), w * 0.5f);
  EXPECT_GT(centre(LevelPath(kSingle, 0)), centre(LevelPath(kSingle, 1)));
  const std::string music = "MenuCanvas/SettingsPanel/Safe/Column/Music/";
  EXPECT_GT(centre(music + "Caption"), centre(music + "Slider"));
  EXPECT_EQ(Get<Slider>(music + "Slider")->direction, SliderDirection::RightToLeft);
  EXPECT_EQ(Get<Text>(music + "Caption")->alignment, TextAnchor::MiddleRight);
  // The fill runs from the right edge to the handle.
  UiRect track = At(music + "Slider")->GetComponent<RectTransformUI>()->ScreenRect();
  UiRect fill = At(music + "Slider/Fill")->GetComponent<RectTransformUI>()->ScreenRect();
  EXPECT_NEAR(fill.xMax(), track.xMax(), 1.0f);
}

// Held upright, the menus are laid out for the tall screen: their content is
// stacked down the screen instead of a landscape column shrunk into its middle.
TEST_F(MainMenuScene, UprightMenusFillTheTallScreen) {
  Open();
  struct Screen {
    int w, h;
  };
  for (Screen s : {Screen{720, 1280}, Screen{390, 844}}) {
    UiSystem::Current().SetScreenSize(s.w, s.h);
    Step(2);
    for (const char* p : {"MenuCanvas/TitleView", "MenuCanvas/LevelPanel", "MenuCanvas/ShopSingle",
                          "MenuCanvas/SettingsPanel", "MenuCanvas/PlayerSelector"}) {
      std::string what = std::to_string(s.w) + "x" + std::to_string(s.h) + " " + p;
      SCOPED_TRACE(what);
      bool title = std::string(p) == "MenuCanvas/TitleView";
      if (!title) {
        At("MenuCanvas/TitleView")->SetActive(false);
        At(p)->SetActive(true);
      }
      Step(2);
      // The span of the controls, top to bottom and side to side, against the safe area's.
      // (A landscape column shrunk to the width spans about 40 % of the height.)
      float top = 0, bottom = static_cast<float>(s.h), left = static_cast<float>(s.w), right = 0;
      for (Selectable* b : world->FindObjectsOfType<Selectable>(false)) {
        if (b->gameObject()->Path().rfind(p, 0) != 0) continue;
        UiRect r = b->GetComponent<RectTransformUI>()->ScreenRect();
        top = std::max(top, r.yMax());
        bottom = std::min(bottom, r.y);
        left = std::min(left, r.x);
        right = std::max(right, r.xMax());
      }
      EXPECT_GT((top - bottom) / (s.h * 0.9f), 0.6f);
      EXPECT_GT((right - left) / (s.w * 0.9f), 0.65f);
      if (!title) {
        At(p)->SetActive(false);
        At("MenuCanvas/TitleView")->SetActive(true);
      }
    }
  }
  // Back to landscape, the scene's own places return.
  UiSystem::Current().SetScreenSize(1280, 720);
  Step(2);
  EXPECT_EQ(At("MenuCanvas/TitleView/Safe/Column")->GetComponent<RectTransformUI>()->sizeDelta, Vec2(640, 640));
  EXPECT_EQ(At("MenuCanvas/TitleView/Safe/Column/Play")->GetComponent<RectTransformUI>()->anchoredPosition,
            Vec2(0, 158));
}

TEST_F(MainMenuScene, HandOffOpensTheTwoPlayerPanelOnce) {
  // The hand-off is left in the store before the menu loads, as a finished run would leave it;
  // true asks for the two-player panel.
  progress::WriteMenuHandOff(true);
  Open();
  EXPECT_TRUE(At("MenuCanvas/TwoPlayerLevelPanel")->activeSelf());
  EXPECT_FALSE(At("MenuCanvas/LevelPanel")->activeSelf());
  EXPECT_FALSE(At("MenuCanvas/TitleView")->activeSelf());
  // Both keys are removed once they have been read. That makes the hand-off work once: left
  // behind, they would open the panel again on the next visit.
  EXPECT_FALSE(Prefs::HasKey(keys::kReturnFromGame));
  EXPECT_FALSE(Prefs::HasKey(keys::kOpenPanelMode));
  // The next visit without a new hand-off shows the title view.
  NewWorld("Test");
  // The world is new but the store is the same one, so a key left over from the first visit would
  // show up here.
  Open();
  EXPECT_TRUE(At("MenuCanvas/TitleView")->activeSelf());
  EXPECT_FALSE(At("MenuCanvas/TwoPlayerLevelPanel")->activeSelf());
}

TEST_F(MainMenuScene, EveryVisitStartsAtQualityZero) {
  // The stored level and the live one both start at 2, so neither check below can pass merely
  // because the value was already 0.
  Prefs::SetInt(keys::kQualityLevel, 2);
  QualitySettings::SetQualityLevel(2);
  Open();
  EXPECT_EQ(Prefs::GetInt(keys::kQualityLevel, -1), 0);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);  // the renderer's level too
  Click("MenuCanvas/TitleView/Safe/Column/Settings");
  EXPECT_TRUE(At("MenuCanvas/SettingsPanel")->activeSelf());
  Click("MenuCanvas/SettingsPanel/Safe/Column/Quality/Quality2");
  // A click on a quality button has to change three things together: the stored level, the
  // renderer's level and the highlighted button.
  EXPECT_EQ(Prefs::GetInt(keys::kQualityLevel, -1), 2);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  EXPECT_TRUE(At("MenuCanvas/SettingsPanel/Safe/Column/Quality/Quality2/Active")->activeSelf());
  EXPECT_FALSE(At("MenuCanvas/SettingsPanel/Safe/Column/Quality/Quality0/Active")->activeSelf());
}

TEST_F(MainMenuScene, ShopBuysASkinForBothPlayersAndThePreviewShowsIt) {
  // The balance covers the first skin and not the second: 120 - 50 leaves 70, and 750 - 70 is the
  // shortfall of 680 checked further down.
  Prefs::SetInt(keys::kCoin, 120);
  Open();
  menu->ShowShopPanelForSinglePlayer(0);
  Step(2);
  const std::string shop = "MenuCanvas/ShopSingle/Safe/Column/";
  EXPECT_TRUE(At("MenuCanvas/PreviewImages/Safe/Column/Preview1Image")->activeSelf());
  EXPECT_FALSE(At("MenuCanvas/PreviewImages/Safe/Column/Preview2Image")->activeSelf());
  EXPECT_EQ(Get<Text>(shop + "Coins/Text")->text, "120");
  // While the shop is open its preview is drawn every frame.
  auto* previews = FindObjectOfType<PreviewManager>();
  // The counter keeps adding up, so it is read once the shop has been up for two frames and only
  // the difference is compared: three frames, three renders.
  int renders = previews->RenderCount();
  Step(3);
  EXPECT_EQ(previews->RenderCount(), renders + 3);
  Click(shop + "SkinPage/Skin01");  // Falcon, 50 coins
  EXPECT_TRUE(At(shop + "Actions/BuyCoin")->activeSelf());
  EXPECT_EQ(Get<Text>(shop + "Actions/BuyCoin/Label")->text, "50");
  Click(shop + "Actions/BuyCoin");
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), 70);
  // A purchase unlocks the skin for both players under separate keys, whichever shop it was made
  // in here; the equipped index checked is that of player 1.
  EXPECT_EQ(Prefs::GetInt(keys::Player1SkinUnlocked(1), 0), 1);
  EXPECT_EQ(Prefs::GetInt(keys::Player2SkinUnlocked(1), 0), 1);
  EXPECT_EQ(Prefs::GetInt(keys::PlayerSkinIndex(1), 0), 1);
  EXPECT_EQ(Get<Text>(shop + "Coins/Text")->text, "70");
  // The preview picks up the new skin index in its own update, so it is given one more frame after
  // the click.
  Step();
  EXPECT_TRUE(At("Preview1/Skins/Skin01")->activeSelf());
  EXPECT_FALSE(At("Preview1/Skins/Skin00")->activeSelf());
  // A skin the balance cannot pay: refused, the balance stays, the panel explains.
  Click(shop + "SkinPage/Skin11");  // 750 coins
  Click(shop + "Actions/BuyCoin");
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), 70);
  // A refused purchase must leave no trace: no unlock is written and the balance stays at 70.
  EXPECT_EQ(Prefs::GetInt(keys::Player1SkinUnlocked(11), 0), 0);
  EXPECT_TRUE(At("MenuCanvas/NotEnoughCoins")->activeSelf());
  // The manager keeps the missing amount, 750 - 70 = 680, while the panel is up.
  EXPECT_EQ(menu->_pendingShortfall, 680);
  // Closing every shop hides the previews on the next frame.
  Click("MenuCanvas/NotEnoughCoins/Safe/Column/Box/NoThanks");
  menu->HideShopSingle();
  // HideShopSingle is called directly and not through Click(), so the frame in which the previews
  // notice the closed shop has to be stepped here.
  Step();
  EXPECT_FALSE(At("Preview1")->activeSelf());
  EXPECT_FALSE(At("MenuCanvas/PreviewImages/Safe/Column/Preview1Image")->activeSelf());
}

TEST_F(MainMenuScene, AdvertisementSkinsAndTheHundredCoinsGoThroughTheAdvertisementController) {
  Open();
  menu->ShowShopPanelForSinglePlayer(0);
  Step();
  const std::string shop = "MenuCanvas/ShopSingle/Safe/Column/";
  // Skins paid for with advertisements offer BuyAd in place of BuyCoin, and its label reads as
  // watched out of needed.
  Click(shop + "SkinPage/Skin04");  // Biplane: two advertisements
  EXPECT_TRUE(At(shop + "Actions/BuyAd")->activeSelf());
  EXPECT_EQ(Get<Text>(shop + "Actions/BuyAd/Label")->text, "0/2");
  // No advertisement package here: the advertisement cannot show, and the skin is granted all the same.
  Click(shop + "Actions/BuyAd");
  // The grant comes back through the advertisement controller, so a few frames pass before the
  // store is read. One click is enough although the label asked for two.
  Step(3);
  EXPECT_EQ(Prefs::GetInt(keys::Player1SkinUnlocked(4), 0), 1);
  EXPECT_EQ(Prefs::GetInt(keys::Player2SkinUnlocked(4), 0), 1);
  EXPECT_EQ(Prefs::GetInt(keys::PlayerSkinIndex(1), 0), 4);
  EXPECT_TRUE(At(shop + "Actions/Equipped")->activeSelf());
  Click(shop + "Actions/FreeCoins");
  Step(3);
  // Nothing was stored as a balance before, so the 100 coins are the whole amount.
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), 100);
  EXPECT_EQ(Get<Text>(shop + "Coins/Text")->text, "100");
}

TEST_F(MainMenuScene, AColourChosenForPlayerTwoDressesPlayerTwoInTheTwoPlayerScene) {
  Open();
  menu->ShowTwoPlayerLevelPanel();
  Click(LevelPath(kMulti, 0));
  EXPECT_TRUE(At("MenuCanvas/PlayerSelector")->activeSelf());
  Click("MenuCanvas/PlayerSelector/Safe/Column/Player2/Customize");
  EXPECT_TRUE(At("MenuCanvas/ShopP2")->activeSelf());
  EXPECT_FALSE(At("MenuCanvas/PlayerSelector")->activeSelf());
  const std::string shop = "MenuCanvas/ShopP2/Safe/Column/";
  Click(shop + "Tabs/ColorTab");
  EXPECT_TRUE(At(shop + "ColorPage")->activeSelf());
  Step();
  Click(shop + "ColorPage/Color02");  // green
  EXPECT_EQ(Prefs::GetInt(keys::PlayerColorIndex(2), -1), 2);
  EXPECT_TRUE(At(shop + "ColorPage/Color02/Selected")->activeSelf());
  Step();
  // Only player 2's preview is up, in green.
  EXPECT_TRUE(At("Preview2")->activeSelf());
  EXPECT_FALSE(At("Preview1")->activeSelf());
  Color c = Get<MeshRenderer>("Preview2/Skins/Skin00")->material()->GetMainColor();
  EXPECT_FLOAT_EQ(c.r, 0.0f);
  EXPECT_FLOAT_EQ(c.g, 1.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  // Back on the selector, player 2's swatch is green.
  Click(shop + "Back");
  EXPECT_TRUE(At("MenuCanvas/PlayerSelector")->activeSelf());
  Color sw = Get<UIImage>("MenuCanvas/PlayerSelector/Safe/Column/Player2/Swatch")->color;
  EXPECT_FLOAT_EQ(sw.g, 1.0f);
  EXPECT_FLOAT_EQ(sw.r, 0.0f);

  // The shipped two-player scene dresses both craft from the same store.
  Prefs::SetInt(keys::PlayerSkinIndex(1), 3);
  Prefs::SetInt(keys::PlayerSkinIndex(2), 5);
  SceneManager::SetBuildList({"MainMenu", "TwoPlayer"});
  ASSERT_TRUE(SceneManager::LoadSceneNow("TwoPlayer"));
  Step(2);
  auto shownSkin = [&](const char* craft) {
    std::string shown;
    for (Transform* t : At(std::string(craft) + "/Skins")->transform()->children())
      if (t->gameObject()->activeSelf()) shown += (shown.empty() ? "" : ",") + t->gameObject()->name();
    return shown;
  };
  EXPECT_EQ(shownSkin("Player"), "Skin03");
  EXPECT_EQ(shownSkin("Player2"), "Skin05");
  Color p2 = Get<MeshRenderer>("Player2/Skins/Skin05")->material()->GetMainColor();
  EXPECT_FLOAT_EQ(p2.g, 1.0f);
  EXPECT_FLOAT_EQ(p2.r, 0.0f);
  EXPECT_FLOAT_EQ(p2.b, 0.0f);
  Color p1 = Get<MeshRenderer>("Player/Skins/Skin03")->material()->GetMainColor();
  EXPECT_FLOAT_EQ(p1.r, 0.0f);  // player 1 keeps the default cyan
  EXPECT_FLOAT_EQ(p1.g, 1.0f);
  EXPECT_FLOAT_EQ(p1.b, 1.0f);
}

TEST_F(MainMenuScene, StoredValuesOutsideTheCataloguesNeitherThrowNorEmptyTheCraft) {
  Prefs::SetInt(keys::PlayerSkinIndex(1), 99);
  Prefs::SetInt(keys::PlayerSkinIndex(2), -4);
  Prefs::SetInt(keys::PlayerColorIndex(1), 40);
  Prefs::SetInt(keys::kCoin, -30);  // a damaged balance buys nothing
  Open();
  Prefs::SetInt(keys::PlayerColorIndex(2), -3);
  // Selector pictures clamp: the last skin for 99, the first for -4.
  menu->ShowShopPanelForTwoPlayer(0);
  Step();
  EXPECT_EQ(Get<UIImage>("MenuCanvas/PlayerSelector/Safe/Column/Player1/Skin")->sprite->name, "skin/dragonfly");
  EXPECT_EQ(Get<UIImage>("MenuCanvas/PlayerSelector/Safe/Column/Player2/Skin")->sprite->name, "skin/dart");
  Color swatch1 = Get<UIImage>("MenuCanvas/PlayerSelector/Safe/Column/Player1/Swatch")->color;
  Color swatch2 = Get<UIImage>("MenuCanvas/PlayerSelector/Safe/Column/Player2/Swatch")->color;
  // The shop previews follow the same rule: the last skin in the last colour for
  // player 1, the first skin in the first colour (red) for player 2.
  const struct {
    int player;
    const char* model;
    Color swatch;
  } cases[] = {{1, "Preview1/Skins/Skin11", swatch1}, {2, "Preview2/Skins/Skin00", swatch2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    menu->SelectPlayerForShop(c.player);
    Step(2);
    EXPECT_TRUE(At(c.model)->activeSelf());
    Color tint = Get<MeshRenderer>(c.model)->material()->GetMainColor();
    EXPECT_FLOAT_EQ(tint.r, c.swatch.r);
    EXPECT_FLOAT_EQ(tint.g, c.swatch.g);
    EXPECT_FLOAT_EQ(tint.b, c.swatch.b);
    (c.player == 1 ? menu->HideShopP1() : menu->HideShopP2());
  }
  EXPECT_FLOAT_EQ(swatch1.b, 0.5f);  // colour 11
  EXPECT_FLOAT_EQ(swatch2.r, 1.0f);  // colour 0, red
  EXPECT_FLOAT_EQ(swatch2.b, 0.0f);
  // And so does the craft of every play scene (the level scene here).
  SceneManager::SetBuildList({"MainMenu", "_Level_1-10"});
  ASSERT_TRUE(SceneManager::LoadSceneNow("_Level_1-10"));
  Step(2);
  EXPECT_TRUE(At("Player/Skins/Skin11")->activeSelf());
  EXPECT_FALSE(At("Player/Skins/Body")->activeSelf());
  EXPECT_FLOAT_EQ(Get<MeshRenderer>("Player/Skins/Skin11")->material()->GetMainColor().b, 0.5f);
  Open();
  menu->SelectPlayerForShop(1);
  Step();
  Click("MenuCanvas/ShopP1/Safe/Column/SkinPage/Skin01");
  Click("MenuCanvas/ShopP1/Safe/Column/Actions/BuyCoin");
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, 0), -30);
  EXPECT_EQ(Prefs::GetInt(keys::Player1SkinUnlocked(1), 0), 0);
}

// Every visible label and control of a panel lies inside the middle 90 % of the screen.
// Every text and button keeps inside the safe area: 5 % of the screen on each side,
// or the device's inset (in pixels: left, top, right, bottom) where that is wider.
void ExpectInsideSafeArea(World& w, int width, int height, const std::string& what, SafeAreaInsets in = {}) {
  float left = std::max(width * 0.05f, in.left), right = std::max(width * 0.05f, in.right);
  float bottom = std::max(height * 0.05f, in.bottom), top = std::max(height * 0.05f, in.top);
  std::vector<Graphic*> all = w.FindObjectsOfType<Graphic>(false);
  int checked = 0;
  for (Graphic* g : all) {
    bool important = dynamic_cast<Text*>(g) || g->GetComponent<Selectable>();
    if (!important || !g->isActiveAndEnabled() || !g->rectTransform()) continue;
    if (dynamic_cast<Text*>(g) && static_cast<Text*>(g)->text.empty() && static_cast<Text*>(g)->wordId < 0) continue;
    UiRect r = g->rectTransform()->ScreenRect();
    ++checked;
    EXPECT_GE(r.x, left - 0.5f) << what << ": " << g->gameObject()->Path();
    EXPECT_GE(r.y, bottom - 0.5f) << what << ": " << g->gameObject()->Path();
    EXPECT_LE(r.xMax(), width - right + 0.5f) << what << ": " << g->gameObject()->Path();
    EXPECT_LE(r.yMax(), height - top + 0.5f) << what << ": " << g->gameObject()->Path();
  }
  EXPECT_GT(checked, 5) << what;
}

// A phone's notch and home bar (the device's safe-area insets) push every menu's
// content further in than the 5 % margin, upright and on its side.
TEST_F(MainMenuScene, TheDevicesSafeAreaInsetsKeepEveryMenuClearOfTheNotch) {
  Open();
  struct Screen {
    int w, h;
    SafeAreaInsets in;
  };
  const Screen screens[] = {{720, 1280, {0, 140, 0, 100}}, {2400, 1080, {200, 0, 260, 70}}};
  for (const Screen& s : screens) {
    OverrideDevice(DeviceReport{true, s.in});
    UiSystem::Current().SetScreenSize(s.w, s.h);
    Step(2);
    std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    ExpectInsideSafeArea(*world, s.w, s.h, size + " title", s.in);
    for (const char* p : {"MenuCanvas/LevelPanel", "MenuCanvas/ShopSingle", "MenuCanvas/SettingsPanel"}) {
      At("MenuCanvas/TitleView")->SetActive(false);
      At(p)->SetActive(true);
      Step(2);
      ExpectInsideSafeArea(*world, s.w, s.h, size + " " + p, s.in);
      At(p)->SetActive(false);
      At("MenuCanvas/TitleView")->SetActive(true);
    }
  }
  OverrideDevice(std::nullopt);
}

TEST_F(MainMenuScene, NothingImportantSitsInTheOuterFivePercent) {
  Open();
  struct Screen {
    int w, h;
  };
  // Covers landscape and portrait in moderate and very long shapes, so the columns are squeezed in
  // width on some screens and in height on others.
  for (Screen s : {Screen{1280, 720}, Screen{720, 1280}, Screen{1080, 2340}, Screen{2400, 1080}}) {
    UiSystem::Current().SetScreenSize(s.w, s.h);
    Step(2);  // the columns fit themselves to the new size in their update
    std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    ExpectInsideSafeArea(*world, s.w, s.h, size + " title");
    const char* panels[] = {"MenuCanvas/LevelPanel", "MenuCanvas/SettingsPanel", "MenuCanvas/PlayerSelector", "MenuCanvas/ShopSingle"};
    for (const char* p : panels) {
      // One panel at a time over a hidden title, as the panel is seen.
      At("MenuCanvas/TitleView")->SetActive(false);
      // The panels are switched on directly, not through the menu's own operations, so that each
      // can be measured at each size without clicking a way to it.
      At(p)->SetActive(true);
      Step();
      ExpectInsideSafeArea(*world, s.w, s.h, size + " " + p);
      // The panel is closed and the title put back, so the next panel, and the title check at the
      // next size, start from the same state.
      At(p)->SetActive(false);
      At("MenuCanvas/TitleView")->SetActive(true);
      Step();
    }
  }
}

TEST_F(MainMenuScene, SixtySecondsOfAttractFlightLeaveTheRunStateAlone) {
  // Values that differ from the defaults, so that a reset as well as a change would show.
  Prefs::SetInt(keys::kCoin, 37);
  Prefs::SetFloat(keys::LevelProgress(0), 42.0f);
  Open();
  // Inactive objects are searched as well: the attract craft flies from a recording, and the menu
  // scene must not hold a player at all.
  EXPECT_EQ(FindObjectOfType<PlayerController>(true), nullptr);
  GameObject* craft = At("AttractCraft");
  std::vector<float> xs;
  for (int s = 0; s < 60; ++s) {
    // Four steps of 0.25 s make one second, so xs holds one position for each of the 60 seconds.
    Step(4, 0.25f);
    xs.push_back(craft->transform()->position().x);
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), 37);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::LevelProgress(0), -1), 42.0f);
  // Only level 0 was seeded; a key for another level would mean that the flight had recorded
  // progress.
  for (int i = 1; i < 20; ++i) EXPECT_FALSE(Prefs::HasKey(keys::LevelProgress(i))) << i;
  // The craft flew the course and came round again.
  float lo = xs[0], hi = xs[0];
  for (float x : xs) {
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_GT(hi - lo, 40.0f);
  bool wrapped = false;
  // The recording flies towards +X, so a drop of more than 20 units between two samples a second
  // apart can only be the jump back to the start.
  for (size_t i = 1; i < xs.size(); ++i) wrapped |= xs[i] < xs[i - 1] - 20.0f;
  EXPECT_TRUE(wrapped);
  // The camera follows it.
  EXPECT_NEAR(At("Main Camera")->transform()->position().x, craft->transform()->position().x + 4.0f, 0.01f);
}

}  // namespace
}  // namespace hw::test
