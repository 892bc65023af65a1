#pragma once
// What the craft tells the run it flies in and asks of it, declared at the craft's
// own layer so that the craft names nothing above it. The game manager (game/run)
// implements CraftRun, the two-player rules (game/modes MultiplayerController)
// CraftRace. The craft finds them as before (by type in its scene) and calls them
// at the same moments.
#include <cstdint>

#include "engine/core/component.h"

namespace hw {

class CraftRun : public Component {
 public:
  // The craft has died (after its coins are banked, before it hides).
  virtual void OnPlayerDeath() = 0;
  // The two-player race's shared rules: a ring passed or missed (by the ring's own
  // object), the shared streak before and after a ring, the coin multiplier of the
  // shared combo.
  virtual void OnTwoPlayerRingHit(std::int32_t ringId, std::int32_t playerId) = 0;
  virtual void OnTwoPlayerRingOut(std::int32_t ringId, std::int32_t playerId) = 0;
  virtual int ApplyTwoPlayerCoinMultiplier(int baseAmount) const = 0;
  virtual std::int32_t GetSharedRingStreak() const = 0;
  virtual bool IsTwoPlayerComboActive() const = 0;
  virtual void ForceStopTwoPlayerCombo() = 0;
};

// The race's board: scores shown, a craft at the finish, a shared coin.
class CraftRace : public Component {
 public:
  virtual void UpdateUI() = 0;
  virtual void PlayerReachedFinish(int playerID) = 0;
  virtual void AddSharedCoin() = 0;
};

// The run's process-wide single instances the craft tells something: the music
// manager (game/audio SoundManager) steps the music back when a run starts; the
// endless manager (game/endless EndlessManager) takes a new best score. Each
// class answers with its own Instance() (nullptr when there is none), set here
// when its code is part of the program.
class RunMusic {
 public:
  virtual void ApplyTemporaryMusicLimit() = 0;
  static inline RunMusic* (*Instance)() = nullptr;

 protected:
  ~RunMusic() = default;
};

class BestScoreKeeper {
 public:
  virtual void UpdateBestScore() = 0;
  static inline BestScoreKeeper* (*Instance)() = nullptr;

 protected:
  ~BestScoreKeeper() = default;
};

// The run's scene change (game/run scene_change) the craft's restart goes through,
// set there when that code is part of the program: the scene's one leaving action
// (shared with the run managers' restarts and menu; true when the caller took it)
// and the same scene again as a restart. Without it the craft does not restart.
struct RunRestart {
  static inline bool (*TryBeginLeaving)(const Component& caller) = nullptr;
  static inline void (*RestartActiveScene)() = nullptr;
};

}  // namespace hw
