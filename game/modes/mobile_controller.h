#pragma once
// The two-player scene's on-screen hold buttons: each half of the screen is one
// player's button. Every finger is looked up on its own, so both players can
// hold at once; the mouse presses a half the same way. A finger or the mouse over
// any other on-screen element (the pause button, a result screen) holds nothing.
// A half going down calls its craft's OnTouchDown, going up OnTouchUp.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hw {

class PlayerController;

class MobileController : public Component {
 public:
  Ref<GameObject> player1Half;  // raycast targets covering each player's half
  Ref<GameObject> player2Half;
  Ref<PlayerController> player1;  // found by player id at start when empty
  Ref<PlayerController> player2;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  bool Player1Held() const { return held_[0]; }
  bool Player2Held() const { return held_[1]; }

 private:
  // 0 for player 1's half, 1 for player 2's, -1 for anything else, at window pixels (y down).
  int HalfAt(Vec2 windowPixel) const;
  void SetHeld(int player, bool held);
  bool held_[2] = {false, false};
};

}  // namespace hw
