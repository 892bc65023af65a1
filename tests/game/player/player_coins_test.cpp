// Coins: the value of each tag with and without the combo, the credit banked at
// once (even against a kill), the popup and the coin label, the collect effects,
// and the combo magnet with its pull, shrink, pickup and the coins it leaves alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene_render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/core/pref_keys.h"
#include "game/register_types.h"
#include "tests/game/player/craft_fixture.h"
#include "tests/support/browser_skip.h"

namespace hw::test {
namespace {

namespace fs = std::filesystem;

class CoinTest : public CraftTest {
 protected:
  CoinTest() {
    RegisterAllTypes();
    Prefs::SetInt(keys::kCoin, 100);
    GameObject* hud = world->CreateGameObject("HUD", nullptr, scene);
    hud->AddComponent<RectTransformUI>();
    hud->AddComponent<Canvas>();
    GameObject* panel = world->CreateGameObject("CoinPanel", hud->transform(), scene);
    popupParent = panel->AddComponent<RectTransformUI>();
    GameObject* label = world->CreateGameObject("CoinText", panel->transform(), scene);
    label->AddComponent<RectTransformUI>();
    coinLabel = label->AddComponent<Text>();
    craft = MakeCraft();
    craft->coinText = coinLabel;
    craft->coinPopupPrefab = "CoinPopup";
    craft->coinPopupParent = popupParent;
    craft->coinPopupPrefabTransform = {0, -70, 0};
    craft->coinCollectParticlePrefab = "CoinCollectFx";
    craft->coinCollect5xParticlePrefab = "CoinCollect5xFx";
    Step();  // the craft starts: balance 100, frozen until the first input
  }

  GameObject* MakeCoin(const char* templateName, Vec3 at) {
    GameObject* c = InstantiateTemplate(templateName, at, Quat::Identity());
    EXPECT_NE(c, nullptr) << templateName;
    return c;
  }
  // Popups on screen (the pool keeps hidden ones under the same parent).
  int Popups() const {
    int n = 0;
    for (Transform* t : popupParent->transform()->children())
      n += t->gameObject()->name() == "CoinPopup" && t->gameObject()->activeSelf();
    return n;
  }
  // The newest popup shows last among its siblings.
  std::string LastPopupText() const {
    auto& ch = popupParent->transform()->children();
    if (ch.empty() || !ch.back()->gameObject()->activeSelf()) return "";
    return ch.back()->gameObject()->GetComponentInChildren<Text>(true)->text;
  }
  GameObject* ShownEffect(const char* name) const {
    GameObject* found = nullptr;
    world->ForEachObject([&](GameObject* g) {
      if (g->name() != name) return true;
      found = g;
      return false;
    }, /*includeInactive=*/false);
    return found;
  }
  // Frames the craft's magnet runs in without the flight law moving it.
  void HoldStill() {
    craft->canStart = false;
    craft->GetComponent<BoxCollider>()->set_enabled(false);  // no contact pickups
    Time::setTimeScale(1.0f);
  }

  PlayerController* craft = nullptr;
  RectTransformUI* popupParent = nullptr;
  Text* coinLabel = nullptr;
};

TEST_F(CoinTest, EachTagCreditsItsValueDoubledInACombo) {
  struct Case {
    const char* templateName;
    bool combo;
    int credited;
    bool popup;
  };
  const Case cases[] = {
      {"Coin", false, 1, false},  {"Coin5x", false, 5, true},  {"Coin10x", false, 10, true},
      {"Coin", true, 2, true},    {"Coin5x", true, 10, true},  {"Coin10x", true, 20, true},
  };
  int balance = 100;
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.templateName) + (c.combo ? " in a combo" : ""));
    craft->comboActive = c.combo;
    int popupsBefore = Popups();
    GameObject* coin = MakeCoin(c.templateName, {3, 0, 0});
    log.Clear();
    craft->HandleTriggerObject(coin);
    balance += c.credited;
    run += c.credited;
    EXPECT_EQ(craft->gameCoins, run);
    EXPECT_EQ(PlayerController::sharedCoins, balance);
    EXPECT_EQ(Prefs::GetInt(keys::kCoin), balance);
    EXPECT_TRUE(log.Contains("Coin:xxxxxxxx " + std::to_string(balance)));
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(Popups(), popupsBefore + (c.popup ? 1 : 0));
    if (c.popup) EXPECT_EQ(LastPopupText(), "+" + std::to_string(c.credited));
    // A second contact with a coin that is already off credits nothing.
    craft->HandleTriggerObject(coin);
    EXPECT_EQ(PlayerController::sharedCoins, balance);
  }
}

