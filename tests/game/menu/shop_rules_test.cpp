// The skin and colour shops and the customization rules on small fixtures built
// in code, with a fresh in-memory preference store per test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/paths.h"
#include "engine/prefs/prefs.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/core/pref_keys.h"
#include "game/menu/color_manager.h"
#include "game/menu/customization_manager.h"
#include "game/menu/menu_manager.h"
#include "game/menu/skin_manager.h"
#include "game/register_types.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

// Builds skin shops, colour shops and small crafts in code, drives them with clicks and purchases,
// and checks the result twice: in the live objects and in the preference store. A test typically
// seeds the store, builds its managers, runs a frame with Step, and only then selects, presses or
// reads, because the managers take up the stored values by that frame. The store is shared by
// every manager in the world, which is how one player's purchase, the coin balance and the
// equipped indexes pass between shop, menu and customization. The constructor and destructor both
// replace it, so no test sees another's coins or unlocks.
class ShopTest : public WorldTest {
 protected:
  ShopTest() {
    Prefs::Use(nullptr);
    RegisterAllTypes();
  }
  ~ShopTest() override {
    // The world goes before the store is replaced: anything a component still writes while being
    // destroyed lands in the old store and not in the fresh one.
    world.reset();
    Prefs::Use(nullptr);
  }

  // A button with a text label child (the price / advertisement-count label).
  Button* MakeButton(const char* name, bool withLabel = false) {
    GameObject* g = Make(name);
    g->AddComponent<RectTransformUI>();
    Button* b = g->AddComponent<Button>();
    if (withLabel) {
      GameObject* l = Make("Label", g->transform());
      l->AddComponent<Text>();
    }
    return b;
  }

  // Skins: 0 default, 1 costs 50 coins, 2 costs 100, 3 is an advertisement skin.
  SkinManager* MakeSkinShop(int player, const char* name = "Shop") {
    GameObject* g = Make(name);
    // The object stays inactive until the arrays and the four action buttons are in place, so
    // whatever the shop does on activation sees the complete fixture. Switching it on must remain
    // the last step.
    g->SetActive(false);
    auto* s = g->AddComponent<SkinManager>();
    s->playerID = player;
    for (int i = 0; i < 4; ++i) {
      SkinData d;
      d.skinName = "S" + std::to_string(i);
      d.skinIndex = i;
      // Skin 3 gets a price of 150 here as well, but with isCoinPurchase false it is offered
      // through the advertisement button, whose label counts up to adCount.
      d.skinPrice = i * 50;
      d.isDefaultSkin = i == 0;
      d.isCoinPurchase = i != 3;
      d.isAdRequired = i == 3;
      d.adCount = 3;
      s->skinDataArray.push_back(d);
      Button* b = MakeButton(("Skin" + std::to_string(i)).c_str());
      // The two children are matched by name, so these strings have to agree with the ones passed
      // to ChildShown.
      Make("Locked", b->transform());
      Make("Selected", b->transform());
      s->skinButtons.push_back(b);
    }
    s->selectButton = MakeButton("Select");
    s->buyCoinButton = MakeButton("BuyCoin", true);
    s->buyAdButton = MakeButton("BuyAd", true);
    s->selectedButton = MakeButton("Equipped");
    g->SetActive(true);
    return s;
  }

  static bool Shown(const Ref<Button>& b) { return b->gameObject()->activeSelf(); }
  // The label is dereferenced unchecked, so this is only for buttons with a Text below them, such
  // as those made with withLabel.
  static std::string LabelOf(const Ref<Button>& b) { return b->GetComponentInChildren<Text>(true)->text; }
  // Looks at direct children only. A missing child gives false just as a hidden one does, so an
  // expected true proves that the child exists and is on, while an expected false does not prove
  // that it exists.
  static bool ChildShown(const Ref<Button>& b, const char* child) {
    for (Transform* c : b->transform()->children())
      if (c->gameObject()->name() == child) return c->gameObject()->activeSelf();
    return false;
  }
};

