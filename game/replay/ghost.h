#pragma once
// The ghost of a kept run: a faded copy of the craft's look flying the run's
// recorded path, one pose per physics step from the run's first step, drawn
// between the last two poses. It is no craft: no body, no collider, no sound,
// nothing that a ring, a coin or a search for the craft would see.
//
// The look is copied from the player's craft (its dressed skins) at the first
// physics step, once the craft is dressed; the path is held from SetPath on.
// Past the path's end the ghost is hidden.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/replay/replay.h"

namespace hw {

class PlayerController;

class Ghost : public Component {
 public:
  float alpha = 0.35f;  // how much of the craft's colour shows

  void SetPath(std::vector<replay::Pose> path) { path_ = std::move(path); }
  const std::vector<replay::Pose>& Path() const { return path_; }
  // Physics steps flown so far.
  std::size_t Step() const { return step_; }

  void FixedUpdate() override;
  void Update() override;

  // Makes the ghost of `path` in the active scene, dressed like `craft`.
  static Ghost* Create(std::vector<replay::Pose> path);

 private:
  void Dress();

  std::vector<replay::Pose> path_;
  std::size_t step_ = 0;
  bool dressed_ = false;
  Ref<GameObject> look_;
};

}  // namespace hw
