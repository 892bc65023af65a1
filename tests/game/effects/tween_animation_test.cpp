// Scene tween animations: scene data, the operations, auto-kill and kill, real time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/transform.h"
#include "engine/scene/registry.h"
#include "engine/tween/tweens.h"
#include "game/effects/tween_animation.h"
#include "tests/game/effects/effects_fixture.h"

namespace hw::test {
namespace {

// Builds an object from JSON scene data, activates it, steps the world and checks where its tween
// has taken it. MakeAnim sends the fields through the scene loader, so each test also covers the
// parsing of the names it uses. Pos() looks the object up by the name "Mover" on every call, so a
// test that builds a second one must rename the first. Auto-play starts a tween by itself, and
// otherwise DOPlay does. A tween ended by auto-kill can be played afresh, but after DOKill it
// takes CreateTween.
class TweenAnimationTest : public EffectsTest {
 protected:
  // An object with a tween animation; fields set before its Awake.
  TweenAnimation* MakeAnim(const char* json) {
    // The argument is pasted in as the whole fields object, braces included. The MeshRenderer is
    // there for the colour and fade types, which need a material.
    nlohmann::json doc = nlohmann::json::parse(std::string(R"({"objects":[{"name":"Mover","components":[
        {"type":"MeshRenderer"},{"type":"TweenAnimation","fields":)") + json + "}]}]}");
    BuildResult r = SceneLoader::Build(doc, "test", scene);
    EXPECT_TRUE(r.ok) << r.error;
    // The expectation above does not stop the test, so callers assert on the null pointer before
    // they use it.
    if (!r.ok) return nullptr;
    world->ActivateBuilt(r.roots);
    return r.roots[0]->GetComponent<TweenAnimation>();
  }
  Vec3 Pos() const { return world->FindByPath("Mover")->transform()->localPosition(); }
};

TEST_F(TweenAnimationTest, SceneDataNamesTypeEaseAndLoopsAndRefusesUnknownNames) {
  TweenAnimation* a = MakeAnim(R"({"animationType":"Scale","ease":"OutBack","loopType":"Yoyo","loops":2,
                                    "endValue":[2,2,2],"duration":0.5})");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->animationType, TweenAnimationType::Scale);
  EXPECT_EQ(a->ease, Ease::OutBack);
  EXPECT_EQ(a->loopType, LoopType::Yoyo);
  // Each entry has one unknown name, so every enum field is refused on its own account.
  for (const char* bad : {R"({"animationType":"Wobble"})", R"({"ease":"Bouncy"})", R"({"loopType":"Forever"})"}) {
    nlohmann::json doc = nlohmann::json::parse(std::string(R"({"objects":[{"name":"Bad","components":[
        {"type":"TweenAnimation","fields":)") + bad + "}]}]}");
    BuildResult r = SceneLoader::Build(doc, "bad.json", scene);
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_NE(r.error.find("bad.json"), std::string::npos) << r.error;
    EXPECT_EQ(world->FindByPath("Bad"), nullptr) << "a refused file leaves nothing behind";
  }
}

TEST_F(TweenAnimationTest, AutoPlayMovesOnStartWithDelayEaseAndRelativeEnd) {
  TweenAnimation* a = MakeAnim(R"({"animationType":"LocalMove","endValue":[0,3,0],"isRelative":true,
                                    "duration":1.0,"delay":0.5,"ease":"Linear"})");
  ASSERT_NE(a, nullptr);
  StepSeconds(0.5f);
  EXPECT_NEAR(Pos().y, 0.0f, 1e-4f) << "still in its delay";
  // Half of the one-second tween has run after the delay: 3 × 0.5 = 1.5. The tolerance of 0.06 is
  // a little more than one frame's travel, 3/60 = 0.05.
  StepSeconds(0.5f);
  EXPECT_NEAR(Pos().y, 1.5f, 0.06f);
  StepSeconds(0.6f);
  EXPECT_NEAR(Pos().y, 3.0f, 1e-4f);
  EXPECT_FALSE(a->HasTween()) << "auto-kill ends it after completing";
  a->DOPlay();  // a fresh tween from where it is now
  // The delay applies again, so the new tween needs 0.5 + 1.0 s. Being relative, it ends at 3 + 3
  // = 6.
  StepSeconds(1.6f);
  EXPECT_NEAR(Pos().y, 6.0f, 1e-4f);
}

