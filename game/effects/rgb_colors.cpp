#include "game/effects/rgb_colors.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/core/assist_settings.h"

namespace hw {
namespace {
// Hue cycles per second at most under reduced flashing.
constexpr float kCalmHueCycles = 0.1f;
}  // namespace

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
  // Reduce flashing: the hue drifts at most once round in ten seconds.
  float speed = colorChangeSpeed;
  if (assist::Current().reduceFlashing) speed = std::clamp(speed, -kCalmHueCycles, kCalmHueCycles);
  double x = Time::unscaledTimeAsDouble() * static_cast<double>(speed);
  float h = static_cast<float>(x - std::floor(x));
  mat->SetColor("_EmissionColor", Color::HSVToRGB(h, 1.0f, 1.0f));
}

}  // namespace hw