TEST_F(ShopTest, FreshStoreOwnsAndEquipsOnlyTheDefaultSkin) {
  SkinManager* s = MakeSkinShop(1);
  Step();
  EXPECT_TRUE(s->skinDataArray[0].isUnlocked);
  EXPECT_FALSE(s->skinDataArray[1].isUnlocked);
  EXPECT_EQ(s->currentSkinIndex, 0);
  EXPECT_TRUE(Shown(s->selectedButton));
  EXPECT_FALSE(ChildShown(s->skinButtons[0], "Locked"));
  EXPECT_TRUE(ChildShown(s->skinButtons[1], "Locked"));

  // Clicking a locked coin skin shows its price; an advertisement skin its count.
  s->SelectSkin(2);
  EXPECT_TRUE(Shown(s->buyCoinButton));
  EXPECT_FALSE(Shown(s->selectedButton));
  // Skin 2 costs 2 * 50 = 100.
  EXPECT_EQ(LabelOf(s->buyCoinButton), "100");
  EXPECT_TRUE(ChildShown(s->skinButtons[2], "Selected"));
  s->SelectSkin(3);
  EXPECT_TRUE(Shown(s->buyAdButton));
  EXPECT_FALSE(Shown(s->buyCoinButton));
  // No advertisement watched yet out of an adCount of 3.
  EXPECT_EQ(LabelOf(s->buyAdButton), "0/3");
  // Nothing was equipped by looking.
  EXPECT_EQ(Prefs::GetInt(keys::PlayerSkinIndex(1), 0), 0);
}

TEST_F(ShopTest, CoinPurchasesTakeThePriceOrAreRefusedWithTheShortfall) {
  struct Case {
    int coins;
    int skin;
    bool bought;
    int coinsAfter;
    int shortfall;
  };
  // In order: exactly the price (50 - 50 = 0), more than the price (130 - 100 = 30), too little
  // (50 - 30 = 20 short), and nothing at all (100 short). A refusal leaves the balance untouched.
  const Case cases[] = {{50, 1, true, 0, 0}, {130, 2, true, 30, 0}, {30, 1, false, 30, 20}, {0, 2, false, 0, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE("coins " + std::to_string(c.coins) + " skin " + std::to_string(c.skin));
    // Each case needs its own store and world; otherwise the skin bought in the first case would
    // already be unlocked in the third, which expects a refusal for the same skin.
    Prefs::Use(nullptr);
    NewWorld("Test");
    // The test never hands this menu to the shop. A refused purchase has to reach it by itself,
    // open the panel and leave the shortfall there.
    GameObject* menuObject = Make("MenuManager");
    MenuManager* menu = menuObject->AddComponent<MenuManager>();
    menu->insufficentGemsPanel = Make("Gems");
    menu->insufficentGemsPanel->SetActive(false);
    Prefs::SetInt(keys::kCoin, c.coins);
    SkinManager* s = MakeSkinShop(1);
    Step();
    s->SelectSkin(c.skin);
    s->buyCoinButton->Press();
    // The fallback of -1 tells a missing key from a balance of 0, which the first and last cases
    // expect as a real stored value.
    EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), c.coinsAfter);
    EXPECT_EQ(s->skinDataArray[static_cast<size_t>(c.skin)].isUnlocked, c.bought);
    // A purchase in player 1's shop writes the unlock flag for both players, and it also equips
    // the skin, but the equipped index checked below is player 1's alone.
    EXPECT_EQ(Prefs::GetInt(keys::Player1SkinUnlocked(c.skin), 0), c.bought ? 1 : 0);
    EXPECT_EQ(Prefs::GetInt(keys::Player2SkinUnlocked(c.skin), 0), c.bought ? 1 : 0);
    EXPECT_EQ(Prefs::GetInt(keys::PlayerSkinIndex(1), 0), c.bought ? c.skin : 0);
    EXPECT_EQ(menu->insufficentGemsPanel->activeSelf(), !c.bought);
    EXPECT_EQ(menu->_pendingShortfall, c.shortfall);
    if (!c.bought) {
      // 100 coins for an advertisement cover both prices here: the purchase goes through.
      menu->OnWatchAdForCoins();
      // With the numbers of the two refused cases: 30 + 100 - 50 = 80, and 0 + 100 - 100 = 0.
      EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), c.coins + 100 - c.skin * 50);
      EXPECT_TRUE(s->skinDataArray[static_cast<size_t>(c.skin)].isUnlocked);
      EXPECT_EQ(Prefs::GetInt(keys::PlayerSkinIndex(1), 0), c.skin);
      EXPECT_FALSE(menu->insufficentGemsPanel->activeSelf());
      // The index -1 stands for no pending purchase. Were it left at the skin, a later coin reward
      // could take up the purchase again.
      EXPECT_EQ(menu->_pendingSkinIndex, -1);
    }
  }
}

