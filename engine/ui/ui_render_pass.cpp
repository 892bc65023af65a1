/*
 * Runs the UI from a hook on the world's RenderUi stage: takes the layout size from the window,
 * creates the GL renderer on the first run that has a context, then batches the canvases and draws
 * the list. The pass is a world extension, so repeated installs share one instance and one hook.
 */
#include "engine/ui/ui_render_pass.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/ui/ui_system.h"

namespace hw {

UiRenderPass& UiRenderPass::Install(World& world, Window* window, Renderer* renderer) {
  UiRenderPass& pass = world.Extension<UiRenderPass>();
  pass.window_ = window;
  // A null renderer leaves the one set earlier in place.
  if (renderer) pass.SetRenderer(renderer);
  if (!pass.hook_) pass.hook_ = world.AddHook(FrameStage::RenderUi, [&pass]() { pass.Render(); });
  return pass;
}

void UiRenderPass::SetRenderer(Renderer* renderer) {
  renderer_ = renderer;
  if (gl_) gl_->SetRenderer(renderer);
}

void UiRenderPass::Render() {
  UiSystem& ui = UiSystem::Current();
  if (window_) {
    ui.SetScreenSize(window_->DrawableWidth(), window_->DrawableHeight());
    ui.SetPixelsPerWindowUnit(window_->PixelScale());
  }
  if (!HasCurrentGlContext()) return;
  if (!gl_ && !failed_) {
    std::string why;
    gl_ = UiGlRenderer::Create(&why);
    if (!gl_) {
      // Latched, so creation is tried once and the error is not logged again every frame.
      failed_ = true;
      Log::Error("[UI] cannot draw the UI: " + why);
    } else {
      // SetRenderer may have run before gl_ existed, so the stored pointer is handed over here.
      gl_->SetRenderer(renderer_);
    }
  }
  if (!gl_) return;
  const World* world = World::Current();
  batcher_.Build(list_, world && world->FrameSuspended());
  gl_->Draw(list_, ui.ScreenWidth(), ui.ScreenHeight());
}

}  // namespace hw
