// Every scene of the build list as shipped in content/, checked for its wiring:
// bound calls reach operations that exist, the references the game needs are
// set, every text's word exists in all seven languages and no English is left
// on screen in another language, every panel of the menu is reached and left
// with the keyboard from every way the menu is entered, and every panel of a
// play scene can be used with the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/l10n/localization.h"
#include "engine/prefs/prefs.h"
#include "engine/platform/platform.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/core/assist_settings.h"
#include "game/core/pref_keys.h"
#include "game/core/progress.h"
#include "game/core/supported_languages.h"
#include "game/core/word_ids.h"
#include "game/language/language_settings.h"
#include "game/language/logo_switch_by_language.h"
#include "game/loading/loading_manager.h"
#include "game/menu/assist_panel.h"
#include "game/menu/customization_manager.h"
#include "game/menu/menu_manager.h"
#include "game/menu/menu_navigation.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"
#include "game/run/game_manager.h"
#include "game/ui/ui_shortcuts.h"
#include "tests/support/shipped_content.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

class ShippedScenes : public WorldTest {
 protected:
  ShippedScenes() {
    UseShippedContent();
    SetLanguage(SupportedLanguages::English);
  }
  ~ShippedScenes() override {
    world.reset();
    // The assist panel puts its choices in force for the whole process.
    assist::Use(assist::Settings{});
    Actions::ResetBindings();
    Text::SetSizeFactor(1.0f);
    Time::setWorldTimeFactor(1.0f);
    Prefs::Use(nullptr);
    SetLanguage(SupportedLanguages::English);
    SceneManager::LoadBuildList();
  }
  static void SetLanguage(SupportedLanguages l) {
    l10n::Localization::Global().SetCurrentLanguage(static_cast<int>(l));
  }
  void Load(const std::string& name) {
    NewWorld("Test");
    // Keys go in where the platform's events do, at the start of a frame.
    world->AddHook(FrameStage::Input, [this] {
      if (down_ != KeyCode::None) Input::State().KeyDown(down_);
      if (up_ != KeyCode::None) Input::State().KeyUp(up_);
      down_ = up_ = KeyCode::None;
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow(name)) << name;
    Step(2);
  }
  // One press and release of a key, a frame each.
  void Key(KeyCode k) {
    down_ = k;
    Step();
    up_ = k;
    Step();
  }

 private:
  KeyCode down_ = KeyCode::None, up_ = KeyCode::None;
};

std::string Where(const Component* c) { return c->gameObject()->Path(); }

// Each bound call names a live component in the scene and an operation it has.
void ExpectCallsResolve(const CallList& calls, const std::string& what) {
  for (const PersistentCall& pc : calls.persistent) {
    ASSERT_TRUE(pc.target) << what << ": the call to " << pc.targetPath << "." << pc.op << " has no target";
    const TypeInfo* t = Registry::Of(pc.target.Get());
    EXPECT_TRUE(t && t->FindOp(pc.op)) << what << ": " << pc.targetPath << " offers no " << pc.op;
  }
}

bool HasCalls(const Button* b) { return !b->onClick.persistent.empty() || b->onClick.ListenerCount() > 0; }

bool UnderAny(const GameObject* g, const std::vector<const GameObject*>& roots) {
  for (const Transform* t = g->transform(); t; t = t->parent())
    if (std::find(roots.begin(), roots.end(), t->gameObject()) != roots.end()) return true;
  return false;
}

TEST_F(ShippedScenes, EverySceneOfTheBuildListIsWired) {
  const std::vector<std::string> scenes = SceneManager::BuildList();
  ASSERT_FALSE(scenes.empty());
  const l10n::WordTable& table = l10n::Localization::Global().Table();
  for (const std::string& name : scenes) {
    SCOPED_TRACE(name);
    Load(name);
    // Bound calls: buttons, sliders and keyboard shortcuts.
    for (Button* b : world->FindObjectsOfType<Button>(true)) ExpectCallsResolve(b->onClick, Where(b));
    for (Slider* s : world->FindObjectsOfType<Slider>(true)) ExpectCallsResolve(s->onValueChanged, Where(s));
    for (UIShortcuts* u : world->FindObjectsOfType<UIShortcuts>(true))
      for (const KeyBinding& k : u->bindings) {
        EXPECT_NE(k.key, KeyCode::None) << Where(u);
        EXPECT_FALSE(k.onPressed.persistent.empty()) << Where(u) << ": a key that does nothing";
        ExpectCallsResolve(k.onPressed, Where(u));
      }
    // Words: each exists in every language.
    for (Text* t : world->FindObjectsOfType<Text>(true)) {
      if (t->wordId < 0) continue;
      std::string_view word = WordIDName(static_cast<WordIDs>(t->wordId));
      ASSERT_FALSE(word.empty()) << Where(t) << ": word " << t->wordId << " does not exist";
      for (SupportedLanguages l : AllSupportedLanguages())
        EXPECT_FALSE(table.Text(word, static_cast<int>(l)).empty())
            << Where(t) << ": " << word << " has no " << SupportedLanguageName(l) << " text";
    }
    // A play scene (it has a craft) dresses every craft in the shop's choice, and
    // every button of it does something and can be pressed from the keyboard.
    std::vector<PlayerController*> crafts = world->FindObjectsOfType<PlayerController>(true);
    if (crafts.empty() || name == "FlightTest") continue;
    std::vector<CustomizationManager*> cms = world->FindObjectsOfType<CustomizationManager>(true);
    ASSERT_EQ(cms.size(), 1u) << "a play scene without the shop's skin and colour";
    CustomizationManager* cm = cms.front();
    EXPECT_TRUE(cm->player1 && cm->player1SkinsParent) << "player 1 is not dressed";
    EXPECT_FALSE(cm->player1AvailableColors.empty());
    if (crafts.size() > 1) {
      EXPECT_TRUE(cm->player2 && cm->player2SkinsParent) << "player 2 is not dressed";
      EXPECT_FALSE(cm->player2AvailableColors.empty());
    }
    GameManager* gm = FindObjectOfType<GameManager>(true);
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->pauseMenu && gm->failScreen) << "pause menu and fail screen";
    if (crafts.size() == 1) EXPECT_TRUE(gm->revivalScreen && gm->revivalButton) << "the revival offer and its button";
    if (gm->revivalButton) EXPECT_TRUE(HasCalls(gm->revivalButton.Get())) << "the revival button is not bound";
    std::vector<const GameObject*> dev = {gm->developerPanel.Get()};
    for (Button* b : world->FindObjectsOfType<Button>(true))
      EXPECT_TRUE(HasCalls(b)) << Where(b) << ": a button that does nothing";
    // The pause menu leads to the assist settings, which the keyboard and controllers
    // reach through a navigator that has the panel as a layer with its Back.
    ASSERT_TRUE(gm->assistPanel && gm->assistPanel->panel) << "no assist settings from the pause menu";
    {
      bool navigated = false;
      for (MenuNavigator* nav : world->FindObjectsOfType<MenuNavigator>(true))
        for (const NavLayer& l : nav->layers) navigated |= l.root.Get() == gm->assistPanel->panel.Get() && l.backButton;
      EXPECT_TRUE(navigated) << "the assist settings cannot be used with the keyboard";
      EXPECT_EQ(gm->assistPanel->returnTo.Get(), gm->pauseMenu.Get()) << "Back from the assist settings";
    }
    for (const Ref<GameObject>* panel : {&gm->pauseMenu, &gm->failScreen, &gm->completedScreen}) {
      if (!*panel) continue;
      GameObject* p = panel->Get();
      const UIShortcuts* keys = p->GetComponentInChildren<UIShortcuts>(true);
      ASSERT_NE(keys, nullptr) << p->Path() << " has no keys";
      std::vector<Button*> buttons;
      p->GetComponentsInChildren(buttons, true);
      for (Button* b : buttons)
        for (const PersistentCall& pc : b->onClick.persistent) {
          bool keyed = false;
          for (const KeyBinding& k : keys->bindings)
            for (const PersistentCall& kc : k.onPressed.persistent) keyed |= kc.target == pc.target && kc.op == pc.op;
          EXPECT_TRUE(keyed) << Where(b) << ": no key does " << pc.op;
        }
    }
  }
}

