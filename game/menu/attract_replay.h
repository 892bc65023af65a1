#pragma once
// The menu's background: a recorded flight replayed on plain objects. The
// recording is a replay file (content/replays/NAME.hwr, see
// engine/replay/replay.h) of a run of the test course; its craft's pose at
// every physics step is the path. The replay moves `craft` along it on unscaled
// time, loops it, and keeps `follow` (the background camera) at `cameraOffset`
// from the craft. Nothing of the run is simulated: the objects are scenery, no
// physics body, no craft controller, nothing that credits coins or touches the
// time scale. A file that is missing, damaged or holds no path leaves the craft
// where the scene put it, with one error line.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/replay/replay.h"

namespace hw {

struct ReplaySample {
  Vec3 position;
  Quat rotation = Quat::Identity();
};

struct FlightRecording {
  float interval = 0.02f;  // the run's physics step
  std::vector<ReplaySample> samples;
  float Duration() const { return samples.size() > 1 ? interval * static_cast<float>(samples.size() - 1) : 0.0f; }
  // The pose at time t (clamped to the recording), between samples.
  ReplaySample At(float t) const;
  // The path of a recorded run's first craft; false with a reason when it has none.
  static bool FromReplay(const replay::Replay& run, FlightRecording& out, std::string& error);
};

class AttractReplay : public Component {
 public:
  std::string recording = "attract_level1";
  Ref<GameObject> craft;
  Ref<GameObject> follow;
  Vec3 cameraOffset{4, 1, -10};
  float speed = 1.0f;
  bool loop = true;
  float playTime = 0;  // seconds into the recording

  void Awake() override;
  void Update() override;
  const FlightRecording& Recording() const { return data_; }
  bool loaded() const { return !data_.samples.empty(); }

 private:
  void Apply();
  FlightRecording data_;
};

}  // namespace hw
