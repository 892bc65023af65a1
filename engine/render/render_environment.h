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
  // Casts a shadow map (when the quality settings have shadows on); the strength
  // is how much of the sunlight a shadow takes away (0..1).
  bool shadows = false;
  float shadowStrength = 0.85f;
};

// The glow of bright and emissive surfaces, added before the tone map.
struct BloomSettings {
  float intensity = 0.8f;  // 0: no glow whatever the quality settings say
  float threshold = 1.1f;  // brightness above which any surface glows (emissive ones always do)
  float softKnee = 0.1f;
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
  BloomSettings bloom;
  float exposure = 1.0f;  // scales the HDR scene before the tone map
  // Drawn behind everything by cameras that clear to the sky ("Skybox/Gradient"
  // material). Without one those cameras clear to their background colour.
  std::shared_ptr<Material> skybox;
};

}  // namespace hw