// After "+100" the pending purchase is taken up again: bought once the balance covers
// it, otherwise the panel stays open and shows the new shortfall.
TEST_F(ShopTest, TheHundredCoinsResumeThePurchaseOrShowTheNewShortfall) {
  GameObject* menuObject = Make("MenuManager");
  MenuManager* menu = menuObject->AddComponent<MenuManager>();
  menu->insufficentGemsPanel = Make("Gems");
  GameObject* figure = Make("Shortfall", menu->insufficentGemsPanel->transform());
  menu->shortfallText = figure->AddComponent<Text>();
  menu->insufficentGemsPanel->SetActive(false);
  Prefs::SetInt(keys::kCoin, 40);
  SkinManager* s = MakeSkinShop(1);
  // The price is raised above what two rewards can cover from 40 coins, so the purchase has to
  // stay pending through several rounds.
  s->skinDataArray[2].skinPrice = 250;
  Step();
  s->SelectSkin(2);
  s->buyCoinButton->Press();
  // An assertion that ends the test, since the rounds below mean nothing without an open panel and
  // a pending purchase.
  ASSERT_TRUE(menu->insufficentGemsPanel->activeSelf());
  EXPECT_EQ(menu->shortfallText->text, "210");
  struct Round {
    int coinsAfter;
    bool open;
    const char* shortfall;
  };
  // The shortfall starts at 250 - 40 = 210. Each reward adds 100: 140 leaves 110 missing, 240
  // leaves 10, and 340 covers the price, so 340 - 250 = 90 remain and the panel closes.
  const Round rounds[] = {{140, true, "110"}, {240, true, "10"}, {90, false, nullptr}};
  for (const Round& st : rounds) {
    SCOPED_TRACE(st.coinsAfter);
    menu->OnWatchAdForCoins();
    EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), st.coinsAfter);
    EXPECT_EQ(menu->insufficentGemsPanel->activeSelf(), st.open);
    EXPECT_EQ(s->skinDataArray[2].isUnlocked, !st.open);
    // The last round has no figure: the purchase is done, so neither the text nor the pending
    // index is compared.
    if (st.shortfall) {
      EXPECT_EQ(menu->shortfallText->text, st.shortfall);
      EXPECT_EQ(menu->_pendingSkinIndex, 2);
    }
  }
  EXPECT_EQ(Prefs::GetInt(keys::PlayerSkinIndex(1), 0), 2);
  EXPECT_EQ(Prefs::GetInt(keys::Player2SkinUnlocked(2), 0), 1);
  // Without a pending purchase the coins are only credited.
  menu->OnWatchAdForCoins();
  // 90 + 100 = 190: nothing is deducted a second time for the skin already bought.
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), 190);
  EXPECT_FALSE(menu->insufficentGemsPanel->activeSelf());
}