// A text the player reads must come from the word table. Shown in Arabic, a
// Latin letter on screen is English left behind, except where a text is no
// word: the names of the languages on their buttons (each in its own language),
// the logo art of each language, the names of keyboard keys in the key hints, the
// developer panel (with --dev only), a multiplier ("x2"), a distance in metres
// ("120 m"), the pause sign and the letter on a key or a controller's button. A label bound to a word shows that word.
bool Digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
bool AllowedLatin(const Text* t, const std::vector<const GameObject*>& art) {
  const std::string& s = t->text;
  if (t->wordId >= 0 || s == "II") return true;
  if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z') return true;  // a key cap or a controller's button
  if (s.size() >= 2 && s[0] == 'x' && Digits(s.substr(1))) return true;
  if (EndsWith(s, " m") && Digits(s.substr(0, s.size() - 2))) return true;
  // A key hint may name keys as they are written on the keyboard, and nothing else in Latin letters.
  const std::string& n = t->gameObject()->name();
  if (EndsWith(n, "KeysHint") || EndsWith(n, "KeyHint") || n == "Keys") {
    static const std::set<std::string> keys = [] {
      // The names keys are written with (the assist settings show any of them).
      std::set<std::string> names = {"Enter", "Esc"};
      for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        std::string word;
        for (const char* c = KeyName(static_cast<KeyCode>(k));; ++c) {
          if (*c && *c != ' ') {
            word += *c;
            continue;
          }
          if (!word.empty()) names.insert(word);
          word.clear();
          if (!*c) break;
        }
      }
      return names;
    }();
    std::string word;
    for (size_t i = 0; i <= s.size(); ++i) {
      char c = i < s.size() ? s[i] : ' ';
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        word += c;
      } else if (!word.empty()) {
        if (!keys.count(word)) return false;
        word.clear();
      }
    }
    return true;
  }
  if (UnderAny(t->gameObject(), art)) return true;
  for (SupportedLanguages l : AllSupportedLanguages())
    if (s == l10n::Localization::Global().Text(static_cast<int>(WordIDs::LANGNAMES), static_cast<int>(l))) return true;
  return false;
}

