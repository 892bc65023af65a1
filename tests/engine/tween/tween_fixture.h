#pragma once
// A fresh World per test (so a fresh tween pool), frames of 1/16 s so that
// durations add up exactly, and the log captured.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

namespace hw::test {

constexpr float kFrame = 1.0f / 16.0f;

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    world = std::make_unique<World>();
    scene = world->CreateScene("Test");
  }
  ~TweenTest() override { world.reset(); }

  GameObject* Make(const char* name) { return world->CreateGameObject(name); }
  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) world->RunFrame(dt);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

  LogCapture log;
  std::unique_ptr<World> world;
  Scene* scene = nullptr;
};

inline void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Same orientation, whichever of the two quaternions of it each one is.
inline void ExpectRotation(Quat a, Quat b, float toleranceDeg = 0.01f) {
  EXPECT_LT(Quat::Angle(a, b), toleranceDeg);
}

}  // namespace hw::test
