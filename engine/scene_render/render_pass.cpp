/*
 * Turns the world's current state into draw calls for its cameras. A frame starts in Render, which
 * collects the camera views and picks one for trails and particles to face; PrepareEnvironment
 * then hands the renderer the light, quality and screen size, Gather submits the draw items, and
 * the renderer draws the views. RenderOne takes the same path for a single camera. The submitted
 * items hold raw mesh and material pointers, so what they point to must live until drawing is
 * done.
 */
#include "engine/scene_render/render_pass.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/render_settings.h"
#include "engine/scene_render/trail_renderer.h"

namespace hw {
namespace {

// The renderer's model matrix, moved to where an interpolating body is drawn
// this frame (the body's object or one of its parents carries the body).
Mat4 ModelMatrix(const MeshRenderer& r) {
  Transform* t = r.transform();
  Mat4 model = t->localToWorldMatrix();
  Rigidbody* body = r.GetComponentInParent<Rigidbody>();
  if (!body || !body->enabled() || body->interpolation == RigidbodyInterpolation::None) return model;
  Transform* bt = body->transform();
  // Both poses use unit scale, so the correction only moves and turns; the object's own scale
  // stays in model. With the body at x = 10 but drawn at 9.5, a child at x = 12 is drawn at 11.5.
  Mat4 actual = Mat4::TRS(bt->position(), bt->rotation(), Vec3::One());
  Mat4 drawn = Mat4::TRS(body->renderPosition(), body->renderRotation(), Vec3::One());
  return drawn * actual.Inverse() * model;
}

}  // namespace

RenderPass& RenderPass::Install(World& world, Renderer* renderer) {
  RenderPass& pass = world.Extension<RenderPass>();
  pass.renderer_ = renderer;
  // A second hook would draw every frame twice, so a nonzero hook_ blocks it. The callback keeps a
  // reference to the pass, which must stay in place while the hook exists.
  if (!pass.hook_) pass.hook_ = world.AddHook(FrameStage::Render, [&pass]() { pass.Render(); });
  return pass;
}

void RenderPass::PrepareEnvironment() {
  // Works on a copy, so the scene's light never leaks into the stored settings.
  RenderEnvironment env = RenderSettings::env();
  if (Light* sun = Light::Sun()) {
    env.sun.enabled = true;
    env.sun.direction = sun->direction();
    env.sun.color = sun->color;
    env.sun.intensity = sun->intensity;
    env.sun.shadows = sun->shadows != LightShadows::None;
    env.sun.shadowStrength = sun->shadowStrength;
  } else {
    env.sun.enabled = false;
  }
  renderer_->SetEnvironment(env);
  renderer_->SetQuality(QualitySettings::Current());
  renderer_->SetScreenSize(Camera::ScreenWidth(), Camera::ScreenHeight());
}

void RenderPass::Gather(const CameraView* facing) {
  renderer_->BeginFrame();
  for (MeshRenderer* r : MeshRenderer::All()) {
    if (!r->isActiveAndEnabled() || r->IsDestroyRequested()) continue;
    const Mesh* mesh = r->GetMesh();
    if (!mesh) continue;
    DrawItem item;
    item.mesh = mesh;
    item.model = ModelMatrix(*r);
    item.layer = r->gameObject()->layer();
    item.castShadows = r->castShadows;
    item.receiveShadows = r->receiveShadows;
    const auto& mats = r->sharedMaterials();
    if (mats.empty()) {
      renderer_->Submit(item);
      continue;
    }
    // Each material slot submits the whole mesh again: two materials mean two draw items.
    for (const auto& m : mats) {
      item.material = m.get();
      renderer_->Submit(item);
    }
  }
  if (!facing) return;  // trails and particles face a camera
  // Made on first need and then kept, as the fallback for trails and particles without a material.
  if (!particleDefault_) {
    particleDefault_ = Material::Create("Particles/Alpha Blended");
    particleDefault_->name = "Default-Particle";
  }
  for (TrailRenderer* t : TrailRenderer::All()) {
    if (!t->isActiveAndEnabled() || t->positionCount() < 2) continue;
    DrawItem item;
    // The mesh is built towards one position, so with several cameras the others see the same
    // geometry.
    item.mesh = &t->BuildMesh(facing->position);
    item.material = t->material ? t->material.get() : particleDefault_.get();
    item.layer = t->gameObject()->layer();
    item.castShadows = false;
    renderer_->Submit(item);
  }
  for (ParticleSystem* p : ParticleSystem::All()) {
    if (!p->isActiveAndEnabled() || p->particleCount() == 0) continue;
    DrawItem item;
    item.mesh = &p->BuildMesh(*facing);
    item.material = p->effect().material ? p->effect().material.get() : particleDefault_.get();
    item.layer = p->gameObject()->layer();
    item.castShadows = false;
    renderer_->Submit(item);
  }
}

void RenderPass::Render() {
  if (!renderer_) return;
  views_.clear();
  const CameraView* facing = nullptr;
  Camera::GetAllCameras(cameras_);
  for (Camera* c : cameras_) {
    const CameraView& v = c->View();
    views_.push_back(&v);
    // The lowest depth wins; on a tie the earlier camera in the list stays.
    if (!facing || v.depth < facing->depth) facing = &v;
  }
  if (views_.empty()) {
    lastDrawCount_ = 0;
    return;
  }
  PrepareEnvironment();
  Gather(facing);
  // Counts submitted items once, however many cameras draw them; RenderOne leaves this number
  // alone.
  lastDrawCount_ = static_cast<int>(renderer_->SubmittedCount());
  renderer_->RenderCameras(views_);
}

void RenderPass::RenderOne(Camera& camera) {
  if (!renderer_) return;
  const CameraView& v = camera.View();
  PrepareEnvironment();
  Gather(&v);
  renderer_->RenderCamera(v);
}

}  // namespace hw
