#pragma once
// "Watch replay" on a result screen (fail, completed): shown while the run just
// made can be watched again, and the run played from its recording when pressed
// (see replay_watch.h). A run of an older simulation version is not played: the
// notice says so instead.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/replay/replay.h"

namespace hw {

class Text;

class WatchReplayButton : public Component {
 public:
  Ref<GameObject> button;  // hidden while there is no run to watch
  Ref<Text> notice;        // where "from an older version" is said (hidden otherwise)

  void OnEnable() override;
  // The op: the run recorded so far, up to this frame.
  void Watch();
  // Plays `run` (the op's copy, or any kept run), or says why it is not played.
  void WatchRun(replay::Replay run);
};

void RegisterReplayTypes();

}  // namespace hw
