#pragma once
// What the craft calls on the sound effects and the world's effects, declared at
// the craft's own layer so that the craft names nothing above it: the ring sound
// effects (game/audio RingSfxController), the crackable ring a ring volume belongs
// to (game/effects CrackPartsRings) and the flash on the craft's own object
// (game/effects FlashEffect) implement these. The craft finds them as before (on
// its object, the ring's parents, the scene), by the interface's type, and calls
// them at the same moments.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hw {

class GameObject;

// The craft's sounds: a ring step, coins, a miss, the combo, start, finish, checkpoint.
class CraftSounds : public Component {
 public:
  virtual void PlayRing(int streak, bool comboActive) = 0;
  virtual void PlayCoin(bool isFiveX) = 0;
  virtual void PlayCoin10x() = 0;
  virtual void PlayExplode() = 0;
  virtual void PlayImpact() = 0;
  virtual void PlayRingOut() = 0;
  virtual void PlayRingOutFail() = 0;
  virtual void PlayObjectToDisableMove() = 0;
  virtual void PlayComboActiveSound() = 0;
  virtual void PlayStartPlayer() = 0;
  virtual void PlayLevelComplete() = 0;
  virtual void PlayCheckpointSound() = 0;
};

// A ring that pops, flashes red on a graze and breaks into parts.
class CrackableRing : public Component {
 public:
  // The hoop the player sees (what a pass pops), or nullptr.
  virtual GameObject* IntactRing() const = 0;
  virtual void SuppressRingScaleFor(float seconds) = 0;
  virtual bool IsRingScaleSuppressed() const = 0;
  virtual void MarkForceBreakWindow(float seconds) = 0;
  virtual bool IsForceBreakActive() const = 0;
  virtual void DisableHideCollidersFor(float seconds) = 0;
  virtual void DisablePreventRetriggerColliders(float seconds) = 0;
  virtual void ForceScheduleActivateAndExplode(float delaySeconds, Vec3 origin) = 0;
  virtual void FlashRingRedImmediate() = 0;
};

// The animation played on the craft at set-up and again after a revival
// (game/effects TweenAnimation).
class CraftAnimation : public Component {
 public:
  virtual void DOPlay() = 0;
  virtual void DORestart() = 0;
};

// The emission flash of the craft's own object (a coin's pickup).
class CraftFlash : public Component {
 public:
  virtual void StartFlash() = 0;
};

}  // namespace hw
