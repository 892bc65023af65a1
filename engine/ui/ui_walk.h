#pragma once
// Walks a canvas's active subtree in draw order (parents before children,
// children in sibling order), carrying the canvas groups' alpha, interactable
// and blocksRaycasts down the tree.
#include <vector>

#include "engine/ui/canvas_group.h"

namespace hw {

class Canvas;
class Graphic;

struct UiElement {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  GroupState group;
};

// Appends the enabled graphics under `canvas` (nested canvases included) to `out`.
void CollectGraphics(Canvas* canvas, std::vector<UiElement>& out);

}  // namespace hw
