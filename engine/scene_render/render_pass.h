#pragma once
// The 3D part of the frame: on the world's render stage it gathers the enabled
// mesh renderers, trails and particle systems, and draws every enabled camera by
// depth into its viewport or target texture. Bodies with interpolation are drawn
// between their last two physics poses.
//
// Only a run with a GL context installs it (the window loop, screenshots, GL
// tests); headless runs never do, so drawing costs them nothing.
#include <memory>
#include <vector>

#include "engine/render/renderer.h"

namespace hw {

class Camera;
class World;

class RenderPass {
 public:
  // Adds the pass to the world's render stage, drawing with `renderer` (which must
  // outlive the world or be replaced first). Installing again only swaps the renderer.
  static RenderPass& Install(World& world, Renderer* renderer);
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }

  // Gathers and draws every camera now (the render hook calls this).
  void Render();
  // Gathers and draws one camera now (previews into render textures).
  void RenderOne(Camera& camera);

  int LastDrawCount() const { return lastDrawCount_; }

 private:
  void Gather(const CameraView* facing);
  void PrepareEnvironment();

  Renderer* renderer_ = nullptr;
  int hook_ = 0;
  int lastDrawCount_ = 0;
  std::vector<Camera*> cameras_;
  std::vector<const CameraView*> views_;
  std::shared_ptr<Material> particleDefault_;
};

}  // namespace hw
