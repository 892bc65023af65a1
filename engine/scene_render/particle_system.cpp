/*
 * Wraps one particle simulation as a component and spreads play, stop, clear, pause and simulate
 * calls over the systems below its object. Those calls gather their targets in familyScratch_,
 * then act on each effect with its own child flag off, so the walk happens once, here. The
 * transform's pose is pushed into the effect before it plays, simulates or updates. Drawing reads
 * one mesh that is rebuilt on each request.
 */
#include "engine/scene_render/particle_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace hw {

ParticleSystem::ParticleSystem() { effect_.SetSeed(Random::NextSeed()); }

void ParticleSystem::OnReuse() {
  effect_.Stop(false, ParticleStopBehavior::StopEmittingAndClear);
  effect_.SetSeed(Random::NextSeed());
}

const std::shared_ptr<Material>& ParticleSystem::ownMaterial() {
  std::shared_ptr<Material>& m = effect_.material;
  // Comparing with own_ catches a material assigned after the first copy: give the effect B once
  // A's copy is in place, and the next call copies B. The reference returned is the effect's own
  // slot, so a later assignment shows through it.
  if (m && m != own_) {
    own_ = m->CloneInto(spare_);
    m = own_;
  }
  return m;
}

void ParticleSystem::PrepareOwnMaterial() {
  const std::shared_ptr<Material>& m = effect_.material;
  // Does nothing when the effect already uses its own copy or a spare is waiting, so repeated
  // calls clone once.
  if (m && m != own_ && !spare_) spare_ = m->Clone();
}
const std::vector<ParticleSystem*>& ParticleSystem::All() { return EnabledList<ParticleSystem>::All(); }

void ParticleSystem::OnEnable() {
  listing_.Add(this);
  // The pose goes in before Play so that a system playing on awake starts where its object is now.
  SyncPose();
  if (effect_.playOnAwake && !effect_.IsPlaying()) effect_.Play(false);
}

void ParticleSystem::OnDisable() { listing_.Remove(); }

void ParticleSystem::Reserve() {
  effect_.Reserve();
  GameObject* g = gameObject();
  if (!g) return;
  familyScratch_.clear();
  g->GetComponentsInChildren<ParticleSystem>(familyScratch_, true);
  // Playing with children walks the family from this list; each member plays itself.
  for (ParticleSystem* ps : familyScratch_) ps->effect_.Reserve();
  familyScratch_.clear();
}

void ParticleSystem::SyncPose() {
  if (Transform* t = transform()) effect_.SetEmitterPose(t->position(), t->rotation());
}

// This system, then (when asked) every particle system below its object, inactive
// ones included, so a child switched on later starts from the same state.
template <typename Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
  // Without an object there is no family to walk, so the call falls back to this system alone.
  if (!withChildren || !gameObject()) {
    fn(*this);
    return;
  }
  // The list is kept between calls (fn works on one system at a time, never back here).
  std::vector<ParticleSystem*>& systems = familyScratch_;
  systems.clear();
  gameObject()->GetComponentsInChildren<ParticleSystem>(systems, true);
  for (ParticleSystem* ps : systems) fn(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    ps.SyncPose();
    ps.effect_.Play(false);
  });
}
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystem& ps) { ps.effect_.Stop(false, behavior); });
}
void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) { ps.effect_.Clear(false); });
}
void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) { ps.effect_.Pause(false); });
}
void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForEach(withChildren, [t, restart](ParticleSystem& ps) {
    ps.SyncPose();
    ps.effect_.Simulate(t, false, restart);
  });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  // Its own effect is tested first, which spares the family walk while this system still lives.
  if (effect_.IsAlive(false)) return true;
  if (!withChildren || !gameObject()) return false;
  std::vector<ParticleSystem*>& systems = familyScratch_;
  systems.clear();
  gameObject()->GetComponentsInChildren<ParticleSystem>(systems, true);
  for (ParticleSystem* ps : systems)
    if (ps->effect_.IsAlive(false)) return true;
  return false;
}

void ParticleSystem::Update() {
  SyncPose();
  effect_.Update(Time::deltaTime());
}

const Mesh& ParticleSystem::BuildMesh(const CameraView& camera) {
  effect_.BuildMesh(mesh_, camera);
  // The mesh is refilled in place, so the change has to be flagged, and the next call overwrites
  // what an earlier reference shows.
  mesh_.MarkChanged();
  return mesh_;
}

}  // namespace hw
