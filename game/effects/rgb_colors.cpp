/*
 * Turns real time into a full-strength hue and writes it each frame to the material fetched in
 * Start.
 */
#include "game/effects/rgb_colors.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/scene_render/mesh_renderer.h"

namespace hw {

void RgbColors::Start() {
  MeshRenderer* r = GetComponent<MeshRenderer>();
  rend = Ref<MeshRenderer>(r);
  if (!r) return;
  r->material();
  mat = r->materials().front();
  mat->EnableKeyword("_EMISSION");
}

void RgbColors::Update() {
  if (!mat) return;
  // Double precision keeps the fraction fine in long runs: at speed 0.25, 10 seconds give 2.5, so
  // hue 0.5.
  double x = Time::unscaledTimeAsDouble() * static_cast<double>(colorChangeSpeed);
  float h = static_cast<float>(x - std::floor(x));
  mat->SetColor("_EmissionColor", Color::HSVToRGB(h, 1.0f, 1.0f));
}

}  // namespace hw
