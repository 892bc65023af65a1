/*
 * Turns a scene's settings block into the one render environment that the whole program shares.
 * The scene loader calls the installed handler, which resets that environment and then applies the
 * block entry by entry. Each reader throws on bad data before its result is stored, and Apply
 * catches this per entry, so a failing entry leaves its part of the environment as it was. Calling
 * Apply without a reset layers the block over the current values.
 */
#include "engine/scene_render/render_settings.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/shader.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene_render/render_codecs.h"

namespace hw {
namespace {

Color ReadColor(const Json& j) { return ReadColorValue(j); }
float ReadNumber(const Json& j) { return ReadFloatValue(j); }

FogMode ReadFogMode(const Json& j) {
  if (j.is_number_integer()) {
    // Numbers 0 to 3 are cast straight to the enum, so scene files that use them depend on the
    // order of its enumerators. Any other number falls through to the error below.
    int v = j.get<int>();
    if (v >= 0 && v <= 3) return static_cast<FogMode>(v);
  } else if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s == "none") return FogMode::None;
    if (s == "linear") return FogMode::Linear;
    if (s == "exponential") return FogMode::Exponential;
    if (s == "exponentialSquared") return FogMode::ExponentialSquared;
  }
  throw FieldError("fog \"mode\" is none, linear, exponential or exponentialSquared, got " + BriefJson(j));
}

void ApplyFog(const Json& j, FogSettings& fog) {
  // Null switches fog off but keeps colour, distances and density for a later block that turns it
  // on again.
  if (j.is_null()) {
    fog.mode = FogMode::None;
    return;
  }
  if (!j.is_object()) throw FieldError("expected {\"mode\": ..., \"color\": ...}");
  // Entries are read into a copy, stored only after the checks at the end, so an error halfway
  // cannot leave fog half changed.
  FogSettings f = fog;
  if (f.mode == FogMode::None) f.mode = FogMode::Linear;  // a fog block switches fog on
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "mode") f.mode = ReadFogMode(it.value());
    else if (k == "color") f.color = ReadColor(it.value());
    else if (k == "start") f.start = ReadNumber(it.value());
    else if (k == "end") f.end = ReadNumber(it.value());
    else if (k == "density") f.density = ReadNumber(it.value());
    else if (k != "comment") throw FieldError("unknown fog entry \"" + k + "\"");
  }
  // Checked after the loop because start and end may come in either order, or one may be kept from
  // before: with start 20 in force, a block giving only "end": 15 is refused. The negated
  // comparison also refuses NaN and equal distances.
  if (f.mode == FogMode::Linear && !(f.end > f.start)) throw FieldError("linear fog needs end beyond start");
  if (!(f.density >= 0.0f)) throw FieldError("fog density must not be negative");
  fog = f;
}

float NonNegative(const Json& j, const char* what) {
  float v = ReadNumber(j);
  // Written as a negated test so that NaN, which fails every comparison, is refused along with
  // negative numbers.
  if (!(v >= 0.0f)) throw FieldError(std::string(what) + " must not be negative");
  return v;
}

void ApplyBloom(const Json& j, BloomSettings& bloom) {
  if (j.is_null()) {
    // Zero intensity is how bloom is turned off here; threshold and softKnee stay as they were.
    bloom.intensity = 0.0f;
    return;
  }
  if (!j.is_object()) throw FieldError("expected {\"intensity\": ..., \"threshold\": ...} or null");
  // Works on a copy for the same reason as fog: a bad entry discards the whole block.
  BloomSettings b = bloom;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "intensity") b.intensity = NonNegative(it.value(), "bloom intensity");
    else if (k == "threshold") b.threshold = NonNegative(it.value(), "bloom threshold");
    else if (k == "softKnee") b.softKnee = NonNegative(it.value(), "bloom softKnee");
    else if (k != "comment") throw FieldError("unknown bloom entry \"" + k + "\"");
  }
  bloom = b;
}

