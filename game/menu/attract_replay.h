#pragma once
// The menu's background: a recorded flight replayed on plain objects. The
// recording (content/replays/NAME.json) holds the craft's pose at a fixed
// interval; the replay moves `craft` along it on unscaled time, loops it, and
// keeps `follow` (the background camera) at `cameraOffset` from the craft. The
// objects are scenery: no physics body, no craft controller, nothing that
// credits coins or touches the time scale.
//
// Recording file: {"interval": 0.05, "samples": [[x, y, z, pitchDegrees], ...]}
// (the craft flies along +X and turns about Z only). A file that is missing or
// broken leaves the craft where the scene put it, with one error line.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace hw {

struct ReplaySample {
  Vec3 position;
  float pitch = 0;  // degrees about Z
};

struct FlightRecording {
  float interval = 0.05f;
  std::vector<ReplaySample> samples;
  float Duration() const { return samples.size() > 1 ? interval * static_cast<float>(samples.size() - 1) : 0.0f; }
  // The pose at time t (clamped to the recording), linearly between samples.
  ReplaySample At(float t) const;
  // Parses a recording; false with a reason for anything malformed.
  static bool Parse(const std::string& text, FlightRecording& out, std::string& error);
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
