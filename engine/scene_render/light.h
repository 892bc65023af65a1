#pragma once
// A directional light: the scene's sun. It shines along its object's forward
// axis; the first enabled one lights the scene.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene_render/enabled_list.h"

namespace hw {

enum class LightType { Directional = 0 };
// Shadows of the sun: none, or a filtered shadow map (1 and 2 draw the same; the
// filter size comes from the graphics quality level).
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
 public:
  Light() = default;

  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.85f;  // 0 no darkening .. 1 only ambient light in the shadow

  // The way the light travels, in world space.
  Vec3 direction() const;

  // The first enabled light on an active object; nullptr when none.
  static Light* Sun();

  void OnEnable() override;
  void OnDisable() override;

 private:
  EnabledList<Light> listing_;
};

}  // namespace hw
