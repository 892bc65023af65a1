#pragma once
// A world with one scene, a fixed drawable size and scripted pointer input.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace hw::test {

class UiWorld {
 public:
  UiWorld(int w = 800, int h = 600) {
    Input::State().ReleaseAll();
    world.CreateScene("UiTest");
    UiSystem::Current().SetScreenSize(w, h);
    world.AddHook(FrameStage::Input, [this]() {
      auto now = std::move(pending);
      pending.clear();
      for (auto& f : now) f();
    });
  }
  ~UiWorld() { Input::State().ReleaseAll(); }

  Canvas* MakeCanvas(const std::string& name, int order = 0) {
    GameObject* g = world.CreateGameObject(name);
    g->AddComponent<RectTransformUI>();
    Canvas* c = g->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
  }
  // An element under `parent` with the given anchors, pivot, position and size.
  RectTransformUI* MakeRect(const std::string& name, GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos,
                            Vec2 size) {
    GameObject* g = world.CreateGameObject(name, parent->transform());
    auto* r = g->AddComponent<RectTransformUI>();
    r->anchorMin = aMin;
    r->anchorMax = aMax;
    r->pivot = pivot;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return r;
  }
  EventSystem* MakeEventSystem() { return world.CreateGameObject("EventSystem")->AddComponent<EventSystem>(); }

  // Pointer actions in window pixels (y down), applied at the start of the next frame.
  void MoveTo(float x, float y) { pending.push_back([=] { Input::State().PointerMove(x, y); }); }
  void Down(float x, float y) { pending.push_back([=] { Input::State().PointerDown(x, y); }); }
  void Up(float x, float y) { pending.push_back([=] { Input::State().PointerUp(x, y); }); }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world.RunFrame(1.0f / 60.0f);
  }
  // Window (y-down) pixels from UI screen (y-up) pixels.
  float WinY(float screenY) const { return static_cast<float>(UiSystem::Current().ScreenHeight()) - screenY; }
  void ClickScreen(Vec2 p) {
    MoveTo(p.x, WinY(p.y));
    Frame();
    Down(p.x, WinY(p.y));
    Frame();
    Up(p.x, WinY(p.y));
    Frame();
  }

  World world;
  std::vector<std::function<void()>> pending;
};

}  // namespace hw::test
