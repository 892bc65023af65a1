#pragma once
// The root of a UI tree. A screen-space overlay canvas covers the whole
// drawable; a camera-space canvas covers its camera's viewport and is drawn
// with the 3D views under every overlay. Higher sortingOrder draws on top.
//
// Canvas units are pixels divided by the scale factor, which a CanvasScaler on
// the same object works out from a reference resolution.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene_render/camera.h"
#include "engine/ui/ui_geometry.h"

namespace hw {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Camera of a camera-space canvas. A handle: a destroyed camera reads as none,
  // and without one the canvas is drawn as an overlay.
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;
  int sortingOrder = 0;
  // Used when no CanvasScaler is on the object.
  float scaleFactor = 1.0f;
  // Drawn (alone with the other such canvases) while the world is suspended: the
  // card of a full-screen advertisement. Every other canvas waits for the game.
  bool drawnWhileSuspended = false;

  void OnEnable() override;
  void OnDisable() override;

  bool IsOverlay() const { return renderMode == RenderMode::ScreenSpaceOverlay || !worldCamera.Get(); }
  // A canvas with no enabled canvas above it; nested canvases draw with their root.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The scale factor in force (the scaler's when there is one).
  float ScaleFactor() const;
  // The part of the drawable the canvas covers, in screen pixels (bottom-left origin).
  UiRect PixelRect() const;
  // Canvas units to screen pixels; the canvas rectangle is centred on its pivot.
  Affine2 CanvasToScreen() const;
  // Size of the canvas in canvas units.
  Vec2 Size() const;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;  // ConstantPixelSize
  Vec2 referenceResolution{800, 600};
  // 0: match the width, 1: match the height, between: blend on a log scale.
  float matchWidthOrHeight = 0.0f;

  // The scale for a canvas of this pixel size.
  float Compute(float pixelWidth, float pixelHeight) const;
};

}  // namespace hw
