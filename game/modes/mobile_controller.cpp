/*
 * Turns touches, or the mouse when nothing touches, into press and release calls on the two craft.
 * Update collects through HalfAt which halves are wanted this frame, then SetHeld compares that
 * with held_ and calls the craft on a change.
 */
#include "game/modes/mobile_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "game/player/player_controller.h"

namespace hw {
namespace {

// Climbs the parents, since the raycast may hit a child of the half.
bool IsOrUnder(const GameObject* hit, const GameObject* half) {
  if (!hit || !half) return false;
  for (const Transform* t = hit->transform(); t; t = t->parent())
    if (t->gameObject() == half) return true;
  return false;
}

}  // namespace

void MobileController::Start() {
  for (PlayerController* pc : FindObjectsOfType<PlayerController>()) {
    if (pc->playerID == 1 && !player1) player1 = pc;
    else if (pc->playerID != 1 && !player2) player2 = pc;
  }
}

int MobileController::HalfAt(Vec2 windowPixel) const {
  EventSystem* events = EventSystem::current();
  if (!events) return -1;
  const UiSystem* ui = UiSystem::Find();
  const float h = ui ? static_cast<float>(ui->ScreenHeight()) : 720.0f;
  // The raycast takes y upwards while window pixels run down: with a height of 720, y 100 becomes
  // 620.
  GameObject* hit = events->RaycastTop({windowPixel.x, h - windowPixel.y});
  if (IsOrUnder(hit, player1Half.Get())) return 0;
  if (IsOrUnder(hit, player2Half.Get())) return 1;
  return -1;
}

void MobileController::Update() {
  // Both flags are gathered before SetHeld runs, so a half stays held while one of several fingers
  // remains on it.
  bool want[2] = {false, false};
  const int touches = Input::TouchCount();
  if (touches > 0) {
    for (int i = 0; i < touches; ++i)
      if (int half = HalfAt(Input::TouchPosition(i)); half >= 0) want[half] = true;
  } else if (Input::GetMouseButton(0)) {
    if (int half = HalfAt(Input::MousePosition()); half >= 0) want[half] = true;
  }
  SetHeld(0, want[0]);
  SetHeld(1, want[1]);
}

// Update does not run while disabled, so a held craft would otherwise miss its release.
void MobileController::OnDisable() {
  SetHeld(0, false);
  SetHeld(1, false);
}

void MobileController::SetHeld(int player, bool held) {
  if (held_[player] == held) return;
  held_[player] = held;
  PlayerController* craft = (player == 0 ? player1 : player2).Get();
  if (!craft) return;
  if (held) craft->OnTouchDown();
  else craft->OnTouchUp();
}

}  // namespace hw
