#pragma once
// Scene-wide lighting, fog and sky, set once per frame (or when a level's
// environment changes).
#include <memory>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace hw {

struct DirectionalLight {
  Vec3 direction{0.35f, -0.8f, 0.45f};  // the way the light travels
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  bool enabled = true;
};

enum class FogMode { None, Linear, Exponential, ExponentialSquared };

struct FogSettings {
  FogMode mode = FogMode::None;
  Color color{0.75f, 0.82f, 0.9f, 1.0f};
  float start = 10.0f;   // linear fog
  float end = 120.0f;
  float density = 0.02f;  // exponential fog
};

struct RenderEnvironment {
  DirectionalLight sun;
  Color ambient{0.42f, 0.45f, 0.5f, 1.0f};
  FogSettings fog;
  // Drawn behind everything by cameras that clear to the sky ("Skybox/Gradient"
  // material). Without one those cameras clear to their background colour.
  std::shared_ptr<Material> skybox;
};

}  // namespace hw
