/*
 * Shifts its object each frame by speed times frame time on X and Y alike: at speed 5, a 0.02 s
 * frame gives 0.1 on each.
 */
#include "game/player/player_shop_move.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace hw {

void PlayerShopMove::Update() {
  float step = speed * Time::deltaTime();
  transform()->Translate({step, step, 0.0f});
}

}  // namespace hw
