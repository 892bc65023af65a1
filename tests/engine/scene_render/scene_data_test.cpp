// Render components, materials and render settings read from scene data.
#include <gtest/gtest.h>

#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_types.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/render_codecs.h"
#include "engine/scene_render/render_settings.h"
#include "engine/scene_render/render_types.h"
#include "engine/scene_render/trail_renderer.h"
#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

// Turns JSON text into live objects: Load parses it, builds into the fixture's scene and activates
// the roots. Tests then find objects by name, or read the static camera, light and render
// settings.
class SceneDataTest : public WorldTest {
 protected:
  SceneDataTest() {
    // Types are registered before any build, since the loader finds components by the type name in
    // the data.
    RegisterSceneTypes();
    RegisterRenderTypes();
    RenderSettings::Reset();
  }
  // Render settings are static and would carry fog or a sky into whichever test runs next.
  ~SceneDataTest() override { RenderSettings::Reset(); }
  BuildResult Load(const char* text) {
    BuildResult r = SceneLoader::Build(Json::parse(text), "test.json", scene);
    // Building and activating are separate steps, so a failed build is never activated and its
    // error is simply returned.
    if (r.ok) world->ActivateBuilt(r.roots);
    return r;
  }
};

TEST_F(SceneDataTest, RenderersCamerasLightsAndTrailsLoad) {
  BuildResult r = Load(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
       "fieldOfView": 50, "orthographic": false, "clearFlags": 1, "backgroundColor": [0.1, 0.2, 0.3],
       "cullingMask": 5, "rect": {"x": 0.5, "y": 0, "width": 0.5, "height": 1}, "depth": 2}}]},
    {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "fields": {"intensity": 0.5}}]},
    {"name": "Ring", "components": [{"type": "MeshRenderer", "fields": {
       "mesh": {"primitive": "torus", "majorRadius": 1.5, "minorRadius": 0.2},
       "material": {"shader": "Universal Render Pipeline/Lit", "color": [1, 0.8, 0.2], "emission": [0.5, 0.4, 0],
                    "floats": {"_Smoothness": 0.9}, "keywords": ["_SPECULAR"]}}}]},
    {"name": "Trail", "components": [{"type": "TrailRenderer", "fields": {"time": 0.5, "startWidth": 0.3,
       "colorGradient": {"colorKeys": [{"color": [1, 0, 0], "time": 0}], "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}}}]}
  ]})");
  ASSERT_TRUE(r.ok) << r.error;
  // Found by the MainCamera tag and only among enabled cameras, so this also shows that Load
  // activated the object.
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 50.0f);
  // The data gives this enum as a number: 1 reads as SolidColor.
  EXPECT_EQ(cam->clearFlags, ClearFlags::SolidColor);
  EXPECT_EQ(cam->cullingMask, 5);
  EXPECT_FLOAT_EQ(cam->rect.x, 0.5f);
  EXPECT_FLOAT_EQ(cam->depth, 2.0f);
  // Mask 5 is binary 101, which is layers 0 and 2; layer 1 falls in the gap.
  EXPECT_TRUE(cam->View().SeesLayer(2));
  EXPECT_FALSE(cam->View().SeesLayer(1));

  Light* sun = Light::Sun();
  ASSERT_NE(sun, nullptr);
  EXPECT_NEAR(sun->direction().y, -1.0f, 1e-4);  // pitched down 90 degrees
  EXPECT_FLOAT_EQ(sun->intensity, 0.5f);

  auto* ring = world->FindByName("Ring")->GetComponent<MeshRenderer>();
  ASSERT_NE(ring->sharedMaterial(), nullptr);
  const Material& m = *ring->sharedMaterial();
  EXPECT_EQ(m.GetShader().name, "Universal Render Pipeline/Lit");
  // Under this shader the plain "color" key lands in _BaseColor, and a colour of three numbers
  // gets alpha 1.
  EXPECT_EQ(m.GetColor("_BaseColor"), (Color{1, 0.8f, 0.2f, 1}));
  EXPECT_EQ(m.GetColor("_EmissionColor"), (Color{0.5f, 0.4f, 0, 1}));
  // The scene lists only _SPECULAR; giving an emission colour switches this keyword on by itself.
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_TRUE(m.IsKeywordEnabled("_SPECULAR"));
  EXPECT_FLOAT_EQ(m.GetFloat("_Smoothness"), 0.9f);
  EXPECT_EQ(ring->meshSpec().type, PrimitiveType::Torus);
  EXPECT_FLOAT_EQ(ring->meshSpec().majorRadius, 1.5f);

  auto* trail = world->FindByName("Trail")->GetComponent<TrailRenderer>();
  EXPECT_FLOAT_EQ(trail->time, 0.5f);
  // Alpha runs from 1 at time 0 to 0 at time 1, so the trail's far end is clear.
  EXPECT_NEAR(trail->colorGradient.Evaluate(1).a, 0.0f, 1e-5);
  // With a single colour key at time 0, its red holds over the whole gradient.
  EXPECT_EQ(trail->colorGradient.Evaluate(0.5f).r, 1.0f);
}