TEST_F(CoinTest, TheCoinLabelFollowsAtOnceOutsideACombo_LateInOne) {
  craft->HandleTriggerObject(MakeCoin("Coin", {3, 0, 0}));
  EXPECT_EQ(coinLabel->text, "101");
  craft->comboActive = true;
  // Three coins within half a second: one refresh, 0.8 real seconds after the third.
  for (int i = 0; i < 3; ++i) {
    craft->HandleTriggerObject(MakeCoin("Coin", {3, 0, 0}));
    Step(15, 1.0f / 60.0f);  // 0.25 s
  }
  EXPECT_EQ(coinLabel->text, "101");
  Time::setTimeScale(0.0f);  // real time counts, not game time
  Step(1, 0.3f);  // 0.55 s after the third
  EXPECT_EQ(coinLabel->text, "101");
  Step(1, 0.3f);  // 0.85 s
  EXPECT_EQ(coinLabel->text, "107");
}

TEST_F(CoinTest, CollectedCoinsAndPopupsGoAwayOnGameTime) {
  Time::setTimeScale(1.0f);
  GameObject* coin = MakeCoin("Coin5x", {3, 0, 0});
  Ref<GameObject> coinRef(coin);
  craft->HandleTriggerObject(coin);
  ASSERT_EQ(Popups(), 1);
  Ref<GameObject> popup(popupParent->transform()->children().back()->gameObject());
  EXPECT_EQ(popup->GetComponent<RectTransformUI>()->anchoredPosition3D(), (Vec3{0, -70, 0}));
  Step(30, 1.0f / 60.0f);  // 0.5 s
  EXPECT_TRUE(coinRef);
  EXPECT_TRUE(popup);
  Step(24, 1.0f / 60.0f);  // 0.9 s: the collect sequence (0.8 s) is over
  EXPECT_FALSE(coinRef);
  EXPECT_TRUE(popup);
  Step(9, 1.0f / 60.0f);  // 1.05 s: hidden, back in its pool
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(Popups(), 0);
}

TEST_F(CoinTest, CollectEffectsByCoinKind) {
  struct Case {
    const char* templateName;
    const char* effect;
  };
  for (const Case& c : {Case{"Coin", "CoinCollectFx"}, Case{"Coin5x", "CoinCollect5xFx"},
                        Case{"Coin10x", "CoinCollect5xFx"}}) {
    SCOPED_TRACE(c.templateName);
    craft->HandleTriggerObject(MakeCoin(c.templateName, {4, 1, 0}));
    GameObject* fx = ShownEffect(c.effect);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform()->position(), (Vec3{4, 1, 0}));
    EXPECT_TRUE(fx->GetComponent<ParticleSystem>()->isPlaying());
    Destroy(fx);
    Step();
  }
  // Without effect templates the coin's own "CoinParticle" child plays.
  craft->coinCollectParticlePrefab.clear();
  craft->coinCollect5xParticlePrefab.clear();
  GameObject* coin = MakeCoin("Coin", {4, 1, 0});
  auto* own = coin->transform()->Find("CoinParticle")->gameObject()->GetComponent<ParticleSystem>();
  ASSERT_FALSE(own->isPlaying());
  craft->HandleTriggerObject(coin);
  EXPECT_TRUE(own->isPlaying());
}

TEST_F(CoinTest, TheMagnetPullsAndShrinksPlainCoinsByDistance) {
  HoldStill();
  craft->comboActive = true;
  struct Case {
    float distance;
    float speed;  // 1.2 + 6 t², t = 1 - d / 1.5, for a craft at rest
    float scale;  // 1 - 0.6 t
  };
  const Case cases[] = {{0.75f, 2.7f, 0.7f}, {1.2f, 1.44f, 0.88f}, {0.3f, 1.2f + 6 * 0.64f, 0.52f}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    x += 10;
    craft->transform()->set_position({x, 0, 0});
    GameObject* coin = MakeCoin("Coin", {x, c.distance, 0});
    Vec3 designed = coin->transform()->localScale();
    const float dt = 0.01f;
    Step(1, dt);
    Vec3 p = coin->transform()->position();
    EXPECT_NEAR(p.x, x, 1e-5f);
    EXPECT_NEAR(c.distance - p.y, c.speed * dt, 1e-4f);
    EXPECT_NEAR(coin->transform()->localScale().x, designed.x * c.scale, 1e-4f);
    EXPECT_EQ(PlayerController::coinOriginalScales.at(coin->GetInstanceID()), designed);
    Destroy(coin);
    Step(1, dt);
  }
}

