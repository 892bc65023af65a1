#pragma once
// A CPU particle system: a deterministic simulation (seeded) with emission over
// time and bursts, gravity, colour and size over lifetime, and child systems that
// follow play / stop / clear / simulate. Particles live in world space; the owner
// moves the emitter with SetEmitterPose. Drawn as camera-facing quads.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera_view.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hw {

// A value picked uniformly in min..max for each particle (equal ends: a constant).
struct FloatRange {
  float min = 0.0f, max = 0.0f;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally as a plain number
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle of the system
  int count = 10;
  int cycles = 1;     // how many times it fires per cycle
  float interval = 0.01f;
};

struct Particle {
  Vec3 position{};
  Vec3 velocity{};
  Color color{1, 1, 1, 1};
  float size = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleEffect {
 public:
  ParticleEffect();

  // Main settings.
  float duration = 5.0f;
  bool looping = true;
  float startDelay = 0.0f;
  FloatRange startLifetime{5.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{1.0f};
  Color startColor{1, 1, 1, 1};
  float gravityModifier = 0.0f;  // times (0, -9.81, 0)
  int maxParticles = 1000;
  bool playOnAwake = true;
  // Emission.
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  // Shape: a cone round the emitter's forward (+Z) axis; 0 degrees is a straight jet.
  float coneAngle = 25.0f;
  float coneRadius = 0.0f;
  // Over lifetime (empty: unchanged).
  Gradient colorOverLifetime;
  LinearCurve sizeOverLifetime;
  std::shared_ptr<Material> material;
  std::vector<std::shared_ptr<ParticleEffect>> children;

  // Reseeds; Simulate(t, restart) and Play after Clear replay the same particles.
  void SetSeed(std::uint32_t seed);
  std::uint32_t Seed() const { return seed_; }
  void SetEmitterPose(Vec3 position, Quat rotation) { emitterPosition_ = position; emitterRotation_ = rotation; }
  Vec3 EmitterPosition() const { return emitterPosition_; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  void Pause(bool withChildren = true);
  // Fast-forwards by t seconds; with restart, from time 0 with a cleared system and
  // the seed reset, so the result depends only on t. Leaves the system paused.
  void Simulate(float t, bool withChildren = true, bool restart = true);
  // Advances by dt while playing (children too).
  void Update(float dt);
  // Emits count particles now, whatever the emission settings.
  void Emit(int count);
  // Makes room now for what playing builds (its particles, up to 128 at first, and
  // its bursts' counts; children too), so a first play in the middle of a run
  // allocates nothing.
  void Reserve();

  bool IsPlaying() const { return playing_; }
  bool IsPaused() const { return paused_; }
  bool IsEmitting() const { return playing_ && emitting_; }
  // Playing or with live particles (children included when asked).
  bool IsAlive(bool withChildren = true) const;
  float Time() const { return time_; }  // seconds into the current cycle
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // The longest life a particle can be given; owners use it to know when the system is done.
  float MaxStartLifetime() const { return std::max(startLifetime.min, startLifetime.max); }

  // Camera-facing quads for the live particles (this system only, not children).
  void BuildMesh(Mesh& out, const CameraView& camera) const;

 private:
  void Step(float dt);
  // New particles that have already lived `age` seconds of the current step.
  void Spawn(int count, float age);
  float Random01();
  std::size_t FirstRoom() const;
  float Pick(const FloatRange& r);

  std::vector<Particle> particles_;
  std::mt19937 rng_;
  std::uint32_t seed_ = 1;
  Vec3 emitterPosition_{};
  Quat emitterRotation_ = Quat::Identity();
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;         // in the current cycle, after the start delay
  float delayLeft_ = 0.0f;
  float emitAccumulator_ = 0.0f;
  std::vector<int> burstFired_;  // per burst: how many of its cycles fired this cycle
};

}  // namespace hw
