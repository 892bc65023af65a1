#pragma once
// Watching the run just made again, from its fail or completed screen.
//
// The run plays from its recording (an in-memory copy): its scene is built
// again with the clock, the random streams and the stored values it started
// with, and its recorded input and frame times drive it, with the game's own
// cameras, at 1x, at 2x, or skipped to its end. The last recorded frame is the
// one in which "watch replay" was pressed, so when the recording runs out the
// world stands where the player left it: the same screen, which takes the
// player's input again. Nothing of it is stored: the store the game uses while
// it plays is an in-memory one (the player's store is put aside and back
// untouched), the advertisement package is put aside likewise (a card watched
// during the run completes at once), nothing is recorded and no ghost flies.
//
// Lifetime rules:
// - One watch per process, made on first use and never destroyed (a recording
//   copy and an input state); Stop() ends one in progress (the start-up calls it
//   before the world goes).
// - While it plays it is the world's frame source and the input the game reads
//   is the recording's (Input::SetGameState); the player's own input (keys,
//   controller, clicks on its bar) speaks only to the watch.
// - It holds no object across scene loads but its bar, by handle.
#include <cstddef>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/replay/recording.h"
#include "engine/replay/replay.h"

namespace hw {
class GameObject;
class PrefStore;
namespace ads {
class AdPackage;
}
}  // namespace hw

namespace hw::replays {

enum class WatchStart {
  Playing,       // it plays from the next frame
  OlderVersion,  // recorded by another simulation version: it would drift, so it is not played
  Unavailable,   // no frames, a scene this build lacks, or a watch already plays
};

enum class WatchSpeed { Normal, Double, Skip };

class ReplayWatch : public FrameSource {
 public:
  // Plays `run` from the next frame on (see above). The run's last frame must
  // be the frame that asked for it.
  static WatchStart Start(replay::Replay run);
  static bool Watching();
  // Ends a watch in progress at once and puts the player's store, input and
  // advertisements back (the world is left as the replay had it).
  static void Stop();
  static ReplayWatch* Get();

  void SetSpeed(WatchSpeed speed) { speed_ = speed; }
  WatchSpeed Speed() const { return speed_; }
  // Frames of the recording played so far, and in all.
  std::size_t Played() const { return next_; }
  std::size_t Total() const { return run_.frameTimes.size(); }

  int Frames(float given, float* times, int room) override;

  // Recorded frames a skip runs per frame of the player's.
  static constexpr int kSkipFramesPerFrame = 240;

 private:
  enum class Phase { Idle, Starting, Playing };
  ReplayWatch();
  void Begin();
  void Finish();
  void ShowBar();
  void ReadControls();
  void UpdateBar();

  Phase phase_ = Phase::Idle;
  replay::Replay run_;
  replay::Playback playback_;
  InputState input_;
  std::unique_ptr<PrefStore> playerStore_;
  std::unique_ptr<ads::AdPackage> playerAds_;
  bool storeSwapped_ = false, adsSwapped_ = false;
  std::size_t next_ = 0;
  double owed_ = 0.0;  // real time not yet played (1x and 2x follow the clock)
  WatchSpeed speed_ = WatchSpeed::Normal;
  int controlHook_ = -1;
  Ref<GameObject> bar_;
};

}  // namespace hw::replays