// Each tile tells what its skin takes or is: the price (coin skins), the
// advertisement mark (advertisement skins), owned, or equipped.
TEST_F(ShopTest, TilesShowThePriceTheAdvertisementOwnedOrEquipped) {
  // Stored before the shop exists, so that skin 1 comes up as owned but not equipped, a state the
  // fresh store alone would not give.
  Prefs::SetInt(keys::Player1SkinUnlocked(1), 1);
  SkinManager* s = MakeSkinShop(1);
  // The shared shop fixture has no such rows. They are added before the first Step so that the
  // shop finds them when it first refreshes its tiles.
  for (const Ref<Button>& b : s->skinButtons)
    for (const char* n : {"Price", "AdPrice", "Owned", "Equipped"}) {
      GameObject* g = Make(n, b->transform());
      // The search matches both "Price" and "AdPrice", the two rows that carry a figure; "Owned"
      // and "Equipped" get no text.
      if (std::string(n).find("Price") != std::string::npos) Make("Value", g->transform())->AddComponent<Text>();
    }
  Step();
  using T = SkinManager::TileState;
  struct Case {
    int skin;
    T state;
    const char* shown;
    const char* figure;
  };
  const Case before[] = {{0, T::Equipped, "Equipped", nullptr},
                         {1, T::Owned, "Owned", nullptr},
                         {2, T::CoinPrice, "Price", "100"},
                         {3, T::AdPrice, "AdPrice", "0/3"}};
  // Compares the state the shop reports with what the tile displays, and requires that of the four
  // rows only the expected one is on.
  auto check = [&](const Case& c) {
    SCOPED_TRACE("skin " + std::to_string(c.skin));
    EXPECT_EQ(s->TileStateOf(c.skin), c.state);
    for (const char* n : {"Price", "AdPrice", "Owned", "Equipped"})
      EXPECT_EQ(ChildShown(s->skinButtons[static_cast<size_t>(c.skin)], n), std::string(n) == c.shown) << n;
    if (c.figure) {
      GameObject* row = nullptr;
      for (Transform* t : s->skinButtons[static_cast<size_t>(c.skin)]->transform()->children())
        if (t->gameObject()->name() == c.shown) row = t->gameObject();
      // Inside the lambda a failed assertion returns from this check only; the remaining checks of
      // the test still run.
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->GetComponentInChildren<Text>(true)->text, c.figure);
    }
  };
  for (const Case& c : before) check(c);
  // Equipping skin 1 moves "equipped" to it; skin 0 becomes "owned".
  s->SelectSkin(1);
  check({0, T::Owned, "Owned", nullptr});
  check({1, T::Equipped, "Equipped", nullptr});
  // Looking at a locked skin changes nothing on the tiles but the frame.
  s->SelectSkin(2);
  check({2, T::CoinPrice, "Price", "100"});
  check({1, T::Equipped, "Equipped", nullptr});
  // Index 7 lies past the four skins and must yield None instead of reading beyond the array.
  EXPECT_EQ(s->TileStateOf(7), T::None);
}

TEST_F(ShopTest, ANegativePriceNeverCreditsCoins) {
  Prefs::SetInt(keys::kCoin, 10);
  SkinManager* s = MakeSkinShop(1);
  // Subtracting -500 as it stands would turn 10 coins into 510. The balance has to stay at 10,
  // while the skin is still handed over as if it were free.
  s->skinDataArray[1].skinPrice = -500;
  Step();
  s->SelectSkin(1);
  s->PurchaseSkin();
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), 10);
  EXPECT_TRUE(s->skinDataArray[1].isUnlocked);
}

TEST_F(ShopTest, BuyingInOneShopUnlocksTheSkinInTheOtherPlayersShop) {
  Prefs::SetInt(keys::kCoin, 200);
  // Both shops are alive at the same time, so the purchase has to refresh the second one's data
  // and tiles in place, with no Step in between.
  SkinManager* p1 = MakeSkinShop(1, "ShopP1");
  SkinManager* p2 = MakeSkinShop(2, "ShopP2");
  Step();
  p1->SelectSkin(2);
  p1->PurchaseSkin();
  EXPECT_TRUE(p2->skinDataArray[2].isUnlocked);
  EXPECT_FALSE(ChildShown(p2->skinButtons[2], "Locked"));
  // Equipping stays per player.
  EXPECT_EQ(Prefs::GetInt(keys::PlayerSkinIndex(1), 0), 2);
  EXPECT_EQ(Prefs::GetInt(keys::PlayerSkinIndex(2), 0), 0);
  // Clicking the owned skin in player 2's shop equips it at once, for player 2 only.
  p2->SelectSkin(2);
  EXPECT_EQ(Prefs::GetInt(keys::PlayerSkinIndex(2), 0), 2);
  // 200 - 100 = 100: the skin is paid for once, and player 2's click on it costs nothing.
  EXPECT_EQ(Prefs::GetInt(keys::kCoin, -1), 100);
}

TEST_F(ShopTest, APlayerTwoUnlockCountsForBothAndIsCopiedToPlayerOne) {
  // Only player 2's flag is seeded. The shop for player 1 must honour it at start and write its
  // own flag, even for an advertisement skin.
  Prefs::SetInt(keys::Player2SkinUnlocked(3), 1);
  SkinManager* s = MakeSkinShop(1);
  Step();
  EXPECT_TRUE(s->skinDataArray[3].isUnlocked);
  EXPECT_EQ(Prefs::GetInt(keys::Player1SkinUnlocked(3), 0), 1);
}

