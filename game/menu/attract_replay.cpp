/*
 * Loads a recorded run once and plays it back by moving scene objects each frame. Awake has
 * FromReplay copy the run's first track into data_ and places the objects for the starting
 * playTime. After that Update advances playTime, and Apply asks At for the blended pose and writes
 * it out. An empty data_ marks a failed load, and Update and Apply then do nothing.
 */
#include "game/menu/attract_replay.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"

namespace hw {

ReplaySample FlightRecording::At(float t) const {
  if (samples.empty()) return {};
  if (samples.size() == 1 || t <= 0 || interval <= 0) return samples.front();
  // With interval 0.02 and t = 0.05, f is 2.5, so the pose lies halfway between samples 2 and 3.
  float f = t / interval;
  size_t i = static_cast<size_t>(f);
  // The last sample has no successor to blend with, so it is held from there on.
  if (i >= samples.size() - 1) return samples.back();
  float k = f - static_cast<float>(i);
  const ReplaySample& a = samples[i];
  const ReplaySample& b = samples[i + 1];
  return {a.position + (b.position - a.position) * k, Quat::Slerp(a.rotation, b.rotation, k)};
}

bool FlightRecording::FromReplay(const replay::Replay& run, FlightRecording& out, std::string& error) {
  if (run.tracks.empty() || run.tracks[0].size() < 2) {
    error = "the run holds no flight";
    return false;
  }
  FlightRecording r;
  r.interval = run.clock.fixedDeltaTime;
  r.samples.reserve(run.tracks[0].size());
  for (const replay::Pose& p : run.tracks[0]) r.samples.push_back({p.Position(), p.Rotation()});
  out = std::move(r);
  return true;
}

void AttractReplay::Awake() {
  std::string name = recording;
  if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos) {
    Log::Error("[AttractReplay] recording name \"" + name + "\" must be a plain name");
    return;
  }
  const std::string file = "replays/" + name + ".hwr";
  const std::string path = Paths::FindContent(file);
  if (path.empty()) {
    Log::Error("[AttractReplay] recording " + file + " was not found");
    return;
  }
  replay::Replay run;
  std::string why;
  if (!replay::ReadFile(path, run, why) || !FlightRecording::FromReplay(run, data_, why)) {
    // Emptying data_ keeps loaded() false.
    data_ = {};
    Log::Error("[AttractReplay] " + file + ": " + why);
    return;
  }
  Apply();
}

void AttractReplay::Apply() {
  if (!loaded()) return;
  ReplaySample s = data_.At(playTime);
  if (craft) {
    craft->transform()->set_position(s.position);
    craft->transform()->set_rotation(s.rotation);
  }
  if (follow) follow->transform()->set_position(s.position + cameraOffset);
}

void AttractReplay::Update() {
  if (!loaded()) return;
  // Real time: the menu never runs the game clock for this.
  playTime += Time::unscaledDeltaTime() * speed;
  float d = data_.Duration();
  // At d = 10, a playTime of 10.5 goes on from 0.5 when looping and stays at 10 otherwise.
  if (d > 0 && playTime > d) playTime = loop ? std::fmod(playTime, d) : d;
  Apply();
}

}  // namespace hw
