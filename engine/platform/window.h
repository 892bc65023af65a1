#pragma once
// The SDL2 window and its GL context. The context is GL ES 3.0 where the driver
// offers it, else desktop GL 3.3 core; shaders are written for ES 3.0 and patched
// on desktop GL (see PatchShaderVersion).
//
// Headless runs use SDL's offscreen video driver (EGL on Mesa's llvmpipe) or an
// X server such as Xvfb; a hidden window is still a real GL drawable.
#include <memory>
#include <string>

struct SDL_Window;

namespace hw {

struct WindowSettings {
  std::string title = "Hoopwing";
  int width = 1280;   // window size in screen coordinates
  int height = 720;
  bool resizable = true;
  bool highDpi = true;
  bool hidden = false;  // headless tests and off-screen rendering
  bool vsync = true;
  int depthBits = 24;
};

class Window {
 public:
  // Initialises SDL video when needed and opens the window with a current GL
  // context. Returns nullptr and a reason in *error when either cannot be made.
  static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int Width() const;            // window size in screen coordinates
  int Height() const;
  int DrawableWidth() const;    // framebuffer size in pixels (larger on high-DPI screens)
  int DrawableHeight() const;
  float PixelScale() const;     // drawable width / window width

  void SwapBuffers();
  void MakeCurrent();
  // Vsync on or off; returns false when the driver refuses.
  bool SetVsync(bool on);
  bool IsDesktopGl() const { return desktopGl_; }
  const std::string& GlVersion() const { return glVersion_; }
  const std::string& GlRenderer() const { return glRenderer_; }
  const char* VideoDriver() const;
  SDL_Window* Native() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool desktopGl_ = false;
  std::string glVersion_;
  std::string glRenderer_;
};

// Shaders are written as "#version 300 es"; desktop GL gets "#version 330 core"
// and the precision statements are left in (they are accepted and ignored there).
std::string PatchShaderVersion(const std::string& source, bool desktopGl);

}  // namespace hw
