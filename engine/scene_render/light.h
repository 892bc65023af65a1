#pragma once
// A directional light: the scene's sun. It shines along its object's forward
// axis; the first enabled one lights the scene.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene_render/enabled_list.h"

namespace hw {

enum class LightType { Directional = 0 };

class Light : public Component {
 public:
  Light() = default;

  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;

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
