/*
 * Runs colour, float and alpha tweens on materials and checks the values written, frame by frame.
 * A tween is made on a raw material, a shared pointer or a renderer, and its target object decides
 * when it can be killed or ends early. The renderer forms write to the renderer's own copy, and
 * the shared-pointer forms hold no ownership. The fixture runs its own world with a fixed frame
 * length, so elapsed time and expected values can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/render_tweens.h"
#include "engine/tween/tweens.h"

namespace hw::test {
namespace {

// A power of two, so frame times add up without rounding: 4 frames are exactly 0.25 s and 16
// exactly 1 s. The exact comparisons at a tween's end can then be reached on a known frame.
constexpr float kFrame = 1.0f / 16.0f;

class RenderTweensTest : public ::testing::Test {
 protected:
  RenderTweensTest() {
    // The time scale is static, so it is set before the world exists and again after it is gone; a
    // leftover value would stretch the tweens here or in another test.
    Time::setTimeScale(1.0f);
    world = std::make_unique<World>();
    world->CreateScene("RenderTweens");
  }
  ~RenderTweensTest() override {
    world.reset();
    Time::setTimeScale(1.0f);
  }
  void StepSeconds(float seconds) {
    // Rounds to the nearest whole frame: 0.125 s is 2 frames, while 0.6 s is 9.6 frames and runs
    // as 10, or 0.625 s.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) world->RunFrame(kFrame);
  }
  MeshRenderer* MakeRenderer(const char* name, std::shared_ptr<Material> shared) {
    auto* r = world->CreateGameObject(name)->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(std::move(shared));
    return r;
  }

  // Built before the world and destroyed after it, so the capture spans the world's whole life.
  LogCapture log;
  std::unique_ptr<World> world;
};

// Compares the four channels within tol; a tolerance of 0 asks for equal values.
void ExpectColor(Color a, Color b, float tol = 1e-4f) {
  EXPECT_NEAR(a.r, b.r, tol);
  EXPECT_NEAR(a.g, b.g, tol);
  EXPECT_NEAR(a.b, b.b, tol);
  EXPECT_NEAR(a.a, b.a, tol);
}

TEST_F(RenderTweensTest, ColourPropertiesMoveByNameWithTheEase) {
  for (const char* prop : {"_BaseColor", "_Color", "_EmissionColor"}) {
    auto mat = std::make_shared<Material>();
    mat->SetColor("_BaseColor", {0.5f, 0.5f, 0.5f, 1});
    mat->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    mat->SetColor("_EmissionColor", {0.5f, 0.5f, 0.5f, 1});
    MeshRenderer* r = MakeRenderer(prop, mat);
    const Color start = mat->GetColor(prop);
    const Color end{1, 0, 0.25f, 0.5f};
    Tween t = DOColor(mat.get(), end, prop, 0.5f, r).SetEase(Ease::InOutSine);
    StepSeconds(0.125f);
    // 0.125 s of 0.5 s is a quarter of the way. The ease turns 0.25 into about 0.146, so red has
    // moved from 0.5 to about 0.573.
    ExpectColor(mat->GetColor(prop), Color::LerpUnclamped(start, end, EaseValue(Ease::InOutSine, 0.25f)));
    StepSeconds(0.375f);
    // The last step must land on the end value itself, so this compares exactly where the halfway
    // check allows a tolerance.
    EXPECT_EQ(mat->GetColor(prop).r, end.r);
    EXPECT_EQ(mat->GetColor(prop).a, end.a);
    EXPECT_FALSE(t.IsActive());
    // Only the named property moved.
    for (const char* other : {"_BaseColor", "_Color", "_EmissionColor"})
      if (std::string_view(other) != prop) ExpectColor(mat->GetColor(other), {0.5f, 0.5f, 0.5f, 1});
  }
}

TEST_F(RenderTweensTest, FloatPropertyLandsOnTheEnd) {
  auto mat = std::make_shared<Material>();
  mat->SetFloat("_Glow", 2.0f);
  MeshRenderer* r = MakeRenderer("R", mat);
  DOFloat(mat.get(), 6.0f, "_Glow", 1.0f, r).SetEase(Ease::Linear);
  StepSeconds(0.25f);
  // A quarter of the way from 2 to 6 is 2 + 4 * 0.25 = 3.
  EXPECT_NEAR(mat->GetFloat("_Glow"), 3.0f, 1e-4f);
  StepSeconds(0.75f);
  EXPECT_EQ(mat->GetFloat("_Glow"), 6.0f);
}

TEST_F(RenderTweensTest, AlphaFadeKeepsTheColourItStartedWith) {
  auto mat = std::make_shared<Material>();
  mat->SetColor("_BaseColor", {0.2f, 0.4f, 0.6f, 1.0f});
  MeshRenderer* r = MakeRenderer("Skin", mat);
  Tween t = DOFade(mat, 0.0f, "_BaseColor", 1.0f, r).SetEase(Ease::Linear).SetDelay(0.25f);
  StepSeconds(0.125f);
  mat->SetColor("_BaseColor", {0.9f, 0.8f, 0.7f, 0.8f});  // changed during the delay: the fade starts here
  // The first 0.125 s uses up the delay and the next 0.5 s is half the fade, so alpha goes from
  // 0.8 to 0.4. Had the start been read when the tween was made, alpha would be 0.5 and the colour
  // the old one.
  StepSeconds(0.125f + 0.5f);
  ExpectColor(mat->GetColor("_BaseColor"), {0.9f, 0.8f, 0.7f, 0.4f});
  mat->SetColor("_BaseColor", {0, 0, 0, 0.4f});  // a recolour mid-fade is written over
  StepSeconds(0.5f);
  const Color c = mat->GetColor("_BaseColor");
  // The colour channels come back from those kept at the start, not from the black written
  // mid-fade.
  ExpectColor(c, {0.9f, 0.8f, 0.7f, 0.0f});
  EXPECT_EQ(c.a, 0.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(RenderTweensTest, AlphaFadeWorksTheSameWithShortAndLongPropertyNames) {
  // Short names are kept inside the tween, longer ones as strings: both fade alike.
  for (const char* prop : {"_BaseColor", "_AVeryLongTintColourName"}) {
    auto mat = std::make_shared<Material>();
    mat->SetColor(prop, {0.2f, 0.4f, 0.6f, 1.0f});
    MeshRenderer* r = MakeRenderer(prop, mat);
    DOFade(mat, 0.0f, prop, 1.0f, r).SetEase(Ease::Linear);
    StepSeconds(0.5f);
    ExpectColor(mat->GetColor(prop), {0.2f, 0.4f, 0.6f, 0.5f});
    mat->SetColor(prop, {1, 1, 1, 1});  // a recolour mid-fade is written over
    // Runs 0.625 s on top of the first 0.5 s, past the one-second end, so the final write has
    // happened.
    StepSeconds(0.6f);
    ExpectColor(mat->GetColor(prop), {0.2f, 0.4f, 0.6f, 0.0f});
  }
}

TEST_F(RenderTweensTest, RendererOverloadsWorkOnItsOwnCopyWithTheRendererAsTarget) {
  auto shared = std::make_shared<Material>();
  shared->SetColor("_Color", {1, 1, 1, 1});
  shared->SetFloat("_Glow", 0.0f);
  MeshRenderer* a = MakeRenderer("A", shared);
  MeshRenderer* b = MakeRenderer("B", shared);
  // The first of these calls already gives A its own material; the two below then write to that
  // same copy.
  DOColor(a, {0, 0, 1, 1}, "_Color", 0.25f);
  DOFade(a, 0.5f, "_Color", 0.25f);
  DOFloat(a, 3.0f, "_Glow", 0.25f);
  EXPECT_TRUE(Tweens::IsTweening(a));
  EXPECT_FALSE(Tweens::IsTweening(b));
  StepSeconds(0.25f);
  EXPECT_NE(a->sharedMaterial(), shared);
  EXPECT_EQ(a->material()->GetFloat("_Glow"), 3.0f);
  // The colour tween ends at alpha 1 and the fade at 0.5 on the same property. Reading 0.5 shows
  // that the fade, started later, also writes later in a frame.
  EXPECT_EQ(a->material()->GetColor("_Color").a, 0.5f);
  // The shared material, and the other renderer holding it, are untouched.
  EXPECT_EQ(b->sharedMaterial(), shared);
  ExpectColor(shared->GetColor("_Color"), {1, 1, 1, 1});
  EXPECT_EQ(shared->GetFloat("_Glow"), 0.0f);
}

TEST_F(RenderTweensTest, KillingByTheRendererStopsEveryMaterialTweenOfIt) {
  auto mat = std::make_shared<Material>();
  mat->SetColor("_EmissionColor", {0, 0, 0, 1});
  mat->SetFloat("_Glow", 0.0f);
  MeshRenderer* r = MakeRenderer("Ring", mat);
  // Both renderers hold the same material, so only the tween's target can tell their tweens apart.
  MeshRenderer* other = MakeRenderer("Other", mat);
  bool completed = false;
  DOColor(mat.get(), {1, 1, 1, 1}, "_EmissionColor", 1.0f, r).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  DOFloat(mat, 1.0f, "_Glow", 1.0f, r).SetEase(Ease::Linear);
  DOFloat(mat, 1.0f, "_Other", 1.0f, other);
  StepSeconds(0.5f);
  // Two tweens name r as target; the third belongs to the other renderer and is not counted.
  EXPECT_EQ(Tweens::Kill(r), 2);
  const Color held = mat->GetColor("_EmissionColor");
  EXPECT_NEAR(held.r, 0.5f, 1e-4f);
  StepSeconds(1.0f);
  // Zero tolerance: after a kill not even one more small step may reach the material.
  ExpectColor(mat->GetColor("_EmissionColor"), held, 0.0f);
  EXPECT_NEAR(mat->GetFloat("_Glow"), 0.5f, 1e-4f);
  // Killing is not finishing, so the completion callback stays silent.
  EXPECT_FALSE(completed);
  EXPECT_EQ(mat->GetFloat("_Other"), 1.0f);  // the other renderer's tween ran on
}

// The raw-pointer overloads reach the renderer's own material after the renderer
// has freed it unless the tween ends first; the sanitizer build reports any such write.
TEST_F(RenderTweensTest, DestroyedRendererEndsItsTweensQuietly) {
  // First the whole object is destroyed, then only the renderer component; both must end the
  // tweens.
  for (bool destroyObject : {true, false}) {
    auto shared = std::make_shared<Material>();
    MeshRenderer* r = MakeRenderer("Craft", shared);
    // Makes the renderer's own copy now, so the raw pointer given to the tweens is memory that the
    // renderer owns and frees.
    Material* own = r->material();
    bool called = false;
    Tween tweens[] = {DOColor(own, Color::Red(), "_BaseColor", 1.0f, r),
                      DOFade(own, 0.0f, "_BaseColor", 1.0f, r).SetUpdate(true),
                      DOFloat(own, 1.0f, "_Glow", 1.0f, r), DOColor(r, Color::Red(), "_Color", 1.0f),
                      DOFade(r, 0.0f, "_Color", 1.0f), DOFloat(r, 2.0f, "_Glow2", 1.0f)};
    for (Tween& t : tweens) t.OnComplete([&] { called = true; }).OnUpdate([&] { called = true; });
    StepSeconds(0.25f);
    // The update callbacks have rightly set the flag during the first 0.25 s, so it is cleared
    // before the destruction is judged.
    called = false;
    // Both branches are cast to Object* because the conditional operator needs one common type.
    world->Destroy(destroyObject ? static_cast<Object*>(r->gameObject()) : static_cast<Object*>(r));
    // The object lives to the end of this frame, so the tween may still step in it.
    StepSeconds(kFrame);
    called = false;
    StepSeconds(1.0f);
    for (Tween& t : tweens) EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(called);
    // The tweens wrote to the renderer's own copy, so the shared material's value is still 0.
    EXPECT_EQ(shared->GetFloat("_Glow"), 0.0f);
  }
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(RenderTweensTest, SharedPointerOverloadsStopWritingOnceTheMaterialIsGone) {
  GameObject* owner = world->CreateGameObject("Owner");
  auto mat = std::make_shared<Material>();
  // Watches the material without owning it, so it can tell whether a tween holds a reference.
  std::weak_ptr<Material> watch = mat;
  DOColor(mat, Color::Red(), "_Color", 1.0f, owner);
  DOFade(mat, 0.0f, "_Color", 1.0f, owner);
  DOFloat(mat, 1.0f, "_Glow", 1.0f, owner);
  StepSeconds(0.25f);
  // Drops the test's reference a quarter of the way through, while the three tweens are still
  // running.
  mat.reset();
  EXPECT_TRUE(watch.expired());  // the tweens do not keep the material alive
  StepSeconds(1.0f);             // and write nothing once it is gone
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(RenderTweensTest, NullMaterialOrRendererGivesAnEmptyHandle) {
  GameObject* owner = world->CreateGameObject("Owner");
  // A bare nullptr would fit several overloads, so the casts choose the one to test. The owner is
  // a live object, which leaves the null material as the reason for the empty handle.
  Tween handles[] = {DOColor(static_cast<Material*>(nullptr), Color::Red(), "_Color", 1, owner),
                     DOFade(std::shared_ptr<Material>(), 0, "_Color", 1, owner),
                     DOFloat(static_cast<Material*>(nullptr), 1, "_Glow", 1, owner),
                     DOColor(static_cast<MeshRenderer*>(nullptr), Color::Red(), "_Color", 1),
                     DOFade(static_cast<MeshRenderer*>(nullptr), 0, "_Color", 1),
                     DOFloat(static_cast<MeshRenderer*>(nullptr), 1, "_Glow", 1)};
  for (Tween& t : handles) {
    EXPECT_FALSE(t.IsActive());
    // Chained calls on an empty handle must be harmless, so callers need not test it before
    // setting an ease or callback.
    t.SetEase(Ease::OutQuad).OnComplete([] {});
  }
  StepSeconds(0.25f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(RenderTweensTest, PropertyNameIsCopied) {
  auto mat = std::make_shared<Material>();
  MeshRenderer* r = MakeRenderer("R", mat);
  {
    std::string name = "_Temporary";
    // The string is overwritten and then destroyed before the first frame, so a tween that kept
    // only a view of it would write to a wrong name.
    DOFloat(mat.get(), 4.0f, name, 0.25f, r);
    name.assign("_SomethingElseEntirely");
  }
  StepSeconds(0.25f);
  EXPECT_EQ(mat->GetFloat("_Temporary"), 4.0f);
}

}  // namespace
}  // namespace hw::test
