// Every screen of the shipped scenes laid out on a desktop, a square window, a
// portrait tablet and a phone: no two texts on a screen cover each other. A
// text's rectangle is where its glyphs are drawn (not its whole box), so two
// labels whose boxes touch but whose letters stay apart pass; and a text on a
// plate of its own (a banner, a button) must not lie under another text's
// plate, as a banner drawn over a label hides it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/l10n/localization.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_pool.h"
#include "engine/scene_render/camera.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/core/supported_languages.h"
#include "game/core/word_ids.h"
#include "game/endless/difficulty_manager.h"
#include "game/menu/menu_navigation.h"
#include "game/player/player_controller.h"
#include "game/register_types.h"
#include "game/run/game_manager.h"
#include "tests/support/shipped_content.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

struct Ink {
  const Text* text;
  UiRect r;
  const GameObject* plate = nullptr;  // the nearest backing image under the text, if any
  UiRect plateRect;
};

bool Under(const GameObject* g, const GameObject* ancestor) {
  for (const Transform* t = g->transform(); t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

// The nearest object from the text up to (not including) the screen's root that
// draws a mostly opaque image behind it.
const GameObject* PlateOf(const Text* t, const GameObject* root) {
  for (const Transform* p = t->transform(); p && p->gameObject() != root; p = p->parent()) {
    const UIImage* img = p->gameObject()->GetComponent<UIImage>();
    if (img && img->isActiveAndEnabled() && img->color.a >= 0.5f) return p->gameObject();
  }
  return nullptr;
}

// Where a label's glyphs land on the screen (empty for a label that draws nothing).
bool InkRect(Text* t, UiRect& out) {
  RectTransformUI* rt = t->rectTransform();
  if (!rt || t->text.empty() || t->color.a <= 0.01f) return false;
  UiMesh mesh;
  t->PopulateMesh(mesh);
  if (mesh.vertices.empty()) return false;
  UiRect local = rt->rect(), screen = rt->ScreenRect();
  if (local.width <= 0 || local.height <= 0) return false;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const UiVertex& v : mesh.vertices) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  auto sx = [&](float x) { return screen.x + (x - local.x) / local.width * screen.width; };
  auto sy = [&](float y) { return screen.y + (y - local.y) / local.height * screen.height; };
  out = {sx(x0), sy(y0), sx(x1) - sx(x0), sy(y1) - sy(y0)};
  return true;
}

// The glyph boxes include the font's side bearings; a pixel of touch is no overlap.
bool Cover(const UiRect& a, const UiRect& b) {
  float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > 1.5f && h > 1.5f;
}

class TextOverlap : public WorldTest {
 protected:
  TextOverlap() { UseShippedContent(); }
  ~TextOverlap() override {
    world.reset();
    Prefs::Use(nullptr);
    l10n::Localization::Global().SetCurrentLanguage(static_cast<int>(SupportedLanguages::English));
    Camera::SetScreenSize(1280, 720);
    Text::SetSizeFactor(1.0f);
  }
  void Load(const std::string& name) {
    NewWorld("Test");
    ASSERT_TRUE(SceneManager::LoadSceneNow(name)) << name;
    Step(2);
  }
  // A screen: what is shown (set up by `show`) and the part of the canvas it draws.
  struct Screen {
    std::string name;
    std::function<void()> show;
    std::vector<std::string> roots;
  };
  // At the designed text size and at the largest the text-size setting offers.
  void Check(const std::string& scene, const std::vector<Screen>& screens) {
    for (float f : {1.0f, 1.5f}) {
      textSize_ = f;
      Text::SetSizeFactor(f);
      CheckAtTextSize(scene, screens);
    }
  }
  float textSize_ = 1.0f;
  void CheckAtTextSize(const std::string& scene, const std::vector<Screen>& screens) {
    const SupportedLanguages languages[] = {SupportedLanguages::English, SupportedLanguages::German, SupportedLanguages::Arabic};
    const struct {
      int w, h;
    } sizes[] = {{1280, 720}, {700, 700}, {720, 1280}, {390, 844}};
    for (SupportedLanguages lang : languages) {
      l10n::Localization::Global().SetCurrentLanguage(static_cast<int>(lang));
      Load(scene);
      for (const Screen& s : screens) {
        s.show();
        for (auto size : sizes) {
          UiSystem::Current().SetScreenSize(size.w, size.h);
          Camera::SetScreenSize(size.w, size.h);  // where world-following labels land
          Step(2);  // columns fit themselves to the new size in their update
          std::vector<Ink> inks;
          for (const std::string& path : s.roots) {
            GameObject* root = world->FindByPath(path);
            ASSERT_NE(root, nullptr) << path;
            std::vector<Text*> texts;
            root->GetComponentsInChildren(texts, false);
            for (Text* t : texts) {
              UiRect r;
              if (!t->isActiveAndEnabled() || !InkRect(t, r)) continue;
              Ink ink{t, r, PlateOf(t, root), {}};
              if (ink.plate) ink.plateRect = ink.plate->GetComponent<RectTransformUI>()->ScreenRect();
              inks.push_back(ink);
            }
          }
          EXPECT_GE(inks.size(), 2u) << scene << " " << s.name << ": no texts laid out";
          // One text's letters under the other's plate (when that plate is not also under the first).
          auto hidden = [](const Ink& a, const Ink& b) {
            return b.plate && b.plate != a.plate && !Under(a.text->gameObject(), b.plate) && Cover(a.r, b.plateRect);
          };
          for (size_t i = 0; i < inks.size(); ++i)
            for (size_t j = i + 1; j < inks.size(); ++j)
              EXPECT_FALSE(Cover(inks[i].r, inks[j].r) || hidden(inks[i], inks[j]) || hidden(inks[j], inks[i]))
                  << scene << " " << s.name << " " << size.w << "x" << size.h << " at text size " << textSize_ << " in "
                  << SupportedLanguageName(lang) << ": \"" << inks[i].text->text << "\" ("
                  << inks[i].text->gameObject()->Path() << ") covers \"" << inks[j].text->text << "\" ("
                  << inks[j].text->gameObject()->Path() << ")";
        }
      }
    }
  }
  void SetShown(const std::string& path, bool on) {
    GameObject* g = world->FindByPath(path);
    ASSERT_NE(g, nullptr) << path;
    g->SetActive(on);
  }
};

TEST_F(TextOverlap, MenuScreensAtFourSizes) {
  // The title, then each panel on top of it as the keyboard reaches it.
  std::vector<Screen> screens = {{"title", [] {}, {"MenuCanvas/TitleView"}}};
  const char* panels[] = {"LevelPanel",     "TwoPlayerLevelPanel", "SettingsPanel", "AssistPanel",
                          "PlayerSelector", "ShopSingle",          "ShopP1",        "ShopP2",
                          "ShopEndless",    "NotEnoughCoins"};
  std::string previous;
  for (const char* p : panels) {
    std::string path = std::string("MenuCanvas/") + p;
    screens.push_back({p, [this, path, previous] {
                         if (!previous.empty()) SetShown(previous, false);
                         SetShown(path, true);
                       },
                       {path}});
    previous = path;
  }
  // The shops' colour pages.
  for (const char* shop : {"ShopSingle", "ShopEndless"}) {
    std::string path = std::string("MenuCanvas/") + shop;
    screens.push_back({std::string(shop) + " colours", [this, path] {
                         SetShown("MenuCanvas/NotEnoughCoins", false);
                         SetShown(path, true);
                         SetShown(path + "/Safe/Column/SkinPage", false);
                         SetShown(path + "/Safe/Column/ColorPage", true);
                       },
                       {path}});
  }
  Check("MainMenu", screens);
}

// A play scene's screens: the flight with every banner the run can show at once
// (a combo, a checkpoint and a coin popup together), the start, and each panel.
TEST_F(TextOverlap, PlayScreensAtFourSizes) {
  auto set = [this](const std::string& path, bool on) {
    if (GameObject* g = world->FindByPath(path)) g->SetActive(on);
  };
  const char* banners[] = {"Canvas/HUD/ComboIndicator", "Canvas/HUD/ComboText", "Canvas/HUD/CheckpointBanner"};
  for (const char* scene : {"_Level_1-10", "TwoPlayer", "Endless"}) {
    SCOPED_TRACE(scene);
    const bool twoPlayer = std::string(scene) == "TwoPlayer";
    std::vector<Screen> screens;
    screens.push_back({"flight", [this, set, banners] {
                         for (const char* p : {"Canvas/HUD/StartHint", "Canvas/HUD/StartHintMobile"}) set(p, false);
                         // The first flight's lesson goes at the first ring, before any combo or checkpoint.
                         set("Canvas/HUD/FirstFlightHint", false);
                         for (const char* p : banners) set(p, true);
                         // The endless phase at its longest name.
                         for (DifficultyManager* d : world->FindObjectsOfType<DifficultyManager>())
                           if (d->phaseText)
                             d->phaseText->text = std::string(l10n::Localization::Global().Text(static_cast<int>(WordIDs::EXTREME)));
                         // A coin popup where the craft shows them.
                         for (PlayerController* pc : world->FindObjectsOfType<PlayerController>()) {
                           if (pc->coinPopupPrefab.empty() || !pc->coinPopupParent) continue;
                           GameObject* popup = TemplatePool::Of(*world).Take(pc->coinPopupPrefab, pc->coinPopupParent->transform());
                           ASSERT_NE(popup, nullptr);
                           if (auto* r = popup->GetComponent<RectTransformUI>()) r->set_anchoredPosition3D(pc->coinPopupPrefabTransform);
                           if (Text* label = popup->GetComponentInChildren<Text>(true)) label->text = "+10";
                         }
                       },
                       {"Canvas/HUD"}});
    screens.push_back({"start, keyboard", [this, set, banners] {
                         for (const char* p : banners) set(p, false);
                         set("Canvas/HUD/FirstFlightHint", true);
                         for (PlayerController* pc : world->FindObjectsOfType<PlayerController>())
                           if (pc->coinPopupParent)
                             for (Transform* c : pc->coinPopupParent->transform()->children())
                               if (c->gameObject()->name() == pc->coinPopupPrefab) c->gameObject()->SetActive(false);
                         set("Canvas/HUD/StartHint", true);
                       },
                       {"Canvas/HUD"}});
    if (!twoPlayer)
      screens.push_back({"start, touch", [set] {
                           set("Canvas/HUD/StartHint", false);
                           set("Canvas/HUD/StartHintMobile", true);
                         },
                         {"Canvas/HUD"}});
    std::string previous;
    for (const char* p : {"PauseMenu", "AssistPanel", "RevivalPanel", "FailScreen", "CompletedScreen"}) {
      std::string path = std::string("Canvas/") + p;
      // The two-player scene has no revival; its completed screen comes with the winner's banner.
      if (twoPlayer && path == "Canvas/RevivalPanel") continue;
      if (!twoPlayer && std::string(scene) == "Endless" && path == "Canvas/CompletedScreen") continue;
      std::vector<std::string> roots = {path};
      if (twoPlayer && path == "Canvas/CompletedScreen") roots.push_back("Canvas/WinnerBanner");
      screens.push_back({p, [set, path, previous, roots] {
                           if (!previous.empty()) set(previous, false);
                           for (const std::string& r : roots) set(r, true);
                         },
                         roots});
      previous = path;
    }
    Check(scene, screens);
  }
}

}  // namespace
}  // namespace hw::test
