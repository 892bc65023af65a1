// Frame time of the renderer drawing many objects off-screen (SDL offscreen
// driver on whatever GL the machine has; llvmpipe on the build machines).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/window.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "tests/support/gl_context.h"

namespace hw {
namespace {

// N lit objects (rings, boxes, craft) in a corridor, one camera, 640x360 target, fog on.
void BM_DrawObjects(benchmark::State& state) {
  test::GlContext& gl = test::SharedGl(640, 360);
  if (!gl.renderer) {
    state.SkipWithError(("no GL context: " + gl.why).c_str());
    return;
  }
  Renderer& r = *gl.renderer;
  auto target = std::make_shared<RenderTexture>(640, 360);
  MeshCache cache;
  std::shared_ptr<const Mesh> meshes[] = {cache.Get(PrimitiveDesc::Torus(1.5f, 0.15f)), cache.Get(PrimitiveDesc::Box({1, 1, 1})),
                                          cache.Get(PrimitiveDesc::Craft())};
  std::shared_ptr<Material> mats[4];
  for (int i = 0; i < 4; ++i) {
    mats[i] = Material::Create("Standard");
    mats[i]->SetColor("_Color", Color::HSVToRGB(i * 0.25f, 0.7f, 0.9f));
  }
  const int n = static_cast<int>(state.range(0));
  std::vector<Mat4> models(n);
  for (int i = 0; i < n; ++i)
    models[i] = Mat4::TRS({(i % 50) * 3.0f - 20.0f, ((i / 50) % 5) * 2.5f - 5.0f, (i / 250) * 4.0f + 2.0f}, Quat::Euler(0, i * 7.0f, 0), Vec3::One());
  RenderEnvironment env;
  env.fog.mode = FogMode::Linear;
  env.skybox = Material::Create("Skybox/Gradient");
  r.SetEnvironment(env);
  CameraView cam;
  cam.position = {0, 0, -15};
  cam.targetTexture = target;
  const CameraView* cams[] = {&cam};
  std::int64_t triangles = 0;
  for (auto _ : state) {
    r.BeginFrame();
    for (int i = 0; i < n; ++i) r.Submit({meshes[i % 3].get(), mats[i % 4].get(), models[i], 0});
    r.RenderCameras(cams);
    // Finish the frame's GPU work inside the timing, as a swap would.
    Image px = r.ReadPixels(target.get());
    benchmark::DoNotOptimize(px.pixels.data());
    triangles = r.Stats().triangles;
  }
  state.counters["draws"] = static_cast<double>(r.Stats().drawCalls);
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_DrawObjects)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// CPU cost of simulating and meshing one 500-particle system per frame.
void BM_ParticleStepAndMesh(benchmark::State& state) {
  ParticleEffect p;
  p.rateOverTime = 500;
  p.startLifetime = 1.0f;
  p.maxParticles = 1000;
  p.gravityModifier = 0.5f;
  p.Simulate(1.0f);
  p.Play();
  CameraView cam;
  Mesh mesh;
  for (auto _ : state) {
    p.Update(1.0f / 60.0f);
    p.BuildMesh(mesh, cam);
    benchmark::DoNotOptimize(mesh.positions.data());
  }
  state.counters["particles"] = p.ParticleCount();
}
BENCHMARK(BM_ParticleStepAndMesh);

}  // namespace
}  // namespace hw

BENCHMARK_MAIN();
