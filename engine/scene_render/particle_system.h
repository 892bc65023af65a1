#pragma once
// A particle system on an object: the simulation (engine/render/particle_effect.h)
// follows the object's pose and advances on game time. Play, Stop, Clear and
// Simulate act on the particle systems of the child objects too unless told not to.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_effect.h"
#include "engine/scene_render/enabled_list.h"

namespace hw {

class ParticleSystem : public Component {
 public:
  // Each system gets its own seed from the run seed (engine/core/random.h).
  ParticleSystem();

  // Every setting (duration, lifetime, rate, bursts, colours, material, ...).
  ParticleEffect& effect() { return effect_; }
  const ParticleEffect& effect() const { return effect_; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Simulate(float t, bool withChildren = true, bool restart = true);
  void Emit(int count) { SyncPose(); effect_.Emit(count); }
  bool isPlaying() const { return effect_.IsPlaying(); }
  bool isEmitting() const { return effect_.IsEmitting(); }
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return effect_.ParticleCount(); }
  float time() const { return effect_.Time(); }

  Color startColor() const { return effect_.startColor; }
  void set_startColor(Color c) { effect_.startColor = c; }
  float duration() const { return effect_.duration; }
  void set_duration(float d) { effect_.duration = d; }

  // This system's own copy of its material, made on first use and put in its
  // place (null without a material); changing it leaves other renderers alone.
  const std::shared_ptr<Material>& ownMaterial();
  // Makes the copy ownMaterial() will give now, without using it yet (see
  // TrailRenderer::PrepareOwnMaterial).
  void PrepareOwnMaterial();

  // Camera-facing quads of this system's particles (the render pass calls this).
  const Mesh& BuildMesh(const CameraView& camera);

  void OnEnable() override;
  void OnDisable() override;
  // Room now for what playing builds, for this system and those below it (their
  // particles and bursts, the family list), so a first play in play allocates
  // nothing. A pooled copy gets it through OnPrewarm.
  void Reserve();
  void OnPrewarm() override { Reserve(); }
  // A kept copy used again: no particles, not playing, and a seed of its own drawn
  // as a new system's is.
  void OnReuse() override;
  void Update() override;

  static const std::vector<ParticleSystem*>& All();

 private:
  template <typename Fn>
  void ForEach(bool withChildren, Fn fn);
  void SyncPose();
  std::shared_ptr<Material> own_;
  std::shared_ptr<Material> spare_;
  ParticleEffect effect_;
  Mesh mesh_;
  EnabledList<ParticleSystem> listing_;
  mutable std::vector<ParticleSystem*> familyScratch_;  // this system and those below it
};

}  // namespace hw
