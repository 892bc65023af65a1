// The render stage of a frame with N ring-like objects: gathering the renderers
// and drawing one camera off-screen, and the gathering cost alone without GL.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/render_codecs.h"
#include "engine/scene_render/render_pass.h"
#include "tests/support/gl_context.h"

namespace {

void Populate(hw::World& world, int n) {
  world.CreateScene("Bench");
  hw::GameObject* cam = world.CreateGameObject("Cam");
  cam->set_tag("MainCamera");
  cam->transform()->set_position({20, 2, -14});
  cam->AddComponent<hw::Camera>();
  auto mat = hw::Material::Create("Standard");
  hw::MeshSpec torus = hw::MeshSpec::Of(hw::PrimitiveType::Torus);
  for (int i = 0; i < n; ++i) {
    hw::GameObject* g = world.CreateGameObject("Ring");
    g->transform()->set_position({static_cast<float>(i % 50), static_cast<float>(i / 50) * 0.5f, 0});
    auto* r = g->AddComponent<hw::MeshRenderer>();
    r->SetMeshSpec(torus);
    r->set_sharedMaterial(mat);
  }
}

void BM_RenderStageWithGl(benchmark::State& state) {
  hw::test::GlContext& gl = hw::test::SharedGl(640, 360);
  if (!gl.renderer) {
    state.SkipWithError("no GL context");
    return;
  }
  hw::Camera::SetScreenSize(640, 360);
  hw::World world;
  Populate(world, static_cast<int>(state.range(0)));
  hw::RenderPass::Install(world, gl.renderer.get());
  world.RunFrame(1.0f / 60);
  for (auto _ : state) {
    world.RunFrame(1.0f / 60);
    benchmark::DoNotOptimize(gl.renderer->ReadPixels().pixels.data());  // waits for the GPU
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderStageWithGl)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// A headless world: no pass is installed, so the frame pays nothing for drawing.
void BM_HeadlessFrameWithRenderers(benchmark::State& state) {
  hw::World world;
  Populate(world, static_cast<int>(state.range(0)));
  for (auto _ : state) world.RunFrame(1.0f / 60);
}
BENCHMARK(BM_HeadlessFrameWithRenderers)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

// A material description with many keywords (a modder's file can hold any
// number): loading must stay linear in their count.
void BM_MaterialKeywords(benchmark::State& state) {
  hw::Json words = hw::Json::array();
  for (int64_t i = 0; i < state.range(0); ++i) words.push_back("KEYWORD_" + std::to_string(i));
  const hw::Json desc{{"keywords", words}};
  for (auto _ : state) benchmark::DoNotOptimize(hw::MaterialFromJson(desc));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MaterialKeywords)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
