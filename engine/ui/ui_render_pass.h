#pragma once
// The UI's part of the frame: lays the canvases out for the drawable size and
// draws them over the 3D views. Install it after the cameras' render hook so
// it runs after them; without a GL context it only keeps the layout size.
#include <memory>

#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_gl_renderer.h"

namespace hw {

class Renderer;
class Window;
class World;

class UiRenderPass {
 public:
  // Adds the pass to the world's render stage; the drawable size comes from the
  // window (nullptr: whatever UiSystem::SetScreenSize was given).
  // `renderer` is the 3D renderer whose render targets RawImages show (nullptr:
  // those are skipped); it must outlive the pass or be replaced first.
  static UiRenderPass& Install(World& world, Window* window, Renderer* renderer = nullptr);
  void SetRenderer(Renderer* renderer);
  // Lays out and draws now.
  void Render();

  const UiDrawList& LastList() const { return list_; }

 private:
  Window* window_ = nullptr;
  Renderer* renderer_ = nullptr;
  int hook_ = 0;
  bool failed_ = false;
  UiBatcher batcher_;
  UiDrawList list_;
  std::unique_ptr<UiGlRenderer> gl_;
};

}  // namespace hw