TEST_F(CoinTest, TheMagnetCollectsCloseCoinsQuietlyAndLeavesBiggerOnes) {
  HoldStill();
  craft->comboActive = true;
  GameObject* plain = MakeCoin("Coin", {0, 0.8f, 0});
  GameObject* five = MakeCoin("Coin5x", {0, -0.8f, 0});
  GameObject* ten = MakeCoin("Coin10x", {0.9f, 0, 0});
  const std::int32_t key = plain->GetInstanceID();
  Vec3 fiveAt = five->transform()->position(), tenAt = ten->transform()->position();
  log.Clear();
  int frames = 0;
  while (plain->activeSelf() && frames < 200) {
    Step(1, 0.02f);
    ++frames;
  }
  ASSERT_FALSE(plain->activeSelf()) << "not collected";
  EXPECT_EQ(PlayerController::sharedCoins, 102);  // one plain coin, doubled in the combo
  EXPECT_EQ(Prefs::GetInt(keys::kCoin), 102);
  EXPECT_TRUE(log.Contains("Coin:xxxxxxxx Coin (Transform)"));
  EXPECT_FALSE(log.ContainsSubstring("[RingSfx]"));
  EXPECT_EQ(LastPopupText(), "+2");
  EXPECT_EQ(five->transform()->position(), fiveAt);
  EXPECT_EQ(ten->transform()->position(), tenAt);
  EXPECT_EQ(PlayerController::coinOriginalScales.count(five->GetInstanceID()), 0u);
  // The map entry goes when the collect sequence ends and the coin with it.
  EXPECT_EQ(PlayerController::coinOriginalScales.count(key), 1u);
  Ref<GameObject> plainRef(plain);
  Step(45, 0.02f);
  EXPECT_EQ(PlayerController::coinOriginalScales.count(key), 0u);
  EXPECT_FALSE(plainRef);
}

TEST_F(CoinTest, NoMagnetOutsideACombo_AndACoinLeftBehindStaysShrunk) {
  HoldStill();
  GameObject* coin = MakeCoin("Coin", {0, 0.75f, 0});
  Vec3 designed = coin->transform()->localScale();
  Step(5, 0.02f);
  EXPECT_EQ(coin->transform()->position(), (Vec3{0, 0.75f, 0}));
  craft->comboActive = true;
  Step(5, 0.02f);
  Vec3 pulled = coin->transform()->position();
  Vec3 shrunk = coin->transform()->localScale();
  EXPECT_LT(pulled.y, 0.75f);
  EXPECT_LT(shrunk.x, designed.x);
  craft->transform()->set_position({20, 0, 0});  // out of reach
  Step(5, 0.02f);
  EXPECT_EQ(coin->transform()->position(), pulled);
  EXPECT_EQ(coin->transform()->localScale(), shrunk);
  EXPECT_EQ(PlayerController::coinOriginalScales.at(coin->GetInstanceID()), designed);
}

// A pickup by contact in a child that is killed the moment the pickup has returned.
TEST_F(CoinTest, ABalanceCreditedByAPickupSurvivesAKillRightAfter) {
  HW_SKIP_IN_BROWSER(test::kNoFork);
  struct Case {
    const char* templateName;
    bool combo;
    int expected;
  };
  for (const Case& c : {Case{"Coin", false, 41}, Case{"Coin10x", true, 60}}) {
    SCOPED_TRACE(c.templateName);
    fs::path dir = fs::temp_directory_path() / ("hoopwing-coin-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.sqlite").string();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      Log::SetStderrEnabled(false);
      Prefs::Use(PrefStore::Open(path));
      Prefs::SetInt(keys::kCoin, 40);
      PlayerController::sharedCoins = 40;
      craft->comboActive = c.combo;
      Time::setTimeScale(1.0f);
      GameObject* coin = MakeCoin(c.templateName, craft->transform()->position());
      // A physics step finds the overlap and the craft's contact handler collects.
      while (coin->activeSelf()) world->RunFrame(0.02f);
      char ack = 1;
      if (write(fds[1], &ack, 1) != 1) _exit(4);
      for (;;) pause();
    }
    close(fds[1]);
    char ack = 0;
    ASSERT_EQ(read(fds[0], &ack, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto store = PrefStore::Open(path);
    EXPECT_EQ(store->GetInt(keys::kCoin, -1), c.expected);
    store.reset();
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace hw::test
