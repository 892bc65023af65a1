#pragma once
// The scene-wide look: ambient light, fog and the sky. A scene file sets them in
// its "settings" block:
//
//   "settings": { "ambient": [0.45, 0.5, 0.6],
//                 "fog": { "mode": "linear", "color": [0.8, 0.87, 0.95], "start": 20, "end": 90,
//                          "density": 0.02 },
//                 "sky": { "top": [0.3, 0.55, 0.9], "horizon": [0.85, 0.92, 1], "ground": [0.5, 0.55, 0.6],
//                          "exponent": 1.5, "sunSize": 0.035, "clouds": 0.45, "cloudColor": [1, 1, 1],
//                          "cloudScale": 2.5, "fogBlend": 1 },
//                 "bloom": { "intensity": 0.8, "threshold": 1.1, "softKnee": 0.1 },
//                 "exposure": 1 }
//
// The sky's sun disc follows the scene's light ("sunSize" is its angular radius in
// radians, 0 for none); "clouds" is the cover from 0 (clear) to 1; "fogBlend" is how
// far up the horizon melts into the fog colour (0 not at all). Emissive materials
// always glow; anything brighter than the bloom threshold glows too; "bloom": null
// switches the glow off.
//
// "sky" may instead be a whole material description ({"shader": "Skybox/Gradient", ...}),
// or null for none. Keys a block leaves out keep their values.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/render_environment.h"

namespace hw {

class Scene;

class RenderSettings {
 public:
  static Color& ambientLight() { return env().ambient; }
  static FogSettings& fog() { return env().fog; }
  static std::shared_ptr<Material>& skybox() { return env().skybox; }
  // The environment without a sun (the render pass adds the scene's light).
  static RenderEnvironment& env();
  // Back to the defaults (no fog, no sky).
  static void Reset();

  // Applies a scene's "settings" block. A bad entry is logged with the scene's
  // name and skipped; the entries before and after it still apply.
  static void Apply(const nlohmann::json& settings, const std::string& sceneLabel);
  // Installs Apply as the scene loader's settings handler.
  static void InstallSceneHandler();
};

}  // namespace hw
