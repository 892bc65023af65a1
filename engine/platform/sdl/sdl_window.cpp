/*
 * Opens an SDL window paired with a GL context and answers size, swap, vsync and display queries
 * on that pair. Open brings SDL video up, then tries an ES and a desktop context in turn, keeping
 * the first pair that passes the version check. The object owns both handles and destroys them
 * with itself, while SDL video stays up for later windows.
 */
#include "engine/platform/sdl/sdl_window.h"

#include <SDL.h>

#include "engine/platform/gl.h"

#include "engine/core/log.h"

namespace hw {
namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

bool EnsureVideo(std::string* error) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SetError(error, std::string("SDL video init failed: ") + SDL_GetError());
    return false;
  }
  return true;
}

// SDL keeps these attributes globally and reads them when the window and context are made, so they
// must be set before SDL_CreateWindow. The reset drops whatever the previous attempt left. ES asks
// for 3.0, desktop core for 3.3.
void SetContextAttributes(bool es, int depthBits) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& s, std::string* error) {
  if (!EnsureVideo(error)) return nullptr;
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (s.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  std::string lastError;
  // ES 3.0 first (the level the renderer targets), then desktop 3.3 core.
  for (bool es : {true, false}) {
    SetContextAttributes(es, s.depthBits);
    SDL_Window* win = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       s.width, s.height, flags);
    if (!win) {
      lastError = std::string("cannot open a window: ") + SDL_GetError();
      continue;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
      lastError = std::string("cannot create a GL context: ") + SDL_GetError();
      SDL_DestroyWindow(win);
      continue;
    }
    w->window_ = win;
    w->context_ = ctx;
    // Creating the context also made it current, which these GL queries depend on.
    w->desktopGl_ = GlIsDesktop();
    int version = GlVersionNumber();
    if (version < 30) {
      lastError = "GL version too old: " + std::to_string(version);
      SDL_GL_DeleteContext(ctx);
      SDL_DestroyWindow(win);
      // The same object serves the next attempt, so its handles are cleared: the destructor would
      // otherwise destroy them a second time, and a null window_ is what marks failure after the
      // loop.
      w->window_ = nullptr;
      w->context_ = nullptr;
      continue;
    }
    break;
  }
  if (!w->window_) {
    // When both attempts fail, the caller gets the reason of the second, the desktop one.
    SetError(error, lastError);
    return nullptr;
  }
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString may return null, from which a std::string must not be built.
  w->glVersion_ = v ? v : "";
  w->glRenderer_ = r ? r : "";
  w->SetVsync(s.vsync);
  Log::Info("[Window] " + std::string(w->VideoDriver()) + ", " + w->glVersion_ + " on " + w->glRenderer_);
  return w;
}

// The context goes first, while the window it was made for still exists.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
}

int SdlWindow::Width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int SdlWindow::Height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

// Pixels, not screen coordinates: a 1280-wide window on a display scaled by 2 gives 2560 here and
// 1280 from Width.
int SdlWindow::DrawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::DrawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void SdlWindow::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

bool SdlWindow::SetVsync(bool on) {
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  // Adaptive vsync first; plain vsync when the driver lacks it.
  if (SDL_GL_SetSwapInterval(-1) == 0) return true;
  return SDL_GL_SetSwapInterval(1) == 0;
}

int SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_);
  // A negative index means SDL could not tell the display; that, a failed mode query and an
  // unspecified rate all end as 0.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

const char* SdlWindow::VideoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

}  // namespace hw