TEST_F(TweenAnimationTest, OnDemandPlayPauseRestartAndKill) {
  TweenAnimation* a = MakeAnim(R"({"endValue":[4,0,0],"duration":1.0,"ease":"Linear","autoPlay":false,
                                    "autoKill":false})");
  ASSERT_NE(a, nullptr);
  StepSeconds(0.5f);
  EXPECT_EQ(Pos().x, 0.0f) << "waits to be played";
  a->DOPlay();
  StepSeconds(0.5f);
  float mid = Pos().x;
  EXPECT_NEAR(mid, 2.0f, 0.1f);
  a->DOPause();
  StepSeconds(0.5f);
  EXPECT_EQ(Pos().x, mid);
  a->DOPlay();
  // 0.5 s had run before the pause, so another 0.7 s passes the end of the one-second tween, and x
  // stays at 4.
  StepSeconds(0.7f);
  EXPECT_NEAR(Pos().x, 4.0f, 1e-4f);
  EXPECT_TRUE(a->HasTween()) << "without auto-kill it stays at its end";
  // There is still a tween to rewind only because auto-kill is off.
  a->DORestart();
  Step(1);
  EXPECT_LT(Pos().x, 0.2f) << "restart goes back to the start values";
  a->DOKill();
  float at = Pos().x;
  // Unlike after auto-kill, DOPlay must not make a new tween here.
  a->DOPlay();
  a->DORestart();
  StepSeconds(0.5f);
  EXPECT_EQ(Pos().x, at) << "a killed animation stays killed";
  a->CreateTween();  // until it is made again on purpose
  a->DOPlay();
  // The end value is absolute, so the new tween still stops at 4 although it starts slightly above
  // 0.
  StepSeconds(1.1f);
  EXPECT_NEAR(Pos().x, 4.0f, 1e-4f);
}

TEST_F(TweenAnimationTest, IndependentUpdateMovesWhileTheGameIsFrozen) {
  TweenAnimation* scaled = MakeAnim(R"({"endValue":[1,0,0],"duration":0.5,"ease":"Linear"})");
  ASSERT_NE(scaled, nullptr);
  GameObject* mover = world->FindByPath("Mover");
  // Frees the name "Mover" for the second object, so that Pos() finds that one. The first is
  // reached through the pointer kept above.
  mover->set_name("Scaled");
  TweenAnimation* real = MakeAnim(R"({"endValue":[1,0,0],"duration":0.5,"ease":"Linear","isIndependentUpdate":true})");
  ASSERT_NE(real, nullptr);
  // Frozen before the first step, so neither object has moved yet when time stops.
  Time::setTimeScale(0.0f);
  StepSeconds(0.6f);
  EXPECT_EQ(mover->transform()->localPosition().x, 0.0f);
  EXPECT_NEAR(Pos().x, 1.0f, 1e-4f);
}

TEST_F(TweenAnimationTest, ColourAndFadeWriteTheRenderersOwnMaterial) {
  TweenAnimation* c = MakeAnim(R"({"animationType":"Color","endColor":[1,0,0,1],"duration":0.2})");
  ASSERT_NE(c, nullptr);
  MeshRenderer* r = world->FindByPath("Mover")->GetComponent<MeshRenderer>();
  StepSeconds(0.3f);
  EXPECT_EQ(r->material()->GetColor("_Color"), Color(1, 0, 0, 1));
  world->FindByPath("Mover")->set_name("Coloured");
  MakeAnim(R"({"animationType":"Fade","endAlpha":0.25,"duration":0.2})");
  MeshRenderer* f = world->FindByPath("Mover")->GetComponent<MeshRenderer>();
  StepSeconds(0.3f);
  EXPECT_NEAR(f->material()->GetColor("_Color").a, 0.25f, 1e-5f);
  // An opaque material would not show its alpha, so the fade also has to make the material
  // transparent.
  EXPECT_TRUE(f->material()->IsTransparent());
}

TEST_F(TweenAnimationTest, OperationsAreBoundByName) {
  TweenAnimation* a = MakeAnim(R"({"endValue":[1,0,0],"duration":0.2,"autoPlay":false})");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(Registry::CallOp(a, "DOPlay"));
  StepSeconds(0.3f);
  EXPECT_NEAR(Pos().x, 1.0f, 1e-4f);
  // Only the binding is checked: true means that the name was found, and the tween has already
  // finished by now.
  for (const char* op : {"DOPause", "DOTogglePause", "DORestart", "DOComplete", "DOKill", "CreateTween"})
    EXPECT_TRUE(Registry::CallOp(a, op)) << op;
}

}  // namespace
}  // namespace hw::test
