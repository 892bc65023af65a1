#pragma once
// Cycles its object's emission through the hues all the time, on real time.
//
// Flash safety: colorChangeSpeed is hue cycles per second. The default of 100 is
// a strobe; scenes set it to a fraction of a cycle per second (the level
// templates use 0.1-0.25), and anything above about 1 should stay on small objects.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hw {

class Material;
class MeshRenderer;

class RgbColors : public Component {
 public:
  Ref<MeshRenderer> rend;
  std::shared_ptr<Material> mat;
  float colorChangeSpeed = 100.0f;

  void Start() override;
  void Update() override;
};

}  // namespace hw
