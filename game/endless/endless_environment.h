#pragma once
// The endless run's surroundings, which change with its difficulty phases. Each
// look holds a sky, fog and ambient light and the colours of the environment's
// materials; look i belongs to phase i of the difficulty table (phases past the
// last look keep the last one, before the first phase the first look shows).
// When the table moves to another phase the look blends to that phase's over
// blendSeconds of game time. The props along the way change with it, out of
// sight (EndlessScenery asks CurrentLook() when a slot comes round).
//
// The endless scene is the active scene, so its sky and fog are the ones drawn:
// this component writes them in place each frame of a blend (nothing allocated).
// It only reads the difficulty table, and draws no random numbers: runs play the same.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hw {

class DifficultyManager;
class Material;

struct EndlessMaterialColor {
  std::shared_ptr<Material> material;
  Color color = Color::White();
};

struct EndlessLook {
  Color ambient{0.5f, 0.55f, 0.65f, 1};
  Color fogColor{0.78f, 0.87f, 0.97f, 1};
  float fogStart = 40.0f;
  float fogEnd = 170.0f;
  Color skyTop{0.25f, 0.5f, 0.9f, 1};
  Color skyHorizon{0.8f, 0.9f, 1.0f, 1};
  Color skyGround{0.45f, 0.55f, 0.45f, 1};
  std::vector<EndlessMaterialColor> colors;  // the environment's materials in this look
};

class EndlessEnvironment : public Component {
 public:
  std::vector<EndlessLook> looks;
  Ref<DifficultyManager> difficulty;  // found in the scene when not set
  float blendSeconds = 3.0f;

  // The look shown (or being blended to): the current phase's, clamped to the looks.
  int CurrentLook() const { return current_; }
  // The look for a phase index (-1: no phase reached yet) with `count` looks.
  static int LookFor(int phaseIndex, int count);

  void Start() override;
  void Update() override;

 private:
  void Show(float t);  // writes the blend from `from_` to the current look at t (0..1)
  int current_ = 0;
  float progress_ = 1.0f;  // of the blend, 0..1
  EndlessLook from_;       // the values on screen when the blend started
};

}  // namespace hw