bool HasLatin(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

TEST_F(ShippedScenes, InArabicNoEnglishIsLeftOnAnyScreen) {
  SetLanguage(SupportedLanguages::Arabic);
  for (const std::string& name : SceneManager::BuildList()) {
    SCOPED_TRACE(name);
    if (name == "FlightTest") continue;  // a test course for the flight model, not a player's screen
    Load(name);
    std::vector<const GameObject*> art;
    if (GameManager* gm = FindObjectOfType<GameManager>(true)) art.push_back(gm->developerPanel.Get());
    for (LogoSwitchByLanguage* l : world->FindObjectsOfType<LogoSwitchByLanguage>(true))
      for (const Ref<GameObject>& g : l->allGameLogos) art.push_back(g.Get());
    for (Text* t : world->FindObjectsOfType<Text>(true))
      if (HasLatin(t->text)) EXPECT_TRUE(AllowedLatin(t, art)) << Where(t) << " shows \"" << t->text << "\"";
  }
}

// ---------------------------------------------------------------- the menu by keyboard

// What the menu shows: which panels are open, and what the keyboard can reach.
struct MenuState {
  std::string key;                                       // open panels + reachable elements
  std::string top;                                       // the topmost open panel (or the title)
  std::vector<std::string> reachable;                    // paths, in the navigator's order
  std::vector<std::pair<Ref<GameObject>, bool>> shown;   // every canvas object's own activity
  std::vector<std::pair<Ref<Selectable>, bool>> usable;  // and every element's interactable flag
  int level = -1;
  bool twoPlayer = false;
  int capturing = 0;  // the assist panel awaits a key (what it was asked for), or 0
};

class MenuByKeyboard : public ShippedScenes {
 protected:
  void OpenMenu() {
    // Only the menu is in the build here: a started run is logged by the
    // overlay and refused, so the menu stays to be explored further.
    SceneManager::SetBuildList({"MainMenu"});
    Load("MainMenu");
    nav = FindObjectOfType<MenuNavigator>();
    menu = FindObjectOfType<MenuManager>();
    assist = FindObjectOfType<AssistPanel>();
    ASSERT_TRUE(nav && menu && assist);
    for (const NavLayer& l : nav->layers) ASSERT_TRUE(l.root && l.backButton) << "a menu panel without its Back";
  }
  MenuState Capture() {
    MenuState s;
    GameObject* top = nav->TopRoot();
    s.top = top ? top->Path() : "";
    std::vector<Selectable*> all;
    nav->Collect(all);
    for (Selectable* e : all) s.reachable.push_back(e->gameObject()->Path());
    s.key = s.top;
    for (const NavLayer& l : nav->layers) s.key += l.root->activeSelf() ? "1" : "0";
    s.key += nav->baseRoot->activeSelf() ? "1" : "0";
    // What START will start belongs to the screen too.
    s.key += " level " + std::to_string(menu->selectedLevelIndex) + (menu->isTwoPlayerMode ? " two" : " one");
    // Waiting for a key is a screen of its own: every key answers it, Escape cancels.
    s.capturing = assist->Capturing();
    s.key += " capture " + std::to_string(s.capturing);
    for (const std::string& p : s.reachable) s.key += "|" + p;
    std::vector<Transform*> stack = {world->FindByPath("MenuCanvas")->transform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      s.shown.emplace_back(t->gameObject(), t->gameObject()->activeSelf());
      if (Selectable* e = t->gameObject()->GetComponent<Selectable>()) s.usable.emplace_back(e, e->interactable);
      for (Transform* c : t->children())
        if (c->gameObject()->name() != "FocusFrame") stack.push_back(c);
    }
    s.level = menu->selectedLevelIndex;
    s.twoPlayer = menu->isTwoPlayerMode;
    return s;
  }
  void Restore(const MenuState& s) {
    for (const auto& [g, on] : s.shown)
      if (g && g->activeSelf() != on) g->SetActive(on);
    for (const auto& [e, on] : s.usable)
      if (e) e->interactable = on;
    menu->selectedLevelIndex = s.level;
    menu->isTwoPlayerMode = s.twoPlayer;
    menu->isLoadingScene = false;
    if (assist->Capturing() != s.capturing) {
      if (s.capturing) assist->CaptureKey(s.capturing);
      else assist->CancelCapture();
    }
    Step();
  }
  // Focuses an element as the arrows or Tab would and presses Enter.
  void Press(const std::string& path) {
    Selectable* target = nullptr;
    std::vector<Selectable*> all;
    nav->Collect(all);
    for (Selectable* e : all)
      if (e->gameObject()->Path() == path) target = e;
    ASSERT_NE(target, nullptr) << path << " is not reachable";
    nav->Focus(target);
    Key(KeyCode::Return);
    Step();
  }

  // Walks every screen the keyboard reaches from the state after OpenMenu.
  // Returns the tops reached; checks every screen on the way.
  std::set<std::string> Explore(const char* entry) {
    std::set<std::string> tops;
    std::map<std::string, MenuState> seen;
    std::vector<MenuState> queue = {Capture()};
    seen[queue[0].key] = queue[0];
    size_t presses = 0;
    while (!queue.empty()) {
      MenuState s = queue.front();
      queue.erase(queue.begin());
      tops.insert(s.top);
      std::vector<std::string> actions = s.reachable;
      if (s.capturing) actions.clear();  // the arrows and Return are keys like any other here
      actions.push_back("Escape");
      for (const std::string& a : actions) {
        Restore(s);
        log.Clear();
        ++presses;
        Button* pressed = nullptr;
        if (a == "Escape") {
          Key(KeyCode::Escape);
        } else {
          GameObject* g = world->FindByPath(a);
          pressed = g ? g->GetComponent<Button>() : nullptr;
          if (pressed) EXPECT_TRUE(HasCalls(pressed)) << entry << ": " << a << " does nothing";
          Press(a);
        }
        bool runStarted = log.ContainsSubstring("[LoadingManager] LoadSceneRoutine start.");
        // A start button starts a run, whatever way led to it.
        if (pressed)
          for (const PersistentCall& pc : pressed->onClick.persistent)
            if (pc.op == "StartGameFromShop" || pc.op == "StartEndlessGameFromShop")
              EXPECT_TRUE(runStarted) << entry << ": " << a << " on " << s.top << " started no run" << Dump();
        if (runStarted) {
          // The overlay refuses the scene that is not in this build and goes.
          for (int i = 0; i < 600 && LoadingManager::Instance() && LoadingManager::Instance()->IsLoading(); ++i) Step();
          continue;
        }
        MenuState next = Capture();
        EXPECT_FALSE(next.reachable.empty())
            << entry << ": after " << a << " on " << s.top << " no button can be used (" << next.top << ")";
        if (a == "Escape" && s.capturing) {
          EXPECT_EQ(next.top, s.top) << entry << ": Escape while a key is awaited leaves the panel";
          EXPECT_EQ(next.capturing, 0) << entry << ": Escape does not cancel the wait for a key";
        } else if (a == "Escape" && s.top != nav->baseRoot->Path()) {
          EXPECT_NE(next.top, s.top) << entry << ": Escape does not leave " << s.top;
        }
        if (next.reachable.empty() || seen.count(next.key)) continue;
        seen[next.key] = next;
        queue.push_back(next);
      }
    }
    EXPECT_GT(presses, 20u);
    return tops;
  }

  std::string Dump() const {
    std::string out;
    for (const LogLine& l : log.Lines()) out += "\n  " + l.text;
    return out;
  }
  MenuNavigator* nav = nullptr;
  MenuManager* menu = nullptr;
  AssistPanel* assist = nullptr;
};

TEST_F(MenuByKeyboard, EveryPanelIsReachedAndLeftFromEveryWayIn) {
  Prefs::SetInt(keys::kCoin, 60);  // enough for the first skin, not for the last
  OpenMenu();
  std::set<std::string> tops = Explore("title");
  for (const NavLayer& l : nav->layers)
    EXPECT_TRUE(tops.count(l.root->Path())) << l.root->Path() << " is never reached";
  // Back from a run: the level panel opened by the hand-off, single and two-player.
  for (bool twoPlayer : {false, true}) {
    progress::WriteMenuHandOff(twoPlayer);
    OpenMenu();
    Explore(twoPlayer ? "after a two-player run" : "after a run");
  }
}

// ---------------------------------------------------------------- play screens: safe area and mirroring

// The play scenes' HUD keeps inside a phone's safe area (the pause button, the hints,
// the counters), and their result cards mirror in Arabic.
TEST_F(ShippedScenes, PlayScreensKeepTheHudInTheSafeAreaAndMirrorTheirCardsInArabic) {
  LanguageSettings::currentLanguage.reset();
  const SafeAreaInsets in{70, 60, 90, 40};  // a notch on the left, rounded corners, a home bar
  for (const char* scene : {"_Level_1-10", "TwoPlayer", "Endless"}) {
    SCOPED_TRACE(scene);
    SetLanguage(SupportedLanguages::English);
    Load(scene);
    OverrideDevice(DeviceReport{true, in});
    UiSystem::Current().SetScreenSize(1280, 720);
    Step(2);
    int checked = 0;
    for (Graphic* g : world->FindObjectsOfType<Graphic>(false)) {
      std::string path = g->gameObject()->Path();
      if (path.rfind("Canvas/HUD/", 0) != 0 || !g->rectTransform()) continue;
      if (!dynamic_cast<Text*>(g) && !g->GetComponent<Selectable>()) continue;
      UiRect r = g->rectTransform()->ScreenRect();
      ++checked;
      EXPECT_GE(r.x, in.left - 0.5f) << path;
      EXPECT_GE(r.y, in.bottom - 0.5f) << path;
      EXPECT_LE(r.xMax(), 1280 - in.right + 0.5f) << path;
      EXPECT_LE(r.yMax(), 720 - in.top + 0.5f) << path;
    }
    EXPECT_GT(checked, 3);
    OverrideDevice(std::nullopt);
    // The fail card: its captions on the left in English, on the right in Arabic.
    GameObject* fail = nullptr;
    for (const char* card : {"Canvas/FailScreen", "Canvas/EndlessResults", "Canvas/ResultsScreen"})
      if (!fail) fail = world->FindByPath(card);
    if (!fail) continue;
    fail->SetActive(true);
    StepSeconds(1.0f);  // past the card's pop-in
    std::vector<RectTransformUI*> rects;
    fail->GetComponentsInChildren(rects, false);
    std::map<std::string, float> english;
    for (RectTransformUI* r : rects) {
      UiRect sr = r->ScreenRect();
      english[r->gameObject()->Path()] = sr.x + sr.width * 0.5f;
    }
    SetLanguage(SupportedLanguages::Arabic);
    StepSeconds(0.2f);
    int moved = 0;
    for (RectTransformUI* r : rects) {
      UiRect sr = r->ScreenRect();
      float x = english[r->gameObject()->Path()];
      EXPECT_NEAR(sr.x + sr.width * 0.5f, 1280 - x, 1.0f) << r->gameObject()->Path();
      if (std::fabs(x - 640) > 20) ++moved;
    }
    EXPECT_GT(moved, 2);
  }
}

}  // namespace
}  // namespace hw::test

