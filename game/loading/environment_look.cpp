/*
 * Swaps the global render settings for this component's look while it is enabled, and puts the
 * saved ones back afterwards. The sun is carried across both switches.
 */
#include "game/loading/environment_look.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/scene_render/render_settings.h"

namespace hw {
namespace {

nlohmann::json Rgb(Color c) { return {c.r, c.g, c.b}; }

}  // namespace

void EnvironmentLook::OnEnable() {
  // Must come before Apply, which overwrites these settings.
  saved_ = RenderSettings::env();
  applied_ = true;
  nlohmann::json settings = {
      {"ambient", Rgb(ambient)},
      {"fog", {{"mode", "linear"}, {"color", Rgb(fogColor)}, {"start", fogStart}, {"end", fogEnd}}},
      {"sky", {{"top", Rgb(skyTop)}, {"horizon", Rgb(skyHorizon)}, {"ground", Rgb(skyGround)}, {"exponent", skyExponent}}}};
  // Keep the sun the level scene set up; only the look changes.
  DirectionalLight sun = RenderSettings::env().sun;
  RenderSettings::Apply(settings, gameObject()->name());
  RenderSettings::env().sun = sun;
}

void EnvironmentLook::OnDisable() {
  if (!applied_) return;
  // Read before the restore: saved_ holds the sun from enable time, and later changes to it would
  // be lost.
  DirectionalLight sun = RenderSettings::env().sun;
  RenderSettings::env() = saved_;
  RenderSettings::env().sun = sun;
  applied_ = false;
}

}  // namespace hw