TEST_F(ShopTest, OutOfRangeSkinClicksAreRefusedWithAnError) {
  SkinManager* s = MakeSkinShop(1);
  Step();
  // 4 is the first index past the four skins and -1 the one just below the first, the two nearest
  // misses.
  s->SelectSkin(4);
  s->SelectSkin(-1);
  // The log text is compared literally, so rewording the message in the shop means changing it
  // here too.
  EXPECT_TRUE(log.Contains("Geçersiz skinIndex: 4, Array uzunluğu: 4"));
  EXPECT_EQ(s->currentSelectedSkinIndex, 0);
  // A stored index outside the list shows no action button at all.
  s->currentSelectedSkinIndex = 9;
  // The index is set directly because SelectSkin would refuse it, and the refresh is then called
  // by hand.
  s->UpdateActionButtonsForSelectedSkin();
  for (const Ref<Button>* b : {&s->selectButton, &s->buyCoinButton, &s->buyAdButton, &s->selectedButton}) EXPECT_FALSE(Shown(*b));
}

TEST_F(ShopTest, AdvertisementSkinsStayLockedWithoutAnAdvertisementController) {
  SkinManager* s = MakeSkinShop(1);
  Step();
  s->SelectSkin(3);
  // This world has no controller to show an advertisement, so the press must neither unlock the
  // skin nor store anything.
  s->buyAdButton->Press();
  EXPECT_FALSE(s->skinDataArray[3].isUnlocked);
  EXPECT_EQ(Prefs::GetInt(keys::Player1SkinUnlocked(3), 0), 0);
}

// --- colours

ColorManager* MakeColorShop(WorldTest& t, GameObject* g, int player, int entries) {
  // Unlike the skin shop, the component sits on an active object and is filled afterwards. Callers
  // may therefore still change its fields, but only until the next Step, when the default is
  // resolved.
  auto* c = g->AddComponent<ColorManager>();
  c->playerID = player;
  for (int i = 0; i < entries; ++i) {
    ColorData d;
    d.colorIndex = i;
    d._colorValue = ColorManager::GetDefaultColor(i);
    c->colorDataArray.push_back(d);
  }
  (void)t;
  return c;
}

