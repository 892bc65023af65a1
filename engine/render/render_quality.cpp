/*
 * Turns a quality level into a full set of renderer settings and holds the set in use for the
 * whole process. Levels build on each other from the struct's defaults. The level number and the
 * settings are stored side by side, so a custom set can replace the settings while the number
 * stays.
 */
#include "engine/render/render_quality.h"

#include <algorithm>

namespace hw {
namespace {

RenderQuality BuildLevel(int level) {
  RenderQuality q;  // the defaults are level 0 (FXAA: the cheapest edge smoothing on a software renderer)
  if (level >= 1) {
    q.antiAliasing = AntiAliasing::Msaa;
    q.shadowMapSize = 2048;
    q.shadowCascades = 2;
    q.shadowDistance = 60;
    q.shadowPcfTaps = 9;
    q.bloomDownscale = 2;
    q.bloomBlurPasses = 2;
  }
  // Level 2 has already been through the block above, so it keeps the 2048 map and two cascades;
  // only the samples and the distance (60 to 80) change.
  if (level >= 2) {
    q.msaaSamples = 8;
    q.shadowDistance = 80;
  }
  return q;
}

struct State {
  int level = 0;
  RenderQuality current = BuildLevel(0);
};

State& S() {
  static State s;
  return s;
}

}  // namespace

RenderQuality RenderQuality::Off() {
  RenderQuality q;
  q.antiAliasing = AntiAliasing::None;
  q.shadows = false;
  q.hdr = false;
  q.bloom = false;
  q.skyClouds = false;
  return q;
}

int QualitySettings::LevelCount() { return static_cast<int>(Names().size()); }

RenderQuality QualitySettings::Level(int level) { return BuildLevel(std::clamp(level, 0, LevelCount() - 1)); }

const std::vector<std::string>& QualitySettings::Names() {
  static const std::vector<std::string> names = {"Low", "Medium", "High"};
  return names;
}

int QualitySettings::GetQualityLevel() { return S().level; }

void QualitySettings::SetQualityLevel(int level) {
  // The clamped number is what gets stored: asking for 7 makes GetQualityLevel() report 2.
  S().level = std::clamp(level, 0, LevelCount() - 1);
  S().current = BuildLevel(S().level);
}

void QualitySettings::SetCustom(const RenderQuality& quality) { S().current = quality; }

const RenderQuality& QualitySettings::Current() { return S().current; }

}  // namespace hw
