#pragma once
// The whole game in this process as a screenshot run draws it, but drawn only from
// a chosen frame on: the frames before run as headless frames do (the same input
// script, the same fixed frame time, no GL work), so a test can look at a moment
// deep into a run without paying for every picture before it. The drawn frames go
// through the window loop's 3D pass and UI pass, in the same stages.
//
//   test::DrawnRun run(options, 640, 360);   // options as for a headless run
//   if (!run.ok()) GTEST_SKIP() << run.why();
//   run.RunTo(300, /*drawFrom=*/290);
//   Image picture = run.Picture();
//   ...switch something off...;  Image without = run.Redraw();
//
// A binary that uses it lists tests/support/gl_context.cpp among its sources.
#include <memory>
#include <string>

#include "app/options.h"
#include "app/startup.h"
#include "engine/core/world.h"
#include "engine/image/image.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/render_pass.h"
#include "engine/ui/ui_render_pass.h"
#include "engine/ui/ui_system.h"
#include "tests/support/gl_context.h"

namespace hw::test {

class DrawnRun {
 public:
  // The picture size is the shared GL context's (the first size any test asked for).
  DrawnRun(const app::Options& o, int width, int height) : options_(o) {
    GlContext& gl = SharedGl(width, height);
    if (!gl.renderer) {
      why_ = "no GL context: " + gl.why;
      return;
    }
    gl_ = &gl;
    if (!options_.inputFile.empty() && !script_.LoadFile(options_.inputFile, why_)) return;
    world_ = std::make_unique<World>();
    const int w = gl.window->DrawableWidth(), h = gl.window->DrawableHeight();
    Camera::SetScreenSize(w, h);
    gl.renderer->SetScreenSize(w, h);
    if (!startup_.Begin(options_)) {
      why_ = "the first scene could not be loaded";
      return;
    }
    world_->AddHook(FrameStage::Input, [this] { script_.Apply(frame_, Input::State()); });
    // The window loop's two passes, run only on the frames that are drawn.
    scene_ = &world_->Extension<RenderPass>();
    scene_->SetRenderer(gl.renderer.get());
    ui_ = &world_->Extension<UiRenderPass>();
    ui_->SetRenderer(gl.renderer.get());
    UiSystem::Current().SetScreenSize(w, h);
    world_->AddHook(FrameStage::Render, [this] {
      if (drawing_) scene_->Render();
    });
    world_->AddHook(FrameStage::RenderUi, [this] {
      if (drawing_) ui_->Render();
    });
    ok_ = true;
  }
  ~DrawnRun() {
    if (ok_) startup_.End();
    world_.reset();
    Input::State().ReleaseAll();
  }
  DrawnRun(const DrawnRun&) = delete;
  DrawnRun& operator=(const DrawnRun&) = delete;

  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }
  World& world() { return *world_; }
  // The number of frames run so far (the next frame's number in the script).
  int frame() const { return frame_; }

  // Runs frames up to `frame` (exclusive); the frames from `drawFrom` on are drawn.
  void RunTo(int frame, int drawFrom) {
    for (; frame_ < frame; ++frame_) {
      drawing_ = frame_ >= drawFrom;
      world_->RunFrame(static_cast<float>(options_.dt));
      if (drawing_) gl_->renderer->FinishFrame();
    }
    drawing_ = false;
  }
  // The last frame as drawn (top row first).
  Image Picture() { return gl_ ? gl_->renderer->ReadPixels() : Image{}; }
  // The world as it is now drawn again, without running a frame: after switching
  // something off, the picture of the same moment without it.
  Image Redraw() {
    scene_->Render();
    ui_->Render();
    gl_->renderer->FinishFrame();
    return Picture();
  }

 private:
  app::Options options_;
  GlContext* gl_ = nullptr;
  RenderPass* scene_ = nullptr;
  UiRenderPass* ui_ = nullptr;
  ScriptedInput script_;
  std::unique_ptr<World> world_;
  app::Startup startup_;
  std::string why_;
  int frame_ = 0;
  bool ok_ = false;
  bool drawing_ = false;
};

}  // namespace hw::test