TEST_F(ShopTest, ColourDefaultsFollowTheConfiguredIndexThenTheMarkedEntryThenZero) {
  struct Case {
    int player;
    int configured;
    int marked;
    int expected;
  };
  // The list has 12 entries, so 10 and 4 are used as configured. 20 and -3 are out of range and
  // give way to the marked entries 3 and 7. 12 is just past the end with nothing marked, which
  // leaves 0.
  const Case cases[] = {{2, 10, -1, 10}, {1, 4, -1, 4}, {1, 20, 3, 3}, {2, 12, -1, 0}, {1, -3, 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE("player " + std::to_string(c.player) + " configured " + std::to_string(c.configured));
    Prefs::Use(nullptr);
    GameObject* g = Make("Colors");
    ColorManager* m = MakeColorShop(*this, g, c.player, 12);
    (c.player == 2 ? m->player2DefaultColorIndex : m->player1DefaultColorIndex) = c.configured;
    if (c.marked >= 0) m->colorDataArray[static_cast<size_t>(c.marked)].isDefaultColor = true;
    Step();
    EXPECT_EQ(m->currentColorIndex, c.expected);
    // The resolved default is also written to the store; with a fallback of -1, a missing write
    // would show.
    EXPECT_EQ(Prefs::GetInt(keys::PlayerColorIndex(c.player), -1), c.expected);
    // The extra Step lets the destruction take effect before the next case builds its own manager.
    Destroy(g);
    Step();
  }
}

TEST_F(ShopTest, ColourRulesWithoutAShop) {
  EXPECT_EQ(ColorManager::ResolveDefaultColorIndexForPlayer(1), 4);
  EXPECT_EQ(ColorManager::ResolveDefaultColorIndexForPlayer(2), 10);
  // Any player number other than 2 is expected to resolve like player 1; 7 stands in for such a
  // number.
  EXPECT_EQ(ColorManager::ResolveDefaultColorIndexForPlayer(7), 4);
  // Index 12 is one past the twelve colours the shops use, and white is what an unknown index
  // gives.
  Color w = ColorManager::GetDefaultColor(12);
  EXPECT_EQ(w.r, 1.0f);
  EXPECT_EQ(w.g, 1.0f);
  EXPECT_EQ(w.b, 1.0f);
  EXPECT_FLOAT_EQ(ColorManager::GetDefaultColor(3).g, 0.92156863f);
  EXPECT_EQ(ColorManager::GetStaticFallbackColorValue(2).b, 1.0f);
}

TEST_F(ShopTest, AColourClickIsStoredAtOnceAndOutOfRangeClicksAreIgnored) {
  GameObject* g = Make("Colors");
  ColorManager* m = MakeColorShop(*this, g, 2, 12);
  Step();
  m->SelectColor(2);
  EXPECT_EQ(Prefs::GetInt(keys::PlayerColorIndex(2), -1), 2);
  // 12 and -1 enclose the valid range 0 to 11. The earlier choice of 2 must survive both, in the
  // store and in the manager.
  m->SelectColor(12);
  m->SelectColor(-1);
  EXPECT_EQ(Prefs::GetInt(keys::PlayerColorIndex(2), -1), 2);
  EXPECT_EQ(m->currentColorIndex, 2);
}

// --- customization in a play scene

TEST(CustomizationRules, StoredIndexesOutsideTheCatalogueAreClampedToIt) {
  // One rule for skins and colours, the one the player selector uses: too large
  // shows the last entry, negative the first; only an empty list has none.
  struct Case {
    int stored, count, shown;
  };
  for (Case c : {Case{5, 4, 3}, Case{99, 12, 11}, Case{-2, 4, 0}, Case{3, 4, 3}, Case{0, 0, -1}, Case{-1, 0, -1}}) {
    EXPECT_EQ(CatalogueIndex(c.stored, c.count), c.shown) << c.stored << " of " << c.count;
    EXPECT_EQ(CustomizationManager::ShownSkin(c.stored, c.count), c.shown) << c.stored << " of " << c.count;
  }
  std::vector<Color> twelve;
  // The red channel carries the index, 0.01 per entry, so a red of 0.11 identifies entry 11 and
  // 0.0 entry 0.
  for (int i = 0; i < 12; ++i) twelve.push_back(Color{0.01f * static_cast<float>(i), 0.2f, 0.3f, 1});
  EXPECT_FLOAT_EQ(CustomizationManager::ColorFor(1, 12, twelve).r, 0.11f);  // the last colour
  EXPECT_FLOAT_EQ(CustomizationManager::ColorFor(2, -3, twelve).r, 0.0f);   // the first colour
  EXPECT_FLOAT_EQ(CustomizationManager::ColorFor(2, 11, twelve).r, 0.11f);
  // Without a colour list the player's fallback colour: yellow for player 1, blue for player 2.
  EXPECT_FLOAT_EQ(CustomizationManager::ColorFor(1, 3, {}).g, 0.92156863f);
  // With an empty list the stored index 3 plays no part; the player number alone picks the colour.
  EXPECT_FLOAT_EQ(CustomizationManager::ColorFor(2, 3, {}).b, 1.0f);
}

// A craft built here with a chosen number of models: the clamp at the ends of a
// short list (4 models, index 5) shows better than with the shipped twelve; the
// shipped scenes' craft are checked in main_menu_scene_test and shipped_scenes_test.
class CustomizationScene : public ShopTest {
 protected:
  // A craft with a "Skins" child of `models` renderers.
  GameObject* Craft(const char* name, int models) {
    GameObject* craft = Make(name);
    GameObject* skins = Make("Skins", craft->transform());
    for (int i = 0; i < models; ++i) {
      GameObject* m = Make(("Model" + std::to_string(i)).c_str(), skins->transform());
      m->AddComponent<MeshRenderer>();
    }
    return craft;
  }
  // Relies on "Skins" being the first child of the craft, so nothing may be attached to the craft
  // ahead of it.
  static GameObject* Skins(GameObject* craft) { return craft->transform()->children()[0]->gameObject(); }
  // Gives an index only if exactly one model is active, and -1 for none or several. A new craft
  // with four models has all of them on and so gives -1, which is how an undressed craft is
  // recognised. With a single model that distinction would be lost.
  static int ShownModel(GameObject* craft) {
    int shown = -1, count = 0;
    const auto& c = Skins(craft)->transform()->children();
    for (size_t i = 0; i < c.size(); ++i)
      if (c[i]->gameObject()->activeSelf()) {
        shown = static_cast<int>(i);
        ++count;
      }
    return count == 1 ? shown : -1;
  }
  static Color Tint(GameObject* craft, int model) {
    return Skins(craft)->transform()->children()[static_cast<size_t>(model)]->gameObject()->GetComponent<MeshRenderer>()->material()->GetMainColor();
  }
  CustomizationManager* Manager(GameObject* p1, GameObject* p2, int colours) {
    std::vector<Color> list;
    for (int i = 0; i < colours; ++i) list.push_back(ColorManager::GetDefaultColor(i));
    GameObject* g = Make("CustomizationManager");
    // Inactive while the fields are assigned, for the same reason as the skin shop: the manager
    // should first run with its crafts and colour lists in place.
    g->SetActive(false);
    auto* c = g->AddComponent<CustomizationManager>();
    c->player1 = p1;
    c->player1SkinsParent = Skins(p1);
    c->player1AvailableColors = list;
    // Without a second craft, player 2's fields stay unset, as in a scene for one player.
    if (p2) {
      c->player2 = p2;
      c->player2SkinsParent = Skins(p2);
      c->player2AvailableColors = list;
    }
    g->SetActive(true);
    return c;
  }
};

TEST_F(CustomizationScene, TwoPlayerSceneDressesBothCraftLevelSceneOnlyTheFirst) {
  for (const char* sceneName : {"TwoPlayer", "_Level_1-10", "Endless"}) {
    SCOPED_TRACE(sceneName);
    Prefs::Use(nullptr);
    // The manager receives both crafts in every round, so the scene name is the only thing that
    // decides whether player 2 is dressed.
    NewWorld(sceneName);
    Prefs::SetInt(keys::PlayerSkinIndex(1), 2);
    Prefs::SetInt(keys::PlayerSkinIndex(2), 1);
    // Player 1's colour is deliberately not stored, which makes the first craft show the default
    // rule as well.
    Prefs::SetInt(keys::PlayerColorIndex(2), 2);  // green
    GameObject* p1 = Craft("Player", 4);
    GameObject* p2 = Craft("Player2", 4);
    Manager(p1, p2, 12);
    Step();
    bool two = std::string(sceneName) == "TwoPlayer";
    EXPECT_EQ(ShownModel(p1), 2);
    Color c1 = Tint(p1, 2);
    EXPECT_FLOAT_EQ(c1.r, 0.0f);  // player 1's default colour 4, cyan
    EXPECT_FLOAT_EQ(c1.g, 1.0f);
    EXPECT_FLOAT_EQ(c1.b, 1.0f);
    if (two) {
      EXPECT_EQ(ShownModel(p2), 1);
      Color c2 = Tint(p2, 1);
      EXPECT_FLOAT_EQ(c2.r, 0.0f);
      EXPECT_FLOAT_EQ(c2.g, 1.0f);
      EXPECT_FLOAT_EQ(c2.b, 0.0f);
    } else {
      // Player 2's craft is left as the scene made it.
      EXPECT_EQ(ShownModel(p2), -1);
    }
  }
}

TEST_F(CustomizationScene, OutOfRangeStoredValuesShowTheLastSkinAndColour) {
  world->SetActiveScene(scene);
  // Skin 5 of 4 models is clamped to 3, and colour 12 of 12 to 11; the stored values themselves
  // are past the end in both cases.
  Prefs::SetInt(keys::PlayerSkinIndex(1), 5);
  Prefs::SetInt(keys::PlayerColorIndex(1), 12);
  GameObject* p1 = Craft("Player", 4);
  Manager(p1, nullptr, 12);
  Step();
  EXPECT_EQ(ShownModel(p1), 3);
  Color c = Tint(p1, 3);
  EXPECT_FLOAT_EQ(c.r, 0.0f);  // colour 11, spring green
  EXPECT_FLOAT_EQ(c.g, 1.0f);
  EXPECT_FLOAT_EQ(c.b, 0.5f);
}

TEST_F(CustomizationScene, ASecondManagerRemovesItself) {
  GameObject* p1 = Craft("Player", 2);
  // A plain pointer is enough here, because the first manager is the one expected to survive the
  // frame.
  CustomizationManager* first = Manager(p1, nullptr, 12);
  // A handle: the second manager may be gone (freed) after the frame.
  Ref<CustomizationManager> second(Manager(p1, nullptr, 12));
  Step();
  EXPECT_EQ(CustomizationManager::Instance(), first);
  // Three outcomes count as removed: the handle is already empty, its object is marked for
  // destruction, or the component has left the world. The handle is tested first, so the other two
  // never go through an empty one.
  EXPECT_TRUE(!second || second->gameObject()->IsDestroyRequested() || second->removedFromWorld());
}

}  // namespace
}  // namespace hw::test
