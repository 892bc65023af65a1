#pragma once
// The sky, fog and ambient light of an environment scene. A scene loaded on top
// of another does not change the look (that belongs to the active scene), so
// the environment carries this component: it applies its look while enabled and
// gives back the look it found when it goes (the environment is unloaded).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_environment.h"

namespace hw {

class EnvironmentLook : public Component {
 public:
  Color ambient{0.5f, 0.55f, 0.65f, 1};
  Color fogColor{0.78f, 0.87f, 0.97f, 1};
  float fogStart = 25.0f;
  float fogEnd = 110.0f;
  Color skyTop{0.25f, 0.5f, 0.9f, 1};
  Color skyHorizon{0.8f, 0.9f, 1.0f, 1};
  Color skyGround{0.45f, 0.55f, 0.45f, 1};
  float skyExponent = 1.3f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderEnvironment saved_;
  bool applied_ = false;
};

}  // namespace hw
