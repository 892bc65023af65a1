#pragma once
// A window with a current GL context, as the platform opens it (see platform.h;
// the desktop one lives in sdl/). The context is GL ES 3.0 where the driver
// offers it, else desktop GL 3.3 core; shaders are written for ES 3.0 and
// patched on desktop GL (see PatchShaderVersion).
//
// Headless runs use SDL's offscreen video driver (EGL on Mesa's llvmpipe) or an
// X server such as Xvfb; a hidden window is still a real GL drawable.
#include <memory>
#include <string>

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
  // Opens a window with a current GL context through the installed platform.
  // Returns nullptr and a reason in *error when either cannot be made.
  static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string* error = nullptr);
  virtual ~Window() = default;

  virtual int Width() const = 0;          // window size in screen coordinates
  virtual int Height() const = 0;
  virtual int DrawableWidth() const = 0;  // framebuffer size in pixels (larger on high-DPI screens)
  virtual int DrawableHeight() const = 0;
  float PixelScale() const;               // drawable width / window width

  virtual void SwapBuffers() = 0;
  virtual void MakeCurrent() = 0;
  // Vsync on or off; returns false when the driver refuses.
  virtual bool SetVsync(bool on) = 0;
  // The refresh rate of the display the window is on, in whole hertz; 0 when unknown.
  virtual int RefreshRate() const { return 0; }
  bool IsDesktopGl() const { return desktopGl_; }
  const std::string& GlVersion() const { return glVersion_; }
  const std::string& GlRenderer() const { return glRenderer_; }
  // The platform's name for its video driver ("x11", "offscreen", ...).
  virtual const char* VideoDriver() const = 0;

 protected:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  bool desktopGl_ = false;
  std::string glVersion_;
  std::string glRenderer_;
};

// Shaders are written as "#version 300 es"; desktop GL gets "#version 330 core"
// and the precision statements are left in (they are accepted and ignored there).
std::string PatchShaderVersion(const std::string& source, bool desktopGl);

}  // namespace hw
