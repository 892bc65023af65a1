/*
 * Moves, retires and emits particles in short time steps and turns the live ones into quads.
 * Update and Simulate both cut their time into pieces for Step, which ages the old particles first
 * and then calls Spawn for whatever falls due. Three flags steer this: playing_ lets Update
 * advance, paused_ holds it, and emitting_ allows new particles, so a stopped system can play on
 * until its last particle dies. Random draws come from one seeded generator, so their number and
 * order decide the result.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>

namespace hw {
namespace {
constexpr float kStep = 0.02f;  // the longest single integration step
constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};
}  // namespace

ParticleEffect::ParticleEffect() { SetSeed(1); }

void ParticleEffect::SetSeed(std::uint32_t seed) {
  // Kept as well as applied, because Simulate goes back to it on a restart.
  seed_ = seed;
  rng_.seed(seed);
}

float ParticleEffect::Random01() {
  // Built from raw bits so the sequence is the same with any standard library.
  return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
}

// One number is drawn even when both ends are equal, so making a range constant does not shift the
// draws after it.
float ParticleEffect::Pick(const FloatRange& r) { return r.min + (r.max - r.min) * Random01(); }

void ParticleEffect::Play(bool withChildren) {
  if (!playing_ || !emitting_) {
    // Only a system at rest begins a new cycle; a paused one goes on from where it was.
    if (!playing_ && !paused_) {
      time_ = 0.0f;
      delayLeft_ = std::max(0.0f, startDelay);
      emitAccumulator_ = 0.0f;
      burstFired_.assign(bursts.size(), 0);
    }
    playing_ = true;
    emitting_ = true;
  }
  paused_ = false;
  if (withChildren)
    for (auto& c : children)
      if (c) c->Play(true);
}

void ParticleEffect::Stop(bool withChildren, ParticleStopBehavior behavior) {
  emitting_ = false;
  paused_ = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
    particles_.clear();
    playing_ = false;
  } else if (particles_.empty()) {
    playing_ = false;
  }
  // A later Play starts a fresh cycle.
  time_ = 0.0f;
  delayLeft_ = std::max(0.0f, startDelay);
  emitAccumulator_ = 0.0f;
  burstFired_.assign(bursts.size(), 0);
  if (withChildren)
    for (auto& c : children)
      if (c) c->Stop(true, behavior);
}

void ParticleEffect::Clear(bool withChildren) {
  particles_.clear();
  if (withChildren)
    for (auto& c : children)
      if (c) c->Clear(true);
}

void ParticleEffect::Pause(bool withChildren) {
  if (playing_) paused_ = true;
  if (withChildren)
    for (auto& c : children)
      if (c) c->Pause(true);
}

void ParticleEffect::Simulate(float t, bool withChildren, bool restart) {
  if (restart) {
    particles_.clear();
    rng_.seed(seed_);
    // Play resets the time, delay and burst counts only when both flags are off, so a restart has
    // to clear them first.
    playing_ = false;
    paused_ = false;
  }
  if (!playing_) {
    // Children are left out here because each gets its own Simulate call below.
    Play(false);
  }
  paused_ = false;
  float left = std::max(0.0f, t);
  while (left > 0.0f) {
    float dt = std::min(kStep, left);
    Step(dt);
    left -= dt;
  }
  if (playing_) paused_ = true;
  if (withChildren)
    for (auto& c : children)
      if (c) c->Simulate(t, true, restart);
}

void ParticleEffect::Update(float dt) {
  if (playing_ && !paused_ && dt > 0.0f) {
    float left = dt;
    while (left > 0.0f) {
      // A frame of 0.05 s runs as steps of about 0.02, 0.02 and 0.01.
      float step = std::min(kStep, left);
      Step(step);
      left -= step;
    }
  }
  // Children are updated even while this system is paused or finished; their own flags decide
  // whether they move.
  for (auto& c : children)
    if (c) c->Update(dt);
}

// Age 0 starts them at the emitter now; maxParticles still limits how many appear.
void ParticleEffect::Emit(int count) { Spawn(count, 0.0f); }

bool ParticleEffect::IsAlive(bool withChildren) const {
  if (playing_ || !particles_.empty()) return true;
  if (withChildren)
    for (const auto& c : children)
      if (c && c->IsAlive(true)) return true;
  return false;
}

void ParticleEffect::Step(float dt) {
  // Age and move what is there.
  Vec3 g = kGravity * gravityModifier;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  // Removal comes before emission, so the places of dead particles are free for new ones in the
  // same step.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  if (!playing_ || !emitting_) {
    if (particles_.empty() && !emitting_) playing_ = false;
    return;
  }
  if (delayLeft_ > 0.0f) {
    float used = std::min(delayLeft_, dt);
    delayLeft_ -= used;
    // What is left of the step after the delay still emits: with 0.01 s of delay left, a 0.02 step
    // has 0.01 to use.
    dt -= used;
    if (dt <= 0.0f) return;
  }
  float dur = std::max(0.0001f, duration);
  float t0 = time_, t1 = time_ + dt;
  // Emission over time for the part of the step inside the cycle.
  float activeEnd = looping ? t1 : std::min(t1, dur);
  if (activeEnd > t0 && rateOverTime > 0.0f) {
    // Fractions carry over between steps. At 125 per second a 0.02 step adds about 2.5: two are
    // spawned and the half waits for the next step.
    emitAccumulator_ += rateOverTime * (activeEnd - t0);
    int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(n);
    // Spread over the step, so each particle has already lived since its own moment.
    float span = activeEnd - t0;
    // For two particles in a 0.02 step the ages are 0.01 and 0, the oldest first. The term t1 -
    // activeEnd adds the time since a cycle that ended within the step.
    for (int k = 0; k < n; ++k) Spawn(1, (t1 - activeEnd) + span * static_cast<float>(n - 1 - k) / static_cast<float>(n));
  }
  // Bursts not yet fired this cycle whose moment has come.
  burstFired_.resize(bursts.size(), 0);
  for (size_t i = 0; i < bursts.size(); ++i) {
    const ParticleBurst& b = bursts[i];
    while (burstFired_[i] < std::max(1, b.cycles)) {
      float when = b.time + static_cast<float>(burstFired_[i]) * std::max(0.0f, b.interval);
      // Firing times only grow with the count, so the first that is not due ends the search. One
      // beyond the duration does not fire at all.
      if (when > dur || when > t1) break;
      Spawn(b.count, std::max(0.0f, t1 - std::max(when, t0)));
      ++burstFired_[i];
    }
  }
  time_ = t1;
  if (time_ >= dur) {
    if (looping) {
      // The overshoot is kept: with a duration of 1, a time of 1.01 goes on at 0.01.
      time_ = std::fmod(time_, dur);
      burstFired_.assign(bursts.size(), 0);
    } else {
      emitting_ = false;
      time_ = dur;
      if (particles_.empty()) playing_ = false;
    }
  }
}

std::size_t ParticleEffect::FirstRoom() const { return static_cast<std::size_t>(std::clamp(maxParticles, 1, 128)); }

void ParticleEffect::Reserve() {
  if (particles_.capacity() < FirstRoom()) particles_.reserve(FirstRoom());
  burstFired_.reserve(bursts.size());
  for (auto& c : children)
    if (c) c->Reserve();
}

void ParticleEffect::Spawn(int count, float age) {
  for (int i = 0; i < count; ++i) {
    // When full, new particles are dropped and the old ones stay.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    // A direction inside the cone round +Z, then into the emitter's frame.
    float angle = coneAngle * kDeg2Rad * std::sqrt(Random01());
    float around = 2.0f * kPi * Random01();
    Vec3 local{std::sin(angle) * std::cos(around), std::sin(angle) * std::sin(around), std::cos(angle)};
    float rr = coneRadius * std::sqrt(Random01());
    // The start point uses the same angle round the axis as the direction, so particles fly
    // outwards from the side they start on.
    Vec3 offset{rr * std::cos(around), rr * std::sin(around), 0.0f};
    Particle p;
    p.position = emitterPosition_ + emitterRotation_ * offset;
    p.velocity = emitterRotation_ * local * Pick(startSpeed);
    p.lifetime = std::max(0.0001f, Pick(startLifetime));
    p.size = Pick(startSize);
    p.color = startColor;
    if (age > 0.0f) {
      Vec3 g = kGravity * gravityModifier;
      // The exact path under constant gravity for the time already lived. The position comes
      // first, since it needs the starting velocity.
      p.position += p.velocity * age + g * (0.5f * age * age);
      p.velocity += g * age;
      p.age = age;
    }
    // Checked after all draws are made, so a particle that is already over uses up as many as one
    // that is kept.
    if (p.age >= p.lifetime) continue;
    if (particles_.capacity() == 0) particles_.reserve(FirstRoom());
    particles_.push_back(p);
  }
}

void ParticleEffect::BuildMesh(Mesh& out, const CameraView& camera) const {
  // Clearing keeps the vectors' memory, so passing the same mesh each frame avoids most
  // allocations.
  out.positions.clear();
  out.normals.clear();
  out.uvs.clear();
  out.colors.clear();
  out.indices.clear();
  Vec3 right = camera.Right(), up = camera.Up(), back = -camera.Forward();
  for (const Particle& p : particles_) {
    float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
    float half = p.size * 0.5f * (sizeOverLifetime.Empty() ? 1.0f : sizeOverLifetime.Evaluate(t));
    Color c = p.color;
    // An empty gradient is skipped, which leaves the start colour as it is.
    if (!colorOverLifetime.ColorKeys().empty() || !colorOverLifetime.AlphaKeys().empty()) c = c * colorOverLifetime.Evaluate(t);
    auto base = static_cast<std::uint32_t>(out.positions.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& k : corners) {
      out.positions.push_back(p.position + right * (k[0] * half) + up * (k[1] * half));
      out.normals.push_back(back);
      out.uvs.push_back({(k[0] + 1) * 0.5f, (k[1] + 1) * 0.5f});
      out.colors.push_back(c);
    }
    // Cross(right, up) is the camera's forward, so wind the other way to face it.
    out.indices.insert(out.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  out.MarkChanged();
}

}  // namespace hw
