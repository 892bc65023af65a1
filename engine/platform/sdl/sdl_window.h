#pragma once
// The desktop window: SDL2 with a GL ES 3.0 (else desktop 3.3 core) context.
#include <memory>
#include <string>

#include "engine/platform/window.h"

struct SDL_Window;

namespace hw {

class SdlWindow : public Window {
 public:
  // Initialises SDL video when needed; null and the reason when it cannot open.
  static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string* error);
  ~SdlWindow() override;

  int Width() const override;
  int Height() const override;
  int DrawableWidth() const override;
  int DrawableHeight() const override;
  void SwapBuffers() override;
  void MakeCurrent() override;
  bool SetVsync(bool on) override;
  int RefreshRate() const override;
  const char* VideoDriver() const override;
  SDL_Window* Native() const { return window_; }

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace hw
