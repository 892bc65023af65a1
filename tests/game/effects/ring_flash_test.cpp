// The red flash of a grazed ring, its lock and the restore of the colours first seen.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "game/effects/crack_parts_rings.h"
#include "tests/game/effects/effects_fixture.h"

namespace hw::test {
namespace {

// Flashes rings through CrackPartsRings and reads their material properties before, during and
// after the red lock. A flash gives the renderer its own copy of the material, remembers the first
// value seen for each renderer, slot and property, writes red and sets the lock to end 0.5 s
// later. Each flash also brings a later restore, which writes the remembered values back. The
// rings are stepped once before they are flashed, and the gold and glow used here differ from red
// so that a flash cannot be missed.
const Color kGold{1.0f, 0.78f, 0.2f, 1.0f};
const Color kGlow{0.35f, 0.25f, 0.02f, 1.0f};

// A shader with the properties a test names (the built-in ones lack some).
std::unique_ptr<Shader> ShaderWith(std::initializer_list<const char*> colours, bool intensity) {
  auto s = std::make_unique<Shader>(Shader::Default());
  s->name = "Test/Props";
  // Starting from the default gives a complete shader; clearing its list leaves only the
  // properties a test asks for, so the flash's choice depends on those alone.
  s->properties.clear();
  for (const char* c : colours) s->properties.push_back({c, PropertyType::Color, {1, 1, 1, 1}, 0});
  if (intensity) s->properties.push_back({"_EmissionIntensity", PropertyType::Float, {}, 1.0f});
  return s;
}

class RingFlashTest : public EffectsTest {
 protected:
  CrackPartsRings* MakeRing(const char* name, std::shared_ptr<Material> shared) {
    GameObject* root = Make(name);
    GameObject* intact = Make("Intact", root->transform());
    intact->AddComponent<MeshRenderer>()->set_sharedMaterial(shared);
    auto* cr = root->AddComponent<CrackPartsRings>();
    // The flash looks for renderers under this object, so without it there would be nothing to
    // turn red.
    cr->objectToHideOnActivate = intact;
    return cr;
  }
  // Returns a new material on each call, so rings share one only when a test hands them the same
  // pointer.
  static std::shared_ptr<Material> Gold() {
    auto m = Material::Create("Standard");
    m->SetColor("_Color", kGold);
    m->SetColor("_EmissionColor", kGlow);
    return m;
  }
  static MeshRenderer* Renderer(CrackPartsRings* cr) {
    return cr->objectToHideOnActivate.Get()->GetComponent<MeshRenderer>();
  }
};

TEST_F(RingFlashTest, TheRingTurnsRedAtOnceLocksFor05sAndGetsItsColoursBack) {
  auto shared = Gold();
  CrackPartsRings* a = MakeRing("RingA", shared);
  CrackPartsRings* b = MakeRing("RingB", shared);
  Step(2);
  const float t0 = Time::time();
  a->FlashRingRedImmediate();
  // materials() gives the renderer's own instances, while sharedMaterial() still names the common
  // one. Holding the pointer lets the test follow this copy through the restore.
  Material* own = Renderer(a)->materials()[0].get();
  EXPECT_NE(own, shared.get()) << "the flashed ring got its own copy";
  EXPECT_EQ(own->GetColor("_Color"), Color(1, 0, 0, 1));
  // The flash's emission is red at intensity 3.5, converted from linear to gamma, so the red
  // channel is the converted 3.5 and not 3.5 itself.
  const float k = Color::LinearToGammaChannel(3.5f);
  EXPECT_NEAR(own->GetColor("_EmissionColor").r, k, 1e-5f);
  EXPECT_NEAR(own->GetColor("_EmissionColor").a, k, 1e-5f) << "all four channels scaled";
  EXPECT_TRUE(own->IsKeywordEnabled("_EMISSION"));
  EXPECT_NEAR(a->redLockUntil, t0 + 0.5f, 1e-5f);
  EXPECT_EQ(shared->GetColor("_Color"), kGold) << "a ring sharing the material stays gold";
  EXPECT_EQ(Renderer(b)->sharedMaterial(), shared);
  // 0.45 s is just short of the 0.5 s lock; the next 0.1 s leads past it, so the two checks
  // bracket the restore.
  StepSeconds(0.45f);
  EXPECT_EQ(own->GetColor("_Color"), Color(1, 0, 0, 1));
  StepSeconds(0.1f);
  EXPECT_EQ(own->GetColor("_Color"), kGold);
  EXPECT_EQ(own->GetColor("_EmissionColor"), kGlow);
  EXPECT_TRUE(own->IsKeywordEnabled("_EMISSION")) << "the keyword stays on";
}

TEST_F(RingFlashTest, ASecondFlashExtendsTheLockAndBothRestoresWriteTheFirstSeenColours) {
  CrackPartsRings* cr = MakeRing("Ring", Gold());
  Step(2);
  const float t0 = Time::time();
  cr->FlashRingRedImmediate();
  Material* own = Renderer(cr)->materials()[0].get();
  StepSeconds(0.1f);
  // Green is what the second flash finds on the material. Had it replaced the remembered gold, the
  // restores would bring back green.
  own->SetColor("_Color", Color(0, 1, 0, 1));  // someone else recolours it between the flashes
  StepSeconds(0.1f);
  cr->FlashRingRedImmediate();
  EXPECT_EQ(own->GetColor("_Color"), Color(1, 0, 0, 1)) << "flashes again";
  // The second flash comes about 0.2 s after the first, and 0.2 + 0.5 = 0.7. The tolerance allows
  // for one frame of 1/60 s in the stepping.
  EXPECT_NEAR(cr->redLockUntil, t0 + 0.7f, 0.02f);
  // 0.1 + 0.1 + 0.32 = 0.52 s after the first flash, between the restores due at 0.5 s and 0.7 s.
  StepSeconds(0.32f);  // past the first restore (0.5 s after the first flash)
  EXPECT_EQ(own->GetColor("_Color"), kGold) << "the first restore writes the colour seen first";
  EXPECT_LT(Time::time(), cr->redLockUntil) << "still locked by the second flash";
  // Without this change the material would be gold already, and the second restore could not be
  // seen.
  own->SetColor("_Color", Color(0, 0, 1, 1));
  StepSeconds(0.2f);  // past the second restore
  EXPECT_EQ(own->GetColor("_Color"), kGold) << "so does the second";
  EXPECT_GE(Time::time(), cr->redLockUntil);
}

TEST_F(RingFlashTest, PropertyChoiceFollowsWhatTheMaterialHas) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> props;
    bool intensity;
    const char* albedo;    // flashed base colour (nullptr: none)
    const char* emission;  // flashed emission colour (nullptr: none)
  };
  const Case cases[] = {
      {"both base colours: _BaseColor only", {"_BaseColor", "_Color"}, false, "_BaseColor", nullptr},
      {"emissive colour only", {"_Color", "_EmissiveColor"}, true, "_Color", "_EmissiveColor"},
      {"both emissions: _EmissionColor", {"_EmissionColor", "_EmissiveColor"}, false, nullptr, "_EmissionColor"},
      {"nothing to flash", {"_TintColor"}, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto shader = ShaderWith(c.props, c.intensity);
    // The material gets a bare pointer to the shader, so the shader has to outlive everything that
    // uses it in this round of the loop.
    auto mat = std::make_shared<Material>(shader.get());
    for (const char* p : c.props) mat->SetColor(p, Color(0.2f, 0.3f, 0.4f, 1));
    if (c.intensity) mat->SetFloat("_EmissionIntensity", 1.25f);
    CrackPartsRings* cr = MakeRing("Ring", mat);
    Step();
    cr->FlashRingRedImmediate();
    Material* own = Renderer(cr)->materials()[0].get();
    for (const char* p : c.props) {
      bool flashed = (c.albedo && std::string(p) == c.albedo) || (c.emission && std::string(p) == c.emission);
      // Works both ways: the chosen property must have changed and the others must not. In the
      // first case _BaseColor turns red while _Color keeps its value.
      EXPECT_EQ(own->GetColor(p) != Color(0.2f, 0.3f, 0.4f, 1), flashed) << p;
    }
    if (c.intensity) EXPECT_FLOAT_EQ(own->GetFloat("_EmissionIntensity"), 3.5f);
    StepSeconds(0.55f);
    for (const char* p : c.props) EXPECT_EQ(own->GetColor(p), Color(0.2f, 0.3f, 0.4f, 1)) << p << " restored";
    if (c.intensity) EXPECT_FLOAT_EQ(own->GetFloat("_EmissionIntensity"), 1.25f);
    // The ring and its material copy have to go before the shader is freed at the end of this
    // round; the step lets the destruction take effect.
    world->Destroy(cr->gameObject());
    Step();
  }
}

TEST_F(RingFlashTest, InactiveChildRenderersFlashAndTheSwitchTurnsItAllOff) {
  CrackPartsRings* cr = MakeRing("Ring", Gold());
  GameObject* child = Make("Hidden", cr->objectToHideOnActivate.Get()->transform());
  child->AddComponent<MeshRenderer>()->set_sharedMaterial(Gold());
  // An inactive child is not drawn, but it has to flash and be restored with the rest, or it would
  // show the wrong colour if switched on during the lock.
  child->SetActive(false);
  Step();
  cr->FlashRingRedImmediate();
  Material* hidden = child->GetComponent<MeshRenderer>()->materials()[0].get();
  EXPECT_EQ(hidden->GetColor("_Color"), Color(1, 0, 0, 1));
  StepSeconds(0.55f);
  EXPECT_EQ(hidden->GetColor("_Color"), kGold);

  CrackPartsRings* off = MakeRing("Off", Gold());
  off->enableColorFlash = false;
  Step();
  off->FlashRingRedImmediate();
  EXPECT_EQ(off->redLockUntil, 0.0f) << "no flash, no lock";
  EXPECT_EQ(Renderer(off)->sharedMaterial()->GetColor("_Color"), kGold);
}

TEST_F(RingFlashTest, CachesKeepTheFirstValueForEachRendererSlotAndProperty) {
  CrackPartsRings* cr = MakeRing("Ring", Gold());
  MeshRenderer* r = Renderer(cr);
  EXPECT_EQ(cr->GetOriginalColor(r, 0, "_Color", kGold), kGold);
  // Red is what a second flash would find on a ring that is still lit. Returning the stored gold
  // keeps red from being taken for the original.
  EXPECT_EQ(cr->GetOriginalColor(r, 0, "_Color", Color(1, 0, 0, 1)), kGold);
  // Slot 1 has not been seen before, so its own first value is stored, even though slot 0 holds
  // gold under the same property name.
  EXPECT_EQ(cr->GetOriginalColor(r, 1, "_Color", Color(1, 0, 0, 1)), Color(1, 0, 0, 1));
  EXPECT_EQ(cr->GetOriginalEmissionIntensity(r, 0, 2.0f), 2.0f);
  EXPECT_EQ(cr->GetOriginalEmissionIntensity(r, 0, 9.0f), 2.0f);
}

}  // namespace
}  // namespace hw::test
