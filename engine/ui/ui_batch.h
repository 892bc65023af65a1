#pragma once
// Turns the canvases into one list of screen-space triangles, batched by
// texture: draw order is canvas order, then hierarchy order within a canvas.
// Plain data, built without GL; the GL pass draws it.
#include <cstdint>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_walk.h"

namespace hw {

struct UiBatch {
  UiTextureRef texture;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  bool scissor = false;  // camera canvases clip to their camera's viewport
  UiRect clip;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;  // positions in screen pixels, colours with alpha applied
  std::vector<std::uint32_t> indices;
  std::vector<UiBatch> batches;
  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

class UiBatcher {
 public:
  // Rebuilds `out` from every canvas of the current world; storage is reused.
  // suspendedOnly: only the canvases drawn while the world is suspended.
  void Build(UiDrawList& out, bool suspendedOnly = false);

 private:
  void AddGraphic(const UiElement& e, UiDrawList& out, bool scissor, const UiRect& clip);
  std::vector<UiElement> elements_;
  UiMesh mesh_;
};

}  // namespace hw
