#pragma once
// The finish line's glow: the first craft through it brightens the line's own
// emission colour to targetIntensity over duration seconds of real time.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hw {

class Material;
class MeshRenderer;

class FinishLineScript : public Component {
 public:
  float targetIntensity = 2.2f;
  float duration = 1.0f;
  Ref<MeshRenderer> rend;       // found on first use
  std::shared_ptr<Material> matInstance;  // the renderer's own copy, taken on first use
  Color baseEmissionColor{1, 1, 1, 1};
  bool triggered = false;

  // The renderer's copy is prepared here and filled at the first craft (no
  // allocation then); until then the line shares its material.
  void Awake() override;
  void OnTriggerEnter(Collider* other) override;
  // The glow, by the entering object (what OnTriggerEnter runs).
  void HandleEntered(GameObject* other);
};

}  // namespace hw
