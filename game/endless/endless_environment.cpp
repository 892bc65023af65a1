/*
 * Start shows the look for the current phase at once, and Update watches for a different one. On a
 * change it freezes the values on screen into from_, then moves progress_ from 0 to 1 while Show
 * writes the mix into the render environment and the materials. After that nothing is written
 * until the next change.
 */
#include "game/endless/endless_environment.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/scene_render/render_settings.h"
#include "game/endless/difficulty_manager.h"

namespace hw {
namespace {

Color Mix(Color a, Color b, float t) { return a + (b - a) * t; }

// The sky material's colours (a gradient sky; any other sky is left alone).
void SetSky(Color top, Color horizon, Color ground) {
  Material* sky = RenderSettings::env().skybox.get();
  // Only the first property is tested; it stands for all three.
  if (!sky || !sky->HasProperty("_SkyColor")) return;
  sky->SetColor("_SkyColor", top);
  sky->SetColor("_HorizonColor", horizon);
  sky->SetColor("_GroundColor", ground);
}

}  // namespace

int EndlessEnvironment::LookFor(int phaseIndex, int count) {
  // Must come before the clamp, whose upper bound would be -1, below its lower bound, and
  // std::clamp is undefined for that.
  if (count <= 0) return -1;
  return std::clamp(phaseIndex, 0, count - 1);
}

void EndlessEnvironment::Start() {
  if (!difficulty) difficulty = FindObjectOfType<DifficultyManager>();
  const DifficultyManager* d = difficulty.Get();
  current_ = LookFor(d ? d->currentPhaseIndex : -1, static_cast<int>(looks.size()));
  if (current_ < 0) return;
  // The blend's starting values get their storage once, here.
  from_ = looks[static_cast<size_t>(current_)];
  progress_ = 1.0f;
  Show(1.0f);
}

void EndlessEnvironment::Update() {
  if (looks.empty()) return;
  const DifficultyManager* d = difficulty.Get();
  const int want = LookFor(d ? d->currentPhaseIndex : -1, static_cast<int>(looks.size()));
  if (want != current_) {
    // Blend on from what is on screen now, even when a blend is under way.
    const EndlessLook& was = looks[static_cast<size_t>(current_)];
    // The mix must use the old look and old progress, so both are replaced only afterwards. With
    // fogStart going from 40 to 80 and progress 0.25, the new blend starts at 50 instead of
    // jumping.
    const float t = progress_;
    from_.ambient = Mix(from_.ambient, was.ambient, t);
    from_.fogColor = Mix(from_.fogColor, was.fogColor, t);
    from_.fogStart = from_.fogStart + (was.fogStart - from_.fogStart) * t;
    from_.fogEnd = from_.fogEnd + (was.fogEnd - from_.fogEnd) * t;
    from_.skyTop = Mix(from_.skyTop, was.skyTop, t);
    from_.skyHorizon = Mix(from_.skyHorizon, was.skyHorizon, t);
    from_.skyGround = Mix(from_.skyGround, was.skyGround, t);
    for (size_t i = 0; i < from_.colors.size() && i < was.colors.size(); ++i)
      from_.colors[i].color = Mix(from_.colors[i].color, was.colors[i].color, t);
    current_ = want;
    progress_ = 0.0f;
  }
  if (progress_ >= 1.0f) return;
  // A blendSeconds of zero or less finishes at once and avoids the division. The cap at 1 makes
  // the last Show land on the target look.
  progress_ = blendSeconds > 0.0f ? std::min(1.0f, progress_ + Time::deltaTime() / blendSeconds) : 1.0f;
  Show(progress_);
}

// Needs current_ to be a valid index into looks; the callers return early when there are no looks.
void EndlessEnvironment::Show(float t) {
  const EndlessLook& to = looks[static_cast<size_t>(current_)];
  RenderEnvironment& env = RenderSettings::env();
  env.ambient = Mix(from_.ambient, to.ambient, t);
  env.fog.color = Mix(from_.fogColor, to.fogColor, t);
  env.fog.start = from_.fogStart + (to.fogStart - from_.fogStart) * t;
  env.fog.end = from_.fogEnd + (to.fogEnd - from_.fogEnd) * t;
  SetSky(Mix(from_.skyTop, to.skyTop, t), Mix(from_.skyHorizon, to.skyHorizon, t),
         Mix(from_.skyGround, to.skyGround, t));
  // Colours pair up by position: look i's k-th entry names the same material in every look.
  for (size_t i = 0; i < to.colors.size(); ++i) {
    Material* m = to.colors[i].material.get();
    if (!m) continue;
    // An entry with no counterpart in from_ takes its target colour immediately, without blending.
    const Color from = i < from_.colors.size() ? from_.colors[i].color : to.colors[i].color;
    m->SetMainColor(Mix(from, to.colors[i].color, t));
  }
}

}  // namespace hw
