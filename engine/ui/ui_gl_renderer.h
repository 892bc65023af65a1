#pragma once
// Draws a UiDrawList with GL (ES 3.0 level): one program, alpha blending,
// textures uploaded on first use and again when their pixels change, glyph
// atlas pages uploaded when dirty. Needs a current context.
#include <memory>
#include <string>

#include "engine/ui/ui_batch.h"

namespace hw {

class Renderer;

class UiGlRenderer {
 public:
  // nullptr and a reason when there is no context or the shaders do not build.
  static std::unique_ptr<UiGlRenderer> Create(std::string* error = nullptr);
  ~UiGlRenderer();
  UiGlRenderer(const UiGlRenderer&) = delete;
  UiGlRenderer& operator=(const UiGlRenderer&) = delete;

  // The 3D renderer whose render targets RawImages may show (nullptr: such images
  // are skipped with a warning). It must outlive this object or be unset first.
  void SetRenderer(Renderer* renderer);
  // Draws over whatever the framebuffer holds, in a drawable of this size.
  void Draw(const UiDrawList& list, int drawableWidth, int drawableHeight);
  int LastDrawCalls() const { return drawCalls_; }

  struct State;

 private:
  UiGlRenderer();
  std::unique_ptr<State> gl_;
  int drawCalls_ = 0;
};

// True when a GL context is current on this thread.
bool HasCurrentGlContext();

}  // namespace hw