TEST_F(SceneDataTest, IdenticalMaterialDescriptionsShareOneMaterial) {
  BuildResult r = Load(R"({"objects": [
    {"name": "A", "components": [{"type": "MeshRenderer", "fields": {"mesh": "box", "material": {"color": [1, 0, 0]}}}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "fields": {"mesh": "box", "material": {"color": [1, 0, 0]}}}]},
    {"name": "C", "components": [{"type": "MeshRenderer", "fields": {"mesh": "box", "material": {"color": [0, 1, 0]}}}]}
  ]})");
  ASSERT_TRUE(r.ok) << r.error;
  auto* a = world->FindByName("A")->GetComponent<MeshRenderer>();
  auto* b = world->FindByName("B")->GetComponent<MeshRenderer>();
  auto* c = world->FindByName("C")->GetComponent<MeshRenderer>();
  // The pointers are compared, not the colours: equal descriptions must give one material object,
  // and C's different colour a second one.
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
  EXPECT_NE(a->sharedMaterial(), c->sharedMaterial());
  // A write through the shared material reaches B, since both hold the same object.
  a->sharedMaterial()->SetMainColor({0, 0, 1, 1});
  EXPECT_EQ(b->sharedMaterial()->GetMainColor(), (Color{0, 0, 1, 1}));
  // This call gives A its own copy first, so the yellow stays with A and B keeps the blue.
  a->material()->SetMainColor({1, 1, 0, 1});
  EXPECT_EQ(b->sharedMaterial()->GetMainColor(), (Color{0, 0, 1, 1}));
}

