/*
 * Builds a fixed table of shader descriptions and answers lookups by name. The table is made on
 * the first lookup and is constant from then on, so the pointers and references handed out stay
 * valid until the process shuts down. Similar shaders are made by copying an earlier one and
 * changing the fields that differ, which makes the order of the statements in the builder matter.
 */
#include "engine/render/shader.h"

#include <memory>

namespace hw {
namespace {

// The three helpers fill both default slots, and the type says which one counts. A float or
// texture property carries white in its colour slot.
ShaderProperty ColorProp(const char* name, Color c) { return {name, PropertyType::Color, c, 0.0f}; }
ShaderProperty FloatProp(const char* name, float v) { return {name, PropertyType::Float, Color::White(), v}; }
ShaderProperty TexProp(const char* name) { return {name, PropertyType::Texture, Color::White(), 0.0f}; }

std::vector<Shader> BuildRegistry() {
  std::vector<Shader> list;
  // Takes the shader by value, so the local variable is still intact after the call and can serve
  // as the base of a later copy.
  auto add = [&](Shader s) { list.push_back(std::move(s)); };

  // Must be added first: Shader::Default() returns the front of the list.
  Shader standard;
  standard.name = "Standard";
  standard.kind = ShaderKind::Lit;
  standard.colorProperty = "_Color";
  standard.textureProperty = "_MainTex";
  standard.emissionProperty = "_EmissionColor";
  standard.properties = {ColorProp("_Color", Color::White()), TexProp("_MainTex"),
                         ColorProp("_EmissionColor", Color::Black()), FloatProp("_Glossiness", 0.5f),
                         FloatProp("_Metallic", 0.0f), FloatProp("_Cutoff", 0.5f)};
  add(standard);

  // The render-pipeline flavour names its colour and texture differently.
  Shader urp = standard;
  // The copy keeps the lit kind and the emission property. The property list is replaced as a
  // whole, so looking up "_Color" or "_Glossiness" on this shader gives nullptr.
  urp.name = "Universal Render Pipeline/Lit";
  urp.colorProperty = "_BaseColor";
  urp.textureProperty = "_BaseMap";
  urp.properties = {ColorProp("_BaseColor", Color::White()), TexProp("_BaseMap"),
                    ColorProp("_EmissionColor", Color::Black()), FloatProp("_Smoothness", 0.5f),
                    FloatProp("_Metallic", 0.0f), FloatProp("_Cutoff", 0.5f)};
  add(urp);

  // With no texture property the name stays empty; "Unlit/Texture" below is the reverse and has no
  // main colour.
  Shader unlitColor;
  unlitColor.name = "Unlit/Color";
  unlitColor.kind = ShaderKind::Unlit;
  unlitColor.colorProperty = "_Color";
  unlitColor.properties = {ColorProp("_Color", Color::White())};
  add(unlitColor);

  Shader unlitTex;
  unlitTex.name = "Unlit/Texture";
  unlitTex.kind = ShaderKind::Unlit;
  unlitTex.textureProperty = "_MainTex";
  unlitTex.properties = {TexProp("_MainTex")};
  add(unlitTex);

  Shader urpUnlit;
  urpUnlit.name = "Universal Render Pipeline/Unlit";
  urpUnlit.kind = ShaderKind::Unlit;
  urpUnlit.colorProperty = "_BaseColor";
  urpUnlit.textureProperty = "_BaseMap";
  urpUnlit.properties = {ColorProp("_BaseColor", Color::White()), TexProp("_BaseMap")};
  add(urpUnlit);

  Shader sprite;
  sprite.name = "Sprites/Default";
  sprite.kind = ShaderKind::Sprite;
  // Blending needs what lies behind to be drawn already, hence the queue of 3000, after the opaque
  // default of 2000. Culling is off so a flipped quad still shows.
  sprite.blend = BlendMode::Alpha;
  sprite.renderQueue = 3000;
  sprite.cullBackFaces = false;
  sprite.useVertexColor = true;
  sprite.colorProperty = "_Color";
  sprite.textureProperty = "_MainTex";
  sprite.properties = {ColorProp("_Color", Color::White()), TexProp("_MainTex")};
  add(sprite);
  Shader ui = sprite;
  ui.name = "UI/Default";
  add(ui);

  Shader additive;
  additive.name = "Particles/Additive";
  additive.kind = ShaderKind::Particle;
  additive.blend = BlendMode::Additive;
  additive.renderQueue = 3000;
  additive.cullBackFaces = false;
  additive.useVertexColor = true;
  additive.colorProperty = "_TintColor";
  additive.textureProperty = "_MainTex";
  additive.properties = {ColorProp("_TintColor", Color::White()), TexProp("_MainTex")};
  add(additive);
  // Copied from the additive shader, so it keeps the "_TintColor" name, the queue and the vertex
  // colours; only the name and the blend differ.
  Shader alphaParticles = additive;
  alphaParticles.name = "Particles/Alpha Blended";
  alphaParticles.blend = BlendMode::Alpha;
  add(alphaParticles);
  // Starts from the additive shader again, not from the alpha one, and so keeps the additive blend
  // under a second name.
  Shader legacyAdditive = additive;
  legacyAdditive.name = "Legacy Shaders/Particles/Additive";
  add(legacyAdditive);

  // Vertical gradient (ground colour below the horizon, sky colour above) with a sun disc and clouds.
  Shader sky;
  sky.name = "Skybox/Gradient";
  sky.kind = ShaderKind::Sky;
  // Lower than the 2000 of opaque geometry, which puts the sky first in queue order.
  sky.renderQueue = 1000;
  sky.cullBackFaces = false;
  sky.colorProperty = "_SkyColor";
  sky.properties = {ColorProp("_SkyColor", {0.33f, 0.56f, 0.86f, 1}), ColorProp("_HorizonColor", {0.86f, 0.91f, 0.96f, 1}),
                    ColorProp("_GroundColor", {0.45f, 0.47f, 0.5f, 1}), FloatProp("_Exponent", 1.5f),
                    // The sun disc (angular radius in radians, 0 for none), soft clouds
                    // (cover 0 clear .. 1 overcast) and how much the horizon melts into the fog.
                    FloatProp("_SunSize", 0.035f), FloatProp("_CloudCover", 0.45f),
                    ColorProp("_CloudColor", {1.0f, 1.0f, 1.0f, 1}), FloatProp("_CloudScale", 2.5f),
                    FloatProp("_FogBlend", 1.0f)};
  add(sky);
  return list;
}

// A function-local static is built once, on first use, even when several threads ask together.
// Nothing may be added later, since growing the vector would move the shaders that callers point
// to.
const std::vector<Shader>& Registry() {
  static const std::vector<Shader> registry = BuildRegistry();
  return registry;
}

}  // namespace

// A linear search with an exact, case-sensitive match; if two shaders shared a name, the one added
// first would be found.
const Shader* Shader::Find(std::string_view name) {
  for (const Shader& s : Registry())
    if (s.name == name) return &s;
  return nullptr;
}

const Shader& Shader::Default() { return Registry().front(); }

std::vector<std::string> Shader::Names() {
  std::vector<std::string> names;
  for (const Shader& s : Registry()) names.push_back(s.name);
  return names;
}

// The pointer leads into this shader's own list, so it is good only while the shader lives and its
// properties are not changed.
const ShaderProperty* Shader::FindProperty(std::string_view prop) const {
  for (const ShaderProperty& p : properties)
    if (p.name == prop) return &p;
  return nullptr;
}

}  // namespace hw
