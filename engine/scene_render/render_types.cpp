/*
 * Makes the rendering components reachable by string name, both their values and the operations
 * that can be run on them. RegisterRenderTypes first describes two small structs field by field,
 * then registers the components through direct member pointers, getter and setter pairs, or
 * operations without arguments. Two local templates cover the repetitive cases: settings that live
 * one level down inside a particle system's effect, and calls that take nothing but the component.
 * A static flag makes every call after the first return at once.
 */
#include "engine/scene_render/render_types.h"

#include "engine/scene/registry.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/render_codecs.h"
#include "engine/scene_render/render_settings.h"
#include "engine/scene_render/trail_renderer.h"

namespace hw {
namespace {

using MaterialList = std::vector<std::shared_ptr<Material>>;

// Exposes a member of the ParticleEffect held inside a ParticleSystem as if it belonged to the
// component. Field is used here for members of the component itself, so this goes through effect()
// and applies the member pointer, which both lambdas capture by value. F is deduced from that
// pointer, so the property has the type of the member. The setter writes straight into the effect
// and calls nothing else on the particle system.
template <typename F>
void EffectField(TypeInfo& t, const char* name, F ParticleEffect::*m) {
  t.Property<ParticleSystem, F>(
      name, [m](const ParticleSystem* p) { return p->effect().*m; }, [m](ParticleSystem* p, F v) { p->effect().*m = v; });
}

// C has to be named at the call: a lambda converts to the function pointer only when C is not
// being deduced from it. The static_cast is unchecked, so the operation must be run on a component
// that really is a C.
template <typename C>
void NoArgOp(TypeInfo& t, const char* name, void (*fn)(C*)) {
  t.AddOp(name, ArgKind::None, [fn](Component* c, const OpArg&) { fn(static_cast<C*>(c)); });
}

}  // namespace

void RegisterRenderTypes() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call made while registering would return instead of
  // registering everything twice.
  done = true;

  // These names describe the parts of a nested value, not of a component, which is why they go to
  // the codec of the struct type and need no TypeInfo.
  StructCodec<ViewRect>::Field("x", &ViewRect::x);
  StructCodec<ViewRect>::Field("y", &ViewRect::y);
  StructCodec<ViewRect>::Field("width", &ViewRect::width);
  StructCodec<ViewRect>::Field("height", &ViewRect::height);
  StructCodec<ParticleBurst>::Field("time", &ParticleBurst::time);
  StructCodec<ParticleBurst>::Field("count", &ParticleBurst::count);
  StructCodec<ParticleBurst>::Field("cycles", &ParticleBurst::cycles);
  StructCodec<ParticleBurst>::Field("interval", &ParticleBurst::interval);

  // Mesh and materials go through accessors instead of member pointers, so a write by name takes
  // the same path as a write from code. Both material properties use the shared accessors: reading
  // through material() would give this renderer its own copy on first use. The lists and pointers
  // arrive by value and are moved on.
  Registry::Register<MeshRenderer>("MeshRenderer")
      .Property<MeshRenderer, MeshSpec>(
          "mesh", [](const MeshRenderer* r) { return r->meshSpec(); },
          [](MeshRenderer* r, MeshSpec s) { r->SetMeshSpec(s); })
      .Property<MeshRenderer, std::shared_ptr<Material>>(
          "material", [](const MeshRenderer* r) { return r->sharedMaterial(); },
          [](MeshRenderer* r, std::shared_ptr<Material> m) { r->set_sharedMaterial(std::move(m)); })
      .Property<MeshRenderer, MaterialList>(
          "materials", [](const MeshRenderer* r) { return r->sharedMaterials(); },
          [](MeshRenderer* r, MaterialList l) { r->set_sharedMaterials(std::move(l)); })
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);

  Registry::Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("rect", &Camera::rect)
      .Field("depth", &Camera::depth);

  // The TypeInfo is kept by reference because the operation is added after the chain. The material
  // is bound as a plain field, so a material assigned by name differs from the trail's own copy
  // and is cloned at the next ownMaterial().
  TypeInfo& trail = Registry::Register<TrailRenderer>("TrailRenderer")
                        .Field("time", &TrailRenderer::time)
                        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
                        .Field("startWidth", &TrailRenderer::startWidth)
                        .Field("endWidth", &TrailRenderer::endWidth)
                        .Field("widthCurve", &TrailRenderer::widthCurve)
                        .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
                        .Field("colorGradient", &TrailRenderer::colorGradient)
                        .Field("emitting", &TrailRenderer::emitting)
                        .Field("material", &TrailRenderer::material);
  NoArgOp<TrailRenderer>(trail, "Clear", [](TrailRenderer* t) { t->Clear(); });

  TypeInfo& ps = Registry::Register<ParticleSystem>("ParticleSystem");
  EffectField(ps, "duration", &ParticleEffect::duration);
  EffectField(ps, "looping", &ParticleEffect::looping);
  EffectField(ps, "startDelay", &ParticleEffect::startDelay);
  EffectField(ps, "startLifetime", &ParticleEffect::startLifetime);
  EffectField(ps, "startSpeed", &ParticleEffect::startSpeed);
  EffectField(ps, "startSize", &ParticleEffect::startSize);
  EffectField(ps, "startColor", &ParticleEffect::startColor);
  EffectField(ps, "gravityModifier", &ParticleEffect::gravityModifier);
  EffectField(ps, "maxParticles", &ParticleEffect::maxParticles);
  EffectField(ps, "playOnAwake", &ParticleEffect::playOnAwake);
  EffectField(ps, "rateOverTime", &ParticleEffect::rateOverTime);
  EffectField(ps, "bursts", &ParticleEffect::bursts);
  EffectField(ps, "coneAngle", &ParticleEffect::coneAngle);
  EffectField(ps, "coneRadius", &ParticleEffect::coneRadius);
  EffectField(ps, "colorOverLifetime", &ParticleEffect::colorOverLifetime);
  EffectField(ps, "sizeOverLifetime", &ParticleEffect::sizeOverLifetime);
  EffectField(ps, "material", &ParticleEffect::material);
  // Has a getter and no setter, so by name it can only be read. The Play and Stop operations below
  // are the named way to act on playback.
  ps.Property<ParticleSystem, bool>("isPlaying", [](const ParticleSystem* p) { return p->isPlaying(); });
  NoArgOp<ParticleSystem>(ps, "Play", [](ParticleSystem* p) { p->Play(); });
  NoArgOp<ParticleSystem>(ps, "Stop", [](ParticleSystem* p) { p->Stop(); });
  NoArgOp<ParticleSystem>(ps, "Clear", [](ParticleSystem* p) { p->Clear(); });

  Registry::Register<Light>("Light")
      .Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength);

  // Runs under the same flag as the registrations, so repeated calls do not install the handler
  // again.
  RenderSettings::InstallSceneHandler();
}

}  // namespace hw