TEST_F(SceneDataTest, BadRenderDataRefusesTheSceneNamingTheField) {
  // Pairs a faulty component with text its error must contain. The float case, 1e39, parses as a
  // double but lies beyond float's largest value of about 3.4e38, so it has to be refused instead
  // of becoming infinity.
  struct Case {
    const char* component;
    const char* expect;
  } cases[] = {
      {R"({"type": "MeshRenderer", "fields": {"material": {"shader": "NoSuchShader"}}})", "NoSuchShader"},
      {R"({"type": "MeshRenderer", "fields": {"material": {"colour": [1, 0, 0]}}})", "colour"},
      {R"({"type": "MeshRenderer", "fields": {"material": {"color": "red"}}})", "color"},
      {R"({"type": "MeshRenderer", "fields": {"material": {"textures": {"_MainTex": "missing.png"}}}})", "missing.png"},
      // Textures come from the content folder only.
      {R"({"type": "MeshRenderer", "fields": {"material": {"textures": {"_MainTex": "/etc/passwd"}}}})",
       "texture \"/etc/passwd\" must be a path under the content folder"},
      {R"({"type": "MeshRenderer", "fields": {"material": {"textures": {"_MainTex": "../../../../etc/passwd"}}}})",
       "must be a path under the content folder"},
      {R"({"type": "MeshRenderer", "fields": {"material": {"floats": {"_Glossiness": 1e39}}}})", "out of range"},
      {R"({"type": "Camera", "fields": {"clearFlags": -7}})", "Camera.clearFlags\": no such value: -7"},
      {R"({"type": "MeshRenderer", "fields": {"mesh": {"primitive": "teapot"}}})", "teapot"},
      {R"({"type": "MeshRenderer", "fields": {"mesh": {"primitive": "box", "size": [1, -1, 1]}}})", "negative"},
      {R"({"type": "MeshRenderer", "fields": {"mesh": {"primitive": "sphere", "segments1": 100000}}})", "segment"},
      {R"({"type": "TrailRenderer", "fields": {"colorGradient": {"colorKeys": [{"time": 0}]}}})", "colour key"},
      {R"({"type": "ParticleSystem", "fields": {"startLifetime": [1, 2, 3]}})", "startLifetime"},
  };
  for (const Case& c : cases) {
    // Wraps each component in an object called Thing, so the error can be checked for the object's
    // name as well as the field's.
    std::string doc = std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}";
    BuildResult r = Load(doc.c_str());
    EXPECT_FALSE(r.ok) << c.component;
    EXPECT_NE(r.error.find("Thing"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
    // Loading is all or nothing: one bad field must leave no object behind in the world.
    EXPECT_EQ(world->FindByName("Thing"), nullptr) << "half-loaded: " << c.component;
  }
}

TEST_F(SceneDataTest, LongKeywordListsLoadOnceEachInOrder) {
  // 200,000 keywords with repeats: each is kept once, in first-seen order.
  Json words = Json::array();
  // The first 150,000 words are distinct and the last 50,000 repeat K0 to K49999. Searching the
  // kept list for each word would take over ten billion comparisons, so the loader needs a faster
  // lookup for this to finish quickly.
  for (int i = 0; i < 200000; ++i) words.push_back("K" + std::to_string(i % 150000));
  std::shared_ptr<Material> m = MaterialFromJson(Json{{"keywords", words}, {"emission", "#FFFFFF"}});
  ASSERT_EQ(m->Keywords().size(), 150001u);  // and _EMISSION
  // Emission is applied before the keyword list, so its keyword comes first and K0 follows.
  EXPECT_EQ(m->Keywords()[0], "_EMISSION");
  EXPECT_EQ(m->Keywords()[1], "K0");
  // The repeats at the end add and move nothing; otherwise K49999 would be last.
  EXPECT_EQ(m->Keywords().back(), "K149999");
  EXPECT_TRUE(m->IsKeywordEnabled("K77"));
}

TEST_F(SceneDataTest, SettingsSetFogAmbientAndSky) {
  // The block also holds a key called "other", which must not keep the remaining entries from
  // applying.
  RenderSettings::Apply(Json::parse(R"({"ambient": [0.2, 0.3, 0.4],
      "fog": {"mode": "linear", "color": [0.8, 0.9, 1], "start": 20, "end": 90},
      "sky": {"top": [0.1, 0.4, 0.9], "horizon": [0.9, 0.9, 1]}, "other": 1})"),
                        "Level");
  EXPECT_EQ(RenderSettings::ambientLight(), (Color{0.2f, 0.3f, 0.4f, 1}));
  EXPECT_EQ(RenderSettings::fog().mode, FogMode::Linear);
  EXPECT_FLOAT_EQ(RenderSettings::fog().end, 90.0f);
  ASSERT_NE(RenderSettings::skybox(), nullptr);
  // A sky block builds a gradient skybox material, and its "top" colour becomes that shader's
  // _SkyColor.
  EXPECT_EQ(RenderSettings::skybox()->GetShader().name, "Skybox/Gradient");
  EXPECT_EQ(RenderSettings::skybox()->GetColor("_SkyColor"), (Color{0.1f, 0.4f, 0.9f, 1}));

  // A bad entry is reported and skipped; the good ones still apply.
  log.Clear();
  // Fog that starts at 50 but ends at 10 is refused as a whole. Ambient comes from the same block
  // and still applies, and a null sky removes the skybox.
  RenderSettings::Apply(Json::parse(R"({"fog": {"start": 50, "end": 10}, "ambient": [1, 1, 1], "sky": null})"),
                        "Level");
  EXPECT_TRUE(log.ContainsSubstring("Scene Level: settings \"fog\""));
  // Still the 90 from the first call, so the refused entry did not write even its end value.
  EXPECT_FLOAT_EQ(RenderSettings::fog().end, 90.0f);
  EXPECT_EQ(RenderSettings::ambientLight(), (Color{1, 1, 1, 1}));
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

TEST_F(SceneDataTest, LookSettingsSetSunCloudsBloomAndExposure) {
  RenderSettings::Apply(Json::parse(R"({
      "sky": {"top": [0.1, 0.4, 0.9], "sunSize": 0.05, "clouds": 0.7, "cloudColor": [1, 0.9, 0.8],
              "cloudScale": 3, "fogBlend": 0.5},
      "bloom": {"intensity": 1.2, "threshold": 1.4, "softKnee": 0.2},
      "exposure": 1.3})"),
                        "Level");
  // This reference is read only before the next Apply, which sets a new sky; later checks ask for
  // the skybox again.
  const Material& sky = *RenderSettings::skybox();
  EXPECT_FLOAT_EQ(sky.GetFloat("_SunSize"), 0.05f);
  // Scene keys and shader properties differ in name: "clouds" sets _CloudCover, while "cloudScale"
  // sets _CloudScale.
  EXPECT_FLOAT_EQ(sky.GetFloat("_CloudCover"), 0.7f);
  EXPECT_EQ(sky.GetColor("_CloudColor"), (Color{1, 0.9f, 0.8f, 1}));
  EXPECT_FLOAT_EQ(sky.GetFloat("_CloudScale"), 3.0f);
  EXPECT_FLOAT_EQ(sky.GetFloat("_FogBlend"), 0.5f);
  const RenderEnvironment& e = RenderSettings::env();
  EXPECT_FLOAT_EQ(e.bloom.intensity, 1.2f);
  EXPECT_FLOAT_EQ(e.bloom.threshold, 1.4f);
  EXPECT_FLOAT_EQ(e.bloom.softKnee, 0.2f);
  EXPECT_FLOAT_EQ(e.exposure, 1.3f);

  // A sky block without the new keys keeps the shader's defaults; null bloom is no glow.
  RenderSettings::Apply(Json::parse(R"({"sky": {"top": [0, 0, 1]}, "bloom": null})"), "Level");
  // The earlier 0.7 is gone, so each sky block starts from a fresh material and not from the
  // previous sky.
  EXPECT_FLOAT_EQ(RenderSettings::skybox()->GetFloat("_CloudCover"), 0.45f);
  EXPECT_FLOAT_EQ(RenderSettings::env().bloom.intensity, 0.0f);

  // Bad values are reported and skipped; what was there stays.
  struct Case {
    const char* settings;
    const char* expect;
  } cases[] = {
      {R"({"bloom": {"intensity": -1}})", "bloom"},
      {R"({"bloom": {"glow": 1}})", "glow"},
      {R"({"bloom": 3})", "bloom"},
      {R"({"exposure": 0})", "exposure"},
      {R"({"exposure": "bright"})", "exposure"},
      {R"({"sky": {"sunSize": -0.1}})", "sunSize"},
  };
  // Sets known values that none of the bad cases contain, so a partial write or a fall back to
  // zero would show.
  RenderSettings::Apply(Json::parse(R"({"bloom": {"intensity": 0.5}, "exposure": 1.1})"), "Level");
  for (const Case& c : cases) {
    // Cleared for each case, so a match cannot come from a message logged by an earlier one.
    log.Clear();
    RenderSettings::Apply(Json::parse(c.settings), "Level");
    EXPECT_TRUE(log.ContainsSubstring(c.expect)) << c.settings;
    // Checked after each case, including the sky one, so a refused entry must not disturb its
    // neighbours either.
    EXPECT_FLOAT_EQ(RenderSettings::env().bloom.intensity, 0.5f) << c.settings;
    EXPECT_FLOAT_EQ(RenderSettings::env().exposure, 1.1f) << c.settings;
  }
}

