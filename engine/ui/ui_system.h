#pragma once
// Per-world UI state: the drawable size the UI lays out in and the enabled
// canvases. Layout is computed from these on demand, so a new screen size
// lays everything out again on the next query or draw.
#include <vector>

#include "engine/core/world.h"

namespace hw {

class Canvas;

class UiSystem {
 public:
  // The state of the current world (made on first use).
  static UiSystem& Current();
  static UiSystem* Find();  // nullptr when no world or no UI state yet

  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  // Sizes below 1 are taken as 1.
  void SetScreenSize(int width, int height);
  // Screen pixels per window unit (the units the device's safe-area insets come
  // in): above 1 on high-density screens. Values not above 0 are taken as 1.
  float PixelsPerWindowUnit() const { return pixelsPerWindowUnit_; }
  void SetPixelsPerWindowUnit(float k) { pixelsPerWindowUnit_ = k > 0 ? k : 1.0f; }
  // Raised-by-counter: changes whenever the screen size does.
  unsigned ScreenVersion() const { return screenVersion_; }

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  // Enabled root canvases in draw order: camera-space ones first, then overlays;
  // within each, lower sorting order first (ties: the order they were enabled in).
  const std::vector<Canvas*>& CanvasesInDrawOrder();

 private:
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
  unsigned screenVersion_ = 1;
  float pixelsPerWindowUnit_ = 1.0f;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> sorted_;
};

}  // namespace hw
