// A small flying scene rendered to a PNG for a person to look at (written to
// the build folder as render_scene.png), with a few coarse checks of its own.
#include <gtest/gtest.h>

#include "engine/image/image.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "engine/render/trail.h"
#include "tests/support/gl_context.h"

namespace hw {
namespace {

// Builds a scene by hand, draws it once into an offscreen target and checks the picture read back
// from it. The renderer is given raw pointers to the meshes and materials, so their owners must
// live until RenderCameras has returned. The camera is set up before the trail and spark meshes
// because both are built from its pose.
TEST(GlScene, SkyRingsCraftObstacleAndFogToPng) {
  HW_REQUIRE_GL(r);
  MeshCache cache;
  auto torus = cache.Get(PrimitiveDesc::Torus(1.6f, 0.18f, 48, 12));
  auto craft = cache.Get(PrimitiveDesc::Craft());
  auto box = cache.Get(PrimitiveDesc::Box({1.5f, 4.0f, 1.5f}));
  auto ground = cache.Get(PrimitiveDesc::Plane(400, 60, 1));

  auto ringMat = Material::Create("Standard");
  ringMat->SetColor("_Color", {1.0f, 0.78f, 0.1f, 1});
  ringMat->SetFloat("_Glossiness", 0.7f);
  auto craftMat = Material::Create("Standard");
  craftMat->SetColor("_Color", {0.9f, 0.2f, 0.25f, 1});
  auto obstacleMat = Material::Create("Standard");
  obstacleMat->SetColor("_Color", {0.35f, 0.35f, 0.42f, 1});
  obstacleMat->EnableKeyword("_EMISSION");
  obstacleMat->SetColor("_EmissionColor", {0.15f, 0.0f, 0.0f, 1});
  auto groundMat = Material::Create("Standard");
  groundMat->SetColor("_Color", {0.3f, 0.6f, 0.3f, 1});
  groundMat->SetFloat("_Glossiness", 0.0f);
  auto trailMat = Material::Create("Particles/Additive");
  trailMat->SetColor("_TintColor", {0.4f, 0.8f, 1.0f, 1});

  RenderEnvironment env;
  env.skybox = Material::Create("Skybox/Gradient");
  env.skybox->SetColor("_SkyColor", {0.25f, 0.5f, 0.9f, 1});
  env.skybox->SetColor("_HorizonColor", {0.85f, 0.9f, 0.97f, 1});
  env.fog.mode = FogMode::Linear;
  env.fog.color = {0.85f, 0.9f, 0.97f, 1};
  env.fog.start = 12.0f;
  env.fog.end = 70.0f;
  r->SetEnvironment(env);

  Trail trail;
  trail.time = 2.0f;
  trail.startWidth = 0.35f;
  trail.endWidth = 0.0f;
  trail.colorGradient = Gradient::FromTo({1, 1, 1, 1}, {0.3f, 0.6f, 1, 0});
  // The 21 points run from x = -6 to x = 0, each shifted back by 0.7, so the last lies just behind
  // the craft drawn at x = 0. Their times go from 0 to 1 second, within the trail time of 2.
  for (int i = 0; i <= 20; ++i) {
    float x = -6.0f + i * 0.3f;
    trail.Update({x - 0.7f, std::sin(x * 0.6f) * 0.8f - 0.8f, 0}, i * 0.05f);
  }
  Mesh trailMesh;

  ParticleEffect sparks;
  // A fixed seed keeps the random spread of the sparks the same from run to run.
  sparks.SetSeed(5);
  sparks.rateOverTime = 0;
  sparks.looping = false;
  sparks.startLifetime = {0.6f, 1.0f};
  sparks.startSpeed = {1.5f, 3.0f};
  sparks.startSize = 0.15f;
  sparks.coneAngle = 80.0f;
  sparks.startColor = {1, 0.85f, 0.3f, 1};
  sparks.bursts = {{0, 40, 1, 0.01f}};
  sparks.material = trailMat;
  sparks.SetEmitterPose({6, 0.5f, 0}, Quat::AngleAxis(-90, {0, 1, 0}));
  // 0.3 seconds is less than the shortest lifetime of 0.6, so the sparks of the burst are still
  // alive when their mesh is built.
  sparks.Simulate(0.3f);
  Mesh sparksMesh;

  auto target = std::make_shared<RenderTexture>(480, 270);
  CameraView cam;
  cam.position = {-5.0f, 2.0f, -9.0f};
  cam.rotation = Quat::Euler(6.0f, 32.0f, 0.0f);
  cam.targetTexture = target;
  trail.BuildMesh(trailMesh, cam.position);
  sparks.BuildMesh(sparksMesh, cam);

  r->BeginFrame();
  r->Submit({ground.get(), groundMat.get(), Mat4::TRS({100, -4, 0}, Quat::Identity(), Vec3::One()), 0});
  // The rings share one mesh and one material, which lets them go out as one instanced draw. Ring
  // 0 is centred on (6, 0.5, 0), because sin(0) is 0; the colour check below relies on that.
  for (int i = 0; i < 6; ++i)
    r->Submit({torus.get(), ringMat.get(), Mat4::TRS({6.0f + i * 8.0f, 0.5f + std::sin(i * 1.3f), 0}, Quat::Identity(), Vec3::One()), 0});
  r->Submit({box.get(), obstacleMat.get(), Mat4::TRS({10, -2.0f, 0}, Quat::Identity(), Vec3::One()), 0});
  r->Submit({craft.get(), craftMat.get(), Mat4::TRS({0, -0.5f, 0}, Quat::Euler(0, 0, 12), Vec3::One()), 0});
  // Identity, because the trail's points were given in world coordinates already.
  r->Submit({&trailMesh, trailMat.get(), Mat4::Identity(), 0});
  r->Submit({&sparksMesh, trailMat.get(), Mat4::Identity(), 0});
  const CameraView* cams[] = {&cam};
  r->RenderCameras(cams);
  Image img = r->ReadPixels(target.get());

  std::string path = std::string(HW_TEST_BINARY_DIR) + "/render_scene.png";
  std::string error;
  ASSERT_TRUE(WritePng(path, img, &error)) << error;
  Image back;
  ASSERT_TRUE(ReadPng(path, &back, &error)) << error;
  EXPECT_EQ(back.width, 480);
  EXPECT_EQ(back.pixels, img.pixels);

  // The sky is a gradient: bluer at the top than at the horizon.
  Color top = img.GetPixel(10, 2), low = img.GetPixel(10, 120);
  // Blue alone would not do: the horizon has more of it (0.97 against 0.9). Blue minus red tells
  // them apart, 0.65 for the sky colour against 0.12 for the horizon.
  EXPECT_GT(top.b - top.r, low.b - low.r);
  // The first ring shows in its golden colour where the maths says it is.
  Vec3 ringTop = cam.WorldToScreenPoint({6.0f, 0.5f + 1.6f, 0});
  // Screen y counts up from the bottom and image rows count down from the top, so 269 - y flips
  // it: y = 200 is row 69.
  Color ring = img.GetPixel(static_cast<int>(ringTop.x), 269 - static_cast<int>(ringTop.y));
  EXPECT_GT(ring.r, ring.b + 0.2f) << ring.r << "," << ring.g << "," << ring.b;
  // The craft is red.
  Vec3 body = cam.WorldToScreenPoint({0.2f, -0.5f, 0});
  Color c = img.GetPixel(static_cast<int>(body.x), 269 - static_cast<int>(body.y));
  EXPECT_GT(c.r, c.g + 0.2f);
  // Every item in view is drawn; the six rings share one instanced draw.
  EXPECT_GE(r->Stats().instances, 10);
  // Eleven items are submitted. With the six rings in one draw that makes six draws, and the limit
  // of 11 - 4 = 7 leaves one to spare.
  EXPECT_LE(r->Stats().drawCalls, r->Stats().instances - 4);
}

}  // namespace
}  // namespace hw