TEST_F(SceneDataTest, ShadowAndTilingFieldsLoad) {
  BuildResult r = Load(R"({"objects": [
    {"name": "Sun", "components": [{"type": "Light", "fields": {"shadows": 0, "shadowStrength": 0.6}}]},
    {"name": "Ground", "components": [{"type": "MeshRenderer", "fields": {
       "mesh": {"primitive": "plane", "width": 10, "depth": 10}, "castShadows": false,
       "material": {"shader": "Standard", "textureScales": {"_MainTex": [8, 4]},
                    "textureOffsets": {"_MainTex": [0.5, 0]}}}}]},
    {"name": "Box", "components": [{"type": "MeshRenderer", "fields": {"mesh": {"primitive": "box"}}}]}
  ]})");
  ASSERT_TRUE(r.ok) << r.error;
  Light* sun = Light::Sun();
  ASSERT_NE(sun, nullptr);
  // The value 0 reads as None. It has to be read from the data, because a light left alone has
  // soft shadows.
  EXPECT_EQ(sun->shadows, LightShadows::None);
  EXPECT_FLOAT_EQ(sun->shadowStrength, 0.6f);
  auto* ground = world->FindByName("Ground")->GetComponent<MeshRenderer>();
  EXPECT_FALSE(ground->castShadows);
  // Casting and receiving are separate fields: turning one off in the data leaves the other at its
  // default of true.
  EXPECT_TRUE(ground->receiveShadows);
  // Tiling is kept under the texture property's name and loads even though the material names no
  // texture.
  EXPECT_EQ(ground->sharedMaterial()->GetTextureScale("_MainTex"), (Vec2{8, 4}));
  EXPECT_EQ(ground->sharedMaterial()->GetTextureOffset("_MainTex"), (Vec2{0.5f, 0}));
  // Renderers and lights cast shadows unless the scene says otherwise.
  EXPECT_TRUE(world->FindByName("Box")->GetComponent<MeshRenderer>()->castShadows);
  // A light built directly, outside any scene, shows the type's own default.
  EXPECT_EQ(Light().shadows, LightShadows::Soft);

  BuildResult bad = Load(R"({"objects": [{"name": "Thing", "components": [{"type": "MeshRenderer", "fields": {
       "material": {"textureScales": {"_MainTex": [1]}}}}]}]})");
  EXPECT_FALSE(bad.ok);
  // A texture scale needs two numbers; one is refused, and the error names the texture property it
  // was given for.
  EXPECT_NE(bad.error.find("_MainTex"), std::string::npos) << bad.error;
}

