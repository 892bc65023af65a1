#include "game/menu/attract_replay.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"

namespace hw {

ReplaySample FlightRecording::At(float t) const {
  if (samples.empty()) return {};
  if (samples.size() == 1 || t <= 0 || interval <= 0) return samples.front();
  float f = t / interval;
  size_t i = static_cast<size_t>(f);
  if (i >= samples.size() - 1) return samples.back();
  float k = f - static_cast<float>(i);
  const ReplaySample& a = samples[i];
  const ReplaySample& b = samples[i + 1];
  return {a.position + (b.position - a.position) * k, a.pitch + (b.pitch - a.pitch) * k};
}

bool FlightRecording::Parse(const std::string& text, FlightRecording& out, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  FlightRecording r;
  if (!j.contains("interval") || !j["interval"].is_number() || !(j["interval"].get<double>() > 0) ||
      !std::isfinite(j["interval"].get<double>())) {
    error = "\"interval\" must be a positive number of seconds";
    return false;
  }
  r.interval = j["interval"].get<float>();
  if (!j.contains("samples") || !j["samples"].is_array() || j["samples"].empty()) {
    error = "\"samples\" must be a list of [x, y, z, pitch]";
    return false;
  }
  for (size_t i = 0; i < j["samples"].size(); ++i) {
    const auto& s = j["samples"][i];
    bool ok = s.is_array() && s.size() == 4;
    float v[4] = {};
    for (size_t k = 0; ok && k < 4; ++k) {
      ok = s[k].is_number() && std::isfinite(s[k].get<double>());
      if (ok) v[k] = s[k].get<float>();
    }
    if (!ok) {
      error = "sample " + std::to_string(i) + " must be four finite numbers";
      return false;
    }
    r.samples.push_back({{v[0], v[1], v[2]}, v[3]});
  }
  out = std::move(r);
  return true;
}

void AttractReplay::Awake() {
  std::string name = recording;
  if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos) {
    Log::Error("[AttractReplay] recording name \"" + name + "\" must be a plain name");
    return;
  }
  std::string path = Paths::FindContent("replays/" + name + ".json");
  const FileRead file = ReadWholeFile(path);
  if (file.status == ReadStatus::Missing) {
    Log::Error("[AttractReplay] recording replays/" + name + ".json was not found");
    return;
  }
  if (!file) {
    Log::Error("[AttractReplay] recording " + file.error);
    return;
  }
  std::string why;
  if (!FlightRecording::Parse(file.bytes, data_, why)) {
    data_ = {};
    Log::Error("[AttractReplay] replays/" + name + ".json: " + why);
    return;
  }
  Apply();
}

void AttractReplay::Apply() {
  if (!loaded()) return;
  ReplaySample s = data_.At(playTime);
  if (craft) {
    craft->transform()->set_position(s.position);
    craft->transform()->set_rotation(Quat::Euler(0, 0, s.pitch));
  }
  if (follow) follow->transform()->set_position(s.position + cameraOffset);
}

void AttractReplay::Update() {
  if (!loaded()) return;
  // Real time: the menu never runs the game clock for this.
  playTime += Time::unscaledDeltaTime() * speed;
  float d = data_.Duration();
  if (d > 0 && playTime > d) playTime = loop ? std::fmod(playTime, d) : d;
  Apply();
}

}  // namespace hw
