#pragma once
// Makes an object's emission blink: flashColor for flashDuration, the object's
// own emission for flashInterval, again and again until StopFlash. It starts
// blinking as soon as it starts. Waits are in game time, so it holds while the
// run is frozen.
//
// Flash safety: one flash per (flashDuration + flashInterval) seconds; the
// defaults give 1.4 flashes a second, under the three-per-second limit for
// flashing content. Keep flashDuration + flashInterval at 0.34 s or more on
// anything that can cover a large part of the screen.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/player/craft_effects.h"

namespace hw {

class Material;
class MeshRenderer;

class FlashEffect : public CraftFlash {
 public:
  Color flashColor{1, 1, 1, 1};
  float flashDuration = 0.2f;
  float flashInterval = 0.5f;
  std::shared_ptr<Material> material;  // the renderer's own copy, taken at start
  Color originalColor{0, 0, 0, 0};
  bool isFlashing = false;
  RoutineHandle flashRoutineHandle;

  void Start() override;
  void Update() override {}
  void OnEnable() override;
  // Makes the renderer's own material copy ahead, so a first start in play builds nothing.
  void OnPrewarm() override;
  // A kept copy used again: its own emission back, blinking again once shown.
  void OnReuse() override;

  void StartFlash() override;
  void StopFlash();

 private:
  Routine FlashRoutine();
  // The renderer's own copy of its material, its emission switched on; its own colour kept.
  void TakeRendererMaterial(MeshRenderer* r);
  bool restartWhenShown_ = false;
};

}  // namespace hw