TEST_F(SceneDataTest, SceneFileSettingsReachTheRenderSettings) {
  // An empty object list is a valid scene, so a file may carry settings alone.
  BuildResult r = Load(R"({"objects": [], "settings": {"fog": {"mode": "exponential", "density": 0.05}}})");
  ASSERT_TRUE(r.ok) << r.error;
  // Build only hands the settings back in its result; nothing reaches the static render settings
  // until this call.
  SceneLoader::ApplySettings(r.settings, scene);
  EXPECT_EQ(RenderSettings::fog().mode, FogMode::Exponential);
  EXPECT_FLOAT_EQ(RenderSettings::fog().density, 0.05f);
}

TEST_F(SceneDataTest, ANewlyActiveSceneStartsFromDefaultSettingsAndScenesOnTopLeaveThemAlone) {
  // The fixture's scene is the active one, so its settings are applied; the fog and red ambient
  // are what the next steps try to disturb.
  SceneLoader::ApplySettings(Json::parse(R"({"fog": {"mode": "exponential", "density": 0.05}, "ambient": [1, 0, 0]})"),
                             scene);
  ASSERT_EQ(RenderSettings::fog().mode, FogMode::Exponential);
  // A scene loaded on top (not active) does not touch the active scene's look.
  Scene* extra = world->CreateScene("Extra");
  // If this were applied, fog would be cleared and ambient would turn green; both checks below
  // still see the active scene's values.
  SceneLoader::ApplySettings(Json::parse(R"({"fog": null, "ambient": [0, 1, 0]})"), extra);
  EXPECT_EQ(RenderSettings::fog().mode, FogMode::Exponential);
  EXPECT_EQ(RenderSettings::ambientLight(), (Color{1, 0, 0, 1}));
  // The next active scene without a settings block gets no leftover fog.
  SceneLoader::ApplySettings(nullptr, scene);
  // Compared with a freshly built RenderEnvironment, so the check follows the defaults if they
  // change.
  EXPECT_EQ(RenderSettings::fog().mode, RenderEnvironment{}.fog.mode);
  EXPECT_EQ(RenderSettings::ambientLight(), RenderEnvironment{}.ambient);
}

}  // namespace
}  // namespace hw::test
