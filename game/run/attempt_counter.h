#pragma once
// The attempt counter of a play scene: "ATTEMPT 7" at the start of each run and
// on the fail screen. A run counts once, when its craft first flies (a revival
// is the same attempt); the count is stored per level of the level scene, per
// level of the two-player scene and once for the endless scene (keys in
// game/core/pref_keys.h). The run label shows while the craft waits and for
// `showSeconds` of real time after it starts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace hw {

class PlayerController;
class Text;

class AttemptCounter : public Component {
 public:
  Ref<Text> runText;   // shown at the start of the run
  Ref<Text> failText;  // on the fail screen
  float showSeconds = 2.0f;

  void Start() override;
  void Update() override;

  // The attempt being played: the stored count + 1 until the craft flies, then the stored count.
  std::int32_t Attempt() const { return attempt_; }
  // The key of the active scene (and stored level).
  static std::string KeyForActiveScene();

 private:
  void ShowLabels();

  std::vector<Ref<PlayerController>> craft_;  // the scene's craft, found at start
  std::string key_;
  std::int32_t attempt_ = 1;
  bool counted_ = false;
  float hideAtUnscaled_ = -1.0f;
};

}  // namespace hw
