/*
 * Applies one turn per set flag, X to Z, forward before reverse; speed 90 over a 0.02-second frame
 * turns 1.8 degrees.
 */
#include "game/ui/rotator.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace hw {

void Rotator::Update() {
  const float step = speed * Time::deltaTime();
  Transform* t = transform();
  if (ForwardX) t->Rotate({step, 0, 0});
  if (ForwardY) t->Rotate({0, step, 0});
  if (ForwardZ) t->Rotate({0, 0, step});
  if (ReverseX) t->Rotate({-step, 0, 0});
  if (ReverseY) t->Rotate({0, -step, 0});
  if (ReverseZ) t->Rotate({0, 0, -step});
}

}  // namespace hw
