#pragma once
// The first flight's lesson, drawn by the craft: "hold to climb" until the input
// is held, "let go to dive" while it is, with a pressing hand, key or button for
// the device in use (a DeviceHint on the icons). It is shown in the level scene
// while no level has been finished, and goes once the player has held and let go
// and passed the first ring.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace hw {

class PlayerController;

class FirstFlightHint : public Component {
 public:
  Ref<PlayerController> craft;
  Ref<GameObject> hintRoot;      // everything of the hint
  Ref<GameObject> holdLabel;     // "HOLD TO CLIMB"
  Ref<GameObject> releaseLabel;  // "LET GO TO DIVE"
  Ref<Transform> pressIcon;      // pulses like a finger pressing

  // What the player has done so far in this run.
  struct Lesson {
    bool held = false;      // held the input while flying
    bool released = false;  // let go after holding
    bool ring = false;      // passed a ring
    bool Learned() const { return held && released && ring; }
  };
  // Folds one frame into the lesson: flying, holding now, rings passed so far.
  static Lesson Step(Lesson lesson, bool flying, bool holding, bool ringPassed);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool Showing() const { return showing_; }
  const Lesson& Progress() const { return lesson_; }

 private:
  void Hide();

  Lesson lesson_;
  bool showing_ = false;
  bool wasDead_ = false;
  Tween pulse_;
};

}  // namespace hw
