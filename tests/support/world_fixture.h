#pragma once
// A fresh world per test, a scene to put objects in, captured log lines, and
// frame stepping with a fixed frame time.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace hw::test {

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    Input::State().ReleaseAll();
    Input::State().BeginFrame();
    world = std::make_unique<World>();
    scene = world->CreateScene("Test");
  }
  ~WorldTest() override { world.reset(); }

  // Replaces the world by an empty one whose active scene has this name.
  void NewWorld(const char* sceneName) {
    world.reset();
    world = std::make_unique<World>();
    scene = world->CreateScene(sceneName);
    world->SetActiveScene(scene);
  }
  GameObject* Make(const char* name, Transform* parent = nullptr) { return world->CreateGameObject(name, parent); }
  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) world->RunFrame(dt);
  }
  // Steps whole frames until at least `seconds` of unscaled time have passed.
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f) {
    int frames = static_cast<int>(seconds / dt + 0.999f);
    Step(frames, dt);
  }

  LogCapture log;
  std::unique_ptr<World> world;
  Scene* scene = nullptr;
};

}  // namespace hw::test
