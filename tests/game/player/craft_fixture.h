#pragma once
// A world with one craft (body, box collider, controller), a fresh in-memory
// preference store, and input injected at the start of chosen frames.
#include <functional>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "game/player/player_controller.h"
#include "tests/support/world_fixture.h"

namespace hw::test {

class CraftTest : public WorldTest {
 protected:
  CraftTest() {
    Prefs::Use(nullptr);
    PlayerController::alivePlayerCount = 0;
    PlayerController::sharedCoins = 0;
    world->AddHook(FrameStage::Input, [this] {
      auto pending = std::move(inputActions_);
      inputActions_.clear();
      for (auto& fn : pending) fn(Input::State());
    });
  }
  ~CraftTest() override {
    world.reset();
    Input::State().ReleaseAll();
    Time::setTimeScale(1.0f);
  }

  // The active scene gets this name (scene kind tests read it).
  void UseScene(const char* name) {
    scene = world->CreateScene(name);
    world->SetActiveScene(scene);
  }

  PlayerController* MakeCraft(int playerId = 1, Vec3 at = {0, 0, 0}, bool withSkins = false) {
    GameObject* g = world->CreateGameObject("Player", nullptr, scene);
    g->set_tag("Player");
    g->transform()->set_position(at);
    if (withSkins) {
      GameObject* skins = world->CreateGameObject("Skins", g->transform(), scene);
      world->CreateGameObject("Wing", skins->transform(), scene);
    }
    g->AddComponent<Rigidbody>();
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {1, 0.5f, 1};
    auto* pc = g->AddComponent<PlayerController>();
    pc->playerID = playerId;
    return pc;
  }

  // Runs fn against the input state at the start of the next frame (after the edges reset).
  void OnNextFrameInput(std::function<void(InputState&)> fn) { inputActions_.push_back(std::move(fn)); }
  void PressKey(KeyCode k) { OnNextFrameInput([k](InputState& s) { s.KeyDown(k); }); }
  void ReleaseKey(KeyCode k) { OnNextFrameInput([k](InputState& s) { s.KeyUp(k); }); }

  // Starts a waiting craft: a press, then the 1.5 s delay in real time.
  void StartFlying(PlayerController* pc) {
    if (pc->playerID == 2) PressKey(KeyCode::Up); else PressKey(KeyCode::Space);
    Step(1);
    ReleaseKey(pc->playerID == 2 ? KeyCode::Up : KeyCode::Space);
    while (!pc->gameStarted) Step(1);
  }

  GameObject* MakeVolume(const char* name, const char* tag, Vec3 at, Vec3 size, bool trigger = true) {
    GameObject* g = world->CreateGameObject(name, nullptr, scene);
    g->set_tag(tag);
    g->transform()->set_position(at);
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return g;
  }

  GameObject* MakeObstacle(Vec3 at, Vec3 size) {
    GameObject* g = MakeVolume("Obstacle", "Untagged", at, size, false);
    g->set_layer(Layers::NameToLayer("Obstacle"));
    return g;
  }

 private:
  std::vector<std::function<void(InputState&)>> inputActions_;
};

}  // namespace hw::test