std::shared_ptr<Material> ReadSky(const Json& j) {
  if (j.is_null()) return nullptr;
  if (!j.is_object()) throw FieldError("expected {\"top\": ..., \"horizon\": ..., \"ground\": ...} or a material");
  // A "shader" key marks a full material description, so the short names below, such as "top", are
  // not looked at in that case.
  if (j.contains("shader")) return MaterialFromJson(j);
  // The short form builds a new material each time, so entries left out take the material's own
  // values rather than those of the previous sky.
  auto m = std::make_shared<Material>(Shader::Find("Skybox/Gradient"));
  m->name = "Sky";
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "top") m->SetColor("_SkyColor", ReadColor(it.value()));
    else if (k == "horizon") m->SetColor("_HorizonColor", ReadColor(it.value()));
    else if (k == "ground") m->SetColor("_GroundColor", ReadColor(it.value()));
    else if (k == "exponent") m->SetFloat("_Exponent", ReadNumber(it.value()));
    else if (k == "sunSize") m->SetFloat("_SunSize", NonNegative(it.value(), "sunSize"));
    else if (k == "clouds") m->SetFloat("_CloudCover", Clamp01(ReadNumber(it.value())));
    else if (k == "cloudColor") m->SetColor("_CloudColor", ReadColor(it.value()));
    else if (k == "cloudScale") m->SetFloat("_CloudScale", NonNegative(it.value(), "cloudScale"));
    else if (k == "fogBlend") m->SetFloat("_FogBlend", Clamp01(ReadNumber(it.value())));
    else if (k != "comment") throw FieldError("unknown sky entry \"" + k + "\"");
  }
  return m;
}

}  // namespace

RenderEnvironment& RenderSettings::env() {
  // Built on the first call, so other code can use the settings without depending on static
  // initialisation order.
  static RenderEnvironment e;
  return e;
}

void RenderSettings::Reset() { env() = RenderEnvironment{}; }

void RenderSettings::Apply(const Json& settings, const std::string& sceneLabel) {
  // A missing block arrives as null and is passed over silently; any other non-object is logged.
  if (!settings.is_object()) {
    if (!settings.is_null()) Log::Error("Scene " + sceneLabel + ": \"settings\" must be an object");
    return;
  }
  RenderEnvironment& e = env();
  // Looks up one key and runs its reader, turning both kinds of exception into a log line so the
  // next key still gets its turn. Only keys asked for below are read; others pass without a
  // message.
  auto guarded = [&](const char* key, auto&& fn) {
    auto it = settings.find(key);
    if (it == settings.end()) return;
    try {
      fn(*it);
    } catch (const FieldError& err) {
      Log::Error("Scene " + sceneLabel + ": settings \"" + key + "\": " + err.what() + " (ignored)");
    } catch (const Json::exception&) {
      Log::Error("Scene " + sceneLabel + ": settings \"" + key + "\": a value of the wrong type (ignored)");
    }
  };
  guarded("ambient", [&](const Json& j) { e.ambient = ReadColor(j); });
  guarded("fog", [&](const Json& j) { ApplyFog(j, e.fog); });
  // The sky is assigned only once ReadSky returns, so a failed read keeps the current one.
  guarded("sky", [&](const Json& j) { e.skybox = ReadSky(j); });
  guarded("bloom", [&](const Json& j) { ApplyBloom(j, e.bloom); });
  guarded("exposure", [&](const Json& j) {
    float v = ReadNumber(j);
    // Zero is refused here, unlike bloom intensity, where it is a valid value.
    if (!(v > 0.0f)) throw FieldError("exposure must be above 0");
    e.exposure = v;
  });
}

void RenderSettings::InstallSceneHandler() {
  SceneLoader::SetSettingsHandler([](const Json& settings, Scene* scene) {
    // Sky, fog and ambient belong to the active scene: a newly active scene starts
    // from the defaults (not the previous scene's fog); scenes loaded on top of it
    // leave them alone.
    World* w = World::Current();
    // Returns before the reset, so a scene loaded on top changes nothing. With no scene or no
    // current world the settings are applied.
    if (scene && w && scene != w->ActiveScene()) return;
    // Must come before Apply, which only overwrites the keys present. A scene with null settings
    // therefore ends up with plain defaults.
    Reset();
    Apply(settings, scene ? scene->name() : std::string("(none)"));
  });
}

}  // namespace hw
