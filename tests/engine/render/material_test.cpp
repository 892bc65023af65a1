/*
 * Checks how a material gets its properties from a shader, stores values by name, and is shared or
 * copied. A material made without a shader uses Standard, and lookups of names it lacks return
 * defaults instead of failing. Sharing is plain shared_ptr aliasing, so a change through one
 * holder is seen by the others. Clone and CloneInto break that link, the latter by reusing an
 * object prepared earlier.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/material.h"

namespace hw {
namespace {

TEST(ShaderRegistry, FindsTheBuiltInShadersByName) {
  for (const char* name : {"Standard", "Unlit/Color", "Unlit/Texture", "Sprites/Default", "UI/Default",
                           "Particles/Additive", "Universal Render Pipeline/Lit", "Skybox/Gradient"}) {
    const Shader* s = Shader::Find(name);
    ASSERT_NE(s, nullptr) << name;
    // The name inside the shader must equal its lookup key, since code reads it back through
    // GetShader().
    EXPECT_EQ(s->name, name);
  }
  // Lookup is case-sensitive, and a miss gives nullptr rather than a fallback.
  EXPECT_EQ(Shader::Find("standard"), nullptr);
  EXPECT_EQ(Shader::Find("Nope/Missing"), nullptr);
  EXPECT_EQ(Shader::Find("Particles/Additive")->blend, BlendMode::Additive);
}

TEST(MaterialProperties, HasPropertyFollowsTheShader) {
  Material standard(Shader::Find("Standard"));
  EXPECT_TRUE(standard.HasProperty("_Color"));
  EXPECT_TRUE(standard.HasProperty("_EmissionColor"));
  EXPECT_TRUE(standard.HasProperty("_MainTex"));
  // The two lit shaders name the same roles differently: _Color and _MainTex here, _BaseColor and
  // _BaseMap in the other.
  EXPECT_FALSE(standard.HasProperty("_BaseColor"));
  EXPECT_FALSE(standard.HasProperty("_BaseMap"));
  Material urp(Shader::Find("Universal Render Pipeline/Lit"));
  EXPECT_TRUE(urp.HasProperty("_BaseColor"));
  EXPECT_TRUE(urp.HasProperty("_BaseMap"));
  // Setting a value the shader lacks stores it but does not add the property.
  standard.SetFloat("_EmissionIntensity", 3.0f);
  EXPECT_FALSE(standard.HasProperty("_EmissionIntensity"));
  // The value can still be read back, so HasProperty, not a successful read, tells whether the
  // shader declares it.
  EXPECT_FLOAT_EQ(standard.GetFloat("_EmissionIntensity"), 3.0f);
}

TEST(MaterialProperties, ValuesDefaultsAndMainColour) {
  Material m;
  EXPECT_EQ(m.GetShader().name, "Standard");
  EXPECT_EQ(m.GetColor("_Color"), Color::White());
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::Black());
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.5f);
  // An unknown colour reads as Clear without an error, so a misspelt name goes unnoticed.
  EXPECT_EQ(m.GetColor("_Unknown"), Color::Clear());
  m.SetColor("_Color", {0.2f, 0.4f, 0.6f, 0.5f});
  EXPECT_EQ(m.GetMainColor(), Color(0.2f, 0.4f, 0.6f, 0.5f));
  Material u(Shader::Find("Universal Render Pipeline/Lit"));
  // The main colour goes to whichever property the shader uses for it, here _BaseColor. Writing
  // _Color as well would make the last check fail.
  u.SetMainColor(Color::Red());
  EXPECT_EQ(u.GetColor("_BaseColor"), Color::Red());
  EXPECT_EQ(u.GetColor("_Color"), Color::Clear());
}

TEST(MaterialProperties, TextureOffsetAndScaleAreKeptPerProperty) {
  Material m;
  auto tex = Texture::Solid(Color::Red());
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(1, 1));
  // The offset is set before a texture exists, so it has to be stored under the property name and
  // not in the texture.
  m.SetTextureOffset("_MainTex", {0.25f, 0.5f});
  m.SetTexture("_MainTex", tex);  // setting the texture keeps the offset
  m.SetTextureScale("_MainTex", {2, 3});
  EXPECT_EQ(m.GetTexture("_MainTex").get(), tex.get());
  EXPECT_EQ(m.GetMainTexture().get(), tex.get());
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(0.25f, 0.5f));
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(2, 3));
  // Another property keeps its own defaults: offset 0, scale 1, no texture.
  EXPECT_EQ(m.GetTextureOffset("_BaseMap"), Vec2(0, 0));
  EXPECT_EQ(m.GetTexture("_BaseMap"), nullptr);
}

TEST(MaterialKeywords, EnableDisableAreIdempotent) {
  Material m;
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
  m.EnableKeyword("_EMISSION");
  m.EnableKeyword("_EMISSION");
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  // Enabling twice stores one entry, so a single disable is enough; keywords aren't counted.
  EXPECT_EQ(m.Keywords().size(), 1u);
  m.DisableKeyword("_EMISSION");
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_TRUE(m.Keywords().empty());
}

TEST(MaterialSharing, SharedReferenceRecoloursEveryUserButAnInstanceIsIndependent) {
  auto shared = Material::Create("Standard");
  shared->name = "RingMat";
  // Two holders of one object, as when two renderers use the same material.
  std::shared_ptr<Material> rendererA = shared, rendererB = shared;
  rendererA->SetColor("_Color", Color::Red());
  EXPECT_EQ(rendererB->GetColor("_Color"), Color::Red());

  auto instance = rendererB->Clone();
  // The suffix sets a copy apart from the shared original.
  EXPECT_EQ(instance->name, "RingMat (Instance)");
  EXPECT_EQ(instance->GetColor("_Color"), Color::Red());  // starts as a copy
  instance->SetColor("_Color", {0, 1, 0, 1});
  instance->EnableKeyword("_EMISSION");
  instance->SetTextureOffset("_MainTex", {0.5f, 0});
  EXPECT_EQ(shared->GetColor("_Color"), Color::Red());
  EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vec2(0, 0));
  // Independence is checked in this direction too: later edits to the original must not reach the
  // copy.
  shared->SetColor("_Color", Color::Black());
  EXPECT_EQ(instance->GetColor("_Color"), Color(0, 1, 0, 1));
}

TEST(MaterialSharing, CloneIntoFillsTheSpareWithWhatCloneWouldGive) {
  auto source = Material::Create("Standard");
  source->name = "RingMat";
  source->SetColor("_Color", Color::Red());
  std::shared_ptr<Material> spare = source->Clone();  // made early, kept aside
  Material* spareObject = spare.get();
  // The source changes after the spare was made: the copy shows it as it is now.
  source->SetColor("_Color", {0, 0, 1, 0.5f});
  source->SetFloat("_Glossiness", 0.25f);
  source->EnableKeyword("_EMISSION");
  source->SetRenderQueue(3000);
  // The spare is passed by reference and taken over: its object becomes the result and the
  // caller's pointer is emptied, so it can't be used twice.
  std::shared_ptr<Material> copy = source->CloneInto(spare);
  EXPECT_EQ(copy.get(), spareObject) << "the spare itself is used";
  EXPECT_EQ(spare, nullptr);
  std::shared_ptr<Material> fresh = source->Clone();
  // The fresh clone is the yardstick. Both must agree on name, values, keywords and queue,
  // including those changed since the spare was made.
  for (const auto& m : {copy, fresh}) {
    EXPECT_EQ(m->name, "RingMat (Instance)");
    EXPECT_EQ(m->GetColor("_Color"), Color(0, 0, 1, 0.5f));
    // 0.25 has an exact float form, so plain equality works.
    EXPECT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m->GetRenderQueue(), 3000);
  }
  copy->SetColor("_Color", {0, 1, 0, 1});
  EXPECT_EQ(source->GetColor("_Color"), Color(0, 0, 1, 0.5f)) << "independent of its source";
  // Without a spare (or given the source itself) it is a plain clone.
  std::shared_ptr<Material> none, self = source;
  // An empty spare makes CloneInto allocate a new object.
  EXPECT_NE(source->CloneInto(none), source);
  // Filling the source from itself would return the shared material under an instance's name. A
  // new object is made instead, though the pointer passed in is still emptied.
  std::shared_ptr<Material> fromSelf = source->CloneInto(self);
  EXPECT_NE(fromSelf, source);
  EXPECT_EQ(fromSelf->name, "RingMat (Instance)");
  EXPECT_EQ(self, nullptr);
}

TEST(MaterialQueue, TransparencyFromShaderOrOverride) {
  Material opaque;
  EXPECT_FALSE(opaque.IsTransparent());
  // Opaque materials report queue 2000 and transparent ones 3000 until a queue is set explicitly.
  EXPECT_EQ(opaque.GetRenderQueue(), 2000);
  opaque.SetTransparent(true);
  EXPECT_TRUE(opaque.IsTransparent());
  EXPECT_EQ(opaque.GetRenderQueue(), 3000);
  EXPECT_EQ(opaque.GetBlendMode(), BlendMode::Alpha);
  // The override can be taken back, returning the material to opaque.
  opaque.SetTransparent(false);
  EXPECT_FALSE(opaque.IsTransparent());
  Material sprite(Shader::Find("Sprites/Default"));
  EXPECT_TRUE(sprite.IsTransparent());
  sprite.SetRenderQueue(3100);
  // An explicit queue wins over the one derived from transparency.
  EXPECT_EQ(sprite.GetRenderQueue(), 3100);
}

TEST(MaterialCreate, UnknownShaderFallsBackWithAWarning) {
  // Must exist before Create runs, or the warning is logged with nothing capturing it.
  LogCapture log;
  auto m = Material::Create("Custom/Missing");
  // The caller gets a usable material, never null, for a missing shader.
  EXPECT_EQ(m->GetShader().name, "Standard");
  EXPECT_TRUE(log.ContainsSubstring("Custom/Missing"));
}

}  // namespace
}  // namespace hw