// ---------------------------------------------------------------- the assist settings

namespace hw::test {
namespace {

std::string Shown(World& w, const std::string& path) {
  GameObject* g = w.FindByPath(path);
  Text* t = g ? g->GetComponent<Text>() : nullptr;
  return t ? t->text : "(no label at " + path + ")";
}

bool Active(World& w, const std::string& path) {
  GameObject* g = w.FindByPath(path);
  return g && g->activeInHierarchy();
}

std::string Word(WordIDs id) { return std::string(l10n::Localization::Global().Text(static_cast<int>(id))); }

TEST_F(MenuByKeyboard, AssistKeysAreTakenByPressingThemAndAClashIsRefusedOnThePanel) {
  LanguageSettings::currentLanguage = "en";  // the language buttons' choice lives per process
  OpenMenu();
  const std::string col = "MenuCanvas/AssistPanel/Safe/Column/";
  Press("MenuCanvas/TitleView/Safe/Column/Settings");
  Press("MenuCanvas/SettingsPanel/Safe/Column/Assist");
  ASSERT_EQ(nav->TopRoot()->Path(), "MenuCanvas/AssistPanel");
  EXPECT_FALSE(Active(*world, "MenuCanvas/SettingsPanel")) << "the settings stay open under the assist panel";
  EXPECT_EQ(Shown(*world, col + "ClimbKey1/Keys"), "Space / W");
  EXPECT_EQ(Shown(*world, col + "ClimbKey2/Keys"), "Up");
  EXPECT_EQ(Shown(*world, col + "PauseKey/Keys"), "Escape / P");

  // Player 1's climb key: the button, then the key.
  Press(col + "ClimbKey1");
  ASSERT_EQ(assist->Capturing(), 1);
  EXPECT_EQ(Shown(*world, col + "ClimbKey1/Keys"), Word(WordIDs::PRESSAKEY));
  EXPECT_EQ(Shown(*world, col + "Message"), Word(WordIDs::PRESSKEYHINT));
  Key(KeyCode::K);
  EXPECT_EQ(assist->Capturing(), 0);
  EXPECT_EQ(Prefs::GetString(keys::AssistClimbKey(1)), "K");
  EXPECT_EQ(Shown(*world, col + "ClimbKey1/Keys"), "K");
  EXPECT_EQ(Shown(*world, col + "Message"), "");
  EXPECT_EQ(Actions::FirstKey(Action::HoldPlayer1), KeyCode::K) << "the key is in force at once";

  // Clashes, as remapped and as shipped: refused on the panel, nothing stored.
  struct Case {
    const char* button;
    KeyCode key;
    const char* pref;
    std::string message;
  } clashes[] = {
      {"ClimbKey2", KeyCode::K, "AssistClimbKey_2", "K IS ALREADY PLAYER 1'S CLIMB KEY"},
      {"PauseKey", KeyCode::Up, "AssistPauseKey", "Up IS ALREADY PLAYER 2'S CLIMB KEY"},
      {"ClimbKey2", KeyCode::P, "AssistClimbKey_2", "P IS ALREADY THE PAUSE KEY"},
  };
  for (const Case& c : clashes) {
    SCOPED_TRACE(c.message);
    Press(col + c.button);
    ASSERT_GT(assist->Capturing(), 0);
    Key(c.key);
    EXPECT_EQ(assist->Capturing(), 0);
    EXPECT_FALSE(Prefs::HasKey(c.pref));
    EXPECT_EQ(Shown(*world, col + "Message"), c.message);
    EXPECT_EQ(nav->TopRoot()->Path(), "MenuCanvas/AssistPanel");
  }
  EXPECT_EQ(Shown(*world, col + "ClimbKey2/Keys"), "Up");
  EXPECT_EQ(Actions::FirstKey(Action::HoldPlayer2), KeyCode::Up);

  // Escape cancels the wait and keeps the panel; Return is a key like any other
  // and the navigator does not take it as a press of the focused button.
  Press(col + "PauseKey");
  Key(KeyCode::Escape);
  EXPECT_EQ(assist->Capturing(), 0);
  EXPECT_EQ(nav->TopRoot()->Path(), "MenuCanvas/AssistPanel");
  EXPECT_FALSE(Prefs::HasKey(keys::kAssistPauseKey));
  Press(col + "PauseKey");
  Key(KeyCode::Return);
  Step(3);
  EXPECT_EQ(assist->Capturing(), 0) << "the Return that was taken pressed the button again";
  EXPECT_EQ(Prefs::GetString(keys::kAssistPauseKey), "Return");
  EXPECT_EQ(Shown(*world, col + "PauseKey/Keys"), "Return");

  // Back to the keys as shipped.
  Press(col + "DefaultKeys");
  EXPECT_FALSE(Prefs::HasKey(keys::AssistClimbKey(1)) || Prefs::HasKey(keys::kAssistPauseKey));
  EXPECT_EQ(Shown(*world, col + "ClimbKey1/Keys"), "Space / W");
  EXPECT_EQ(Actions::FirstKey(Action::HoldPlayer1), KeyCode::Space);

  // Escape leaves for the settings panel the assist settings were opened from.
  Key(KeyCode::Escape);
  Step();
  EXPECT_EQ(nav->TopRoot()->Path(), "MenuCanvas/SettingsPanel");
}

TEST_F(MenuByKeyboard, EveryAssistOptionIsStoredAndInForceAtOnce) {
  OpenMenu();
  const std::string col = "MenuCanvas/AssistPanel/Safe/Column/";
  Press("MenuCanvas/TitleView/Safe/Column/Settings");
  // The frame rate, on the settings panel itself.
  const std::string rates = "MenuCanvas/SettingsPanel/Safe/Column/FrameRate/FrameRate";
  for (int i : {0, 1, 2}) EXPECT_FALSE(Active(*world, rates + std::to_string(i) + "/Active")) << "no rate chosen yet";
  for (auto [i, rate] : {std::pair{1, 120}, {2, 0}, {0, 60}}) {
    Press(rates + std::to_string(i));
    EXPECT_EQ(Prefs::GetInt(keys::kFrameRate, -5), rate);
    EXPECT_EQ(Time::frameRateSetting(), rate);
    for (int j : {0, 1, 2}) EXPECT_EQ(Active(*world, rates + std::to_string(j) + "/Active"), j == i) << rate;
  }
  Press("MenuCanvas/SettingsPanel/Safe/Column/Assist");

  Press(col + "Speed50");
  EXPECT_EQ(Prefs::GetInt(keys::kAssistGameSpeed), 50);
  EXPECT_EQ(assist::Current().gameSpeedPercent, 50);
  EXPECT_TRUE(Active(*world, col + "Speed50/Active"));
  EXPECT_FALSE(Active(*world, col + "Speed100/Active"));
  EXPECT_FLOAT_EQ(Time::worldTimeFactor(), 1.0f) << "the menu keeps its pace";

  // Each player's input mode, on a button of its own that steps through the three.
  const std::pair<int, WordIDs> steps[] = {{1, WordIDs::TOGGLEMODE}, {2, WordIDs::ANYKEYMODE}, {0, WordIDs::HOLDMODE}};
  for (auto [stored, word] : steps) {
    Press(col + "InputMode2");
    EXPECT_EQ(Prefs::GetInt(keys::AssistInputMode(2), -1), stored);
    EXPECT_EQ(Shown(*world, col + "InputMode2/Label"), Word(word));
    EXPECT_EQ(assist::Current().ModeOf(1), assist::InputMode::Hold) << "player 1 keeps holding";
  }

  struct Switch {
    const char* button;
    const char* pref;
    bool assist::Settings::*field;
  } switches[] = {{"ReduceMotion", keys::kAssistReduceMotion, &assist::Settings::reduceMotion},
                  {"ReduceFlashing", keys::kAssistReduceFlashing, &assist::Settings::reduceFlashing},
                  {"HighContrast", keys::kAssistHighContrast, &assist::Settings::highContrast},
                  {"SoundCues", keys::kAssistSoundCues, &assist::Settings::soundCuesShown}};
  for (const Switch& sw : switches) {
    SCOPED_TRACE(sw.button);
    for (int on : {1, 0}) {
      Press(col + sw.button);
      EXPECT_EQ(Prefs::GetInt(sw.pref, -1), on);
      EXPECT_EQ(assist::Current().*sw.field, on == 1);
      EXPECT_EQ(Active(*world, col + sw.button + "/Box/Tick"), on == 1);
    }
  }

  Press(col + "Text150");
  EXPECT_EQ(Prefs::GetInt(keys::kAssistTextSize), 150);
  EXPECT_FLOAT_EQ(Text::SizeFactor(), 1.5f);
  EXPECT_TRUE(Active(*world, col + "Text150/Active"));
  // Opened again, the panel shows what is stored.
  Key(KeyCode::Escape);
  Press("MenuCanvas/SettingsPanel/Safe/Column/Assist");
  EXPECT_TRUE(Active(*world, col + "Speed50/Active"));
  EXPECT_TRUE(Active(*world, col + "Text150/Active"));
}

// From a play scene's pause menu: A (or its button) opens the assist settings over
// the paused run; Escape or Back leads back to the pause menu with the run still
// paused, and only a second Escape resumes. The pause key does nothing meanwhile.
TEST_F(ShippedScenes, AssistSettingsFromThePauseMenuLeadBackToThePausedRun) {
  for (const char* name : {"_Level_1-10", "TwoPlayer", "Endless"}) {
    SCOPED_TRACE(name);
    Prefs::SetFloat(keys::LevelProgress(0), 100.0f);  // no first-flight lesson
    Load(name);
    GameManager* gm = FindObjectOfType<GameManager>(true);
    ASSERT_TRUE(gm && gm->assistPanel);
    GameObject* assistPanel = gm->assistPanel->panel.Get();
    Key(KeyCode::Space);
    for (int i = 0; i < 240 && Time::timeScale() == 0.0f; ++i) Step();
    ASSERT_GT(Time::timeScale(), 0.0f) << "the run did not start";
    Key(KeyCode::Escape);
    ASSERT_TRUE(gm->pauseMenu->activeInHierarchy());
    Key(KeyCode::A);
    EXPECT_TRUE(assistPanel->activeInHierarchy());
    EXPECT_FALSE(gm->pauseMenu->activeInHierarchy()) << "the pause menu's keys would act under the panel";
    // The keyboard moves a focus on the panel.
    MenuNavigator* nav = nullptr;
    for (MenuNavigator* n : world->FindObjectsOfType<MenuNavigator>(true))
      if (n->TopRoot() == assistPanel) nav = n;
    ASSERT_NE(nav, nullptr);
    Key(KeyCode::Down);
    EXPECT_NE(nav->focused(), nullptr);
    Key(KeyCode::P);
    EXPECT_TRUE(assistPanel->activeInHierarchy()) << "the pause key closed the panel";
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the pause key resumed the run under the panel";
    Key(KeyCode::Escape);
    EXPECT_FALSE(assistPanel->activeInHierarchy());
    EXPECT_TRUE(gm->pauseMenu->activeInHierarchy()) << "Escape did not lead back to the pause menu";
    EXPECT_EQ(Time::timeScale(), 0.0f) << "Escape from the panel resumed the run";
    Key(KeyCode::Escape);
    EXPECT_GT(Time::timeScale(), 0.0f);
    StepSeconds(0.3f);  // the pause menu's card closes with its animation
    EXPECT_FALSE(gm->pauseMenu->activeInHierarchy());
    // The same with a controller: Start pauses, Y opens the panel, the d-pad moves,
    // A presses, B leads back, Start resumes.
    Key(KeyCode::JoystickButton7);
    ASSERT_TRUE(gm->pauseMenu->activeInHierarchy()) << "a controller's Start does not pause";
    Key(KeyCode::JoystickButton3);
    ASSERT_TRUE(assistPanel->activeInHierarchy()) << "a controller's Y does not open the assist settings";
    nav->Focus(nullptr);
    Key(KeyCode::Down);
    ASSERT_NE(nav->focused(), nullptr);
    const int speedBefore = assist::Current().gameSpeedPercent;
    nav->Focus(world->FindByPath("Canvas/AssistPanel/Safe/Column/Speed70")->GetComponent<Selectable>());
    Key(KeyCode::JoystickButton0);
    EXPECT_EQ(assist::Current().gameSpeedPercent, 70)
        << "A did not press the focused option (was " << speedBefore << ")";
    Key(KeyCode::JoystickButton1);
    EXPECT_FALSE(assistPanel->activeInHierarchy());
    EXPECT_TRUE(gm->pauseMenu->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Key(KeyCode::JoystickButton7);
    EXPECT_GT(Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(Time::worldTimeFactor(), 0.7f) << "the game speed chosen in the pause menu holds at once";
    Time::setWorldTimeFactor(1.0f);
    Prefs::DeleteKey(keys::kAssistGameSpeed);
    assist::Use(assist::Settings{});
    Time::setTimeScale(1.0f);
  }
}

}  // namespace
}  // namespace hw::test
