/*
 * Polls SDL's event queue and turns the events it handles into calls on the shared InputState, or
 * into flags on the WindowEvents that Pump() returns. Window metrics, set from outside or by a
 * size event, persist between pumps and scale the pointer and finger positions that come after.
 * The list of open controllers follows the plug and unplug events, and its handles stay owned here
 * until removal or destruction.
 */
#include "engine/platform/sdl/sdl_event_pump.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/sdl/key_map.h"

namespace hw {

SdlEventPump::SdlEventPump(InputState& input) : input_(input) {
  // Touches are reported as touches; SDL's synthetic mouse copies would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The reverse direction: no touch events made up from the mouse.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    // Remembered so the destructor quits only an initialisation that succeeded; without
    // controllers the rest of the pump still works.
    controllerSubsystem_ = true;
  } else {
    Log::Warning(std::string("[Input] game controllers unavailable: ") + SDL_GetError());
  }
}

SdlEventPump::~SdlEventPump() {
  // Handles are closed while the subsystem behind them is still up.
  for (auto& p : controllers_) SDL_GameControllerClose(p.handle);
  controllers_.clear();
  if (controllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlEventPump::SetWindowMetrics(int windowWidth, int windowHeight, float pixelScale) {
  // Sizes below 1 become 1 and a scale of 0 or less becomes 1, so conversions never multiply by
  // zero or flip sign.
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  pixelScale_ = pixelScale > 0.0f ? pixelScale : 1.0f;
}

WindowEvents SdlEventPump::Pump() {
  WindowEvents out;
  // Starts from the last known size, so a pump without a size event still reports it, with resized
  // false.
  out.drawableWidth = drawableWidth_;
  out.drawableHeight = drawableHeight_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, out);
  return out;
}

void SdlEventPump::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) return;
  std::int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
  // SDL counts opens per device and keeps the same instance id, so closing here gives back just
  // the extra open, and InputState hears of a controller once.
  for (const auto& p : controllers_)
    if (p.id == id) { SDL_GameControllerClose(gc); return; }
  controllers_.push_back({id, gc});
  const char* name = SDL_GameControllerName(gc);
  input_.ControllerAdded(id, name ? name : "");
}

void SdlEventPump::CloseController(std::int32_t instanceId) {
  auto it = std::find_if(controllers_.begin(), controllers_.end(), [&](const Pad& p) { return p.id == instanceId; });
  if (it != controllers_.end()) {
    SDL_GameControllerClose(it->handle);
    controllers_.erase(it);
  }
  input_.ControllerRemoved(instanceId);
}

void SdlEventPump::Handle(const SDL_Event& e, WindowEvents& out) {
  switch (e.type) {
    case SDL_QUIT:
      out.quitRequested = true;
      break;
    case SDL_KEYDOWN:
      input_.KeyDown(KeyFromSdlKeycode(e.key.keysym.sym), e.key.repeat != 0);
      break;
    case SDL_KEYUP:
      input_.KeyUp(KeyFromSdlKeycode(e.key.keysym.sym));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input_.PointerMove(e.motion.x * pixelScale_, e.motion.y * pixelScale_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      float x = e.button.x * pixelScale_, y = e.button.y * pixelScale_;
      if (e.button.button != SDL_BUTTON_LEFT) {
        // Other buttons only move the pointer; they never press or release.
        input_.PointerMove(x, y);
        break;
      }
      if (e.type == SDL_MOUSEBUTTONDOWN) input_.PointerDown(x, y);
      else input_.PointerUp(x, y);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger positions come normalised to the window.
      float x = e.tfinger.x * windowWidth_ * pixelScale_;
      // Half way down a window 720 high at scale 2 gives 0.5 * 720 * 2 = 720 of 1440 drawable
      // pixels.
      float y = e.tfinger.y * windowHeight_ * pixelScale_;
      std::int64_t id = static_cast<std::int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) input_.TouchDown(id, x, y);
      else if (e.type == SDL_FINGERUP) input_.TouchUp(id, x, y);
      else input_.TouchMove(id, x, y);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // The which field is a device index here but an instance id in the removal event, so the two
      // are not interchangeable.
      OpenController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseController(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      input_.KeyDown(KeyFromControllerButton(e.cbutton.button));
      input_.ControllerButton(e.cbutton.which, true);
      break;
    case SDL_CONTROLLERBUTTONUP:
      input_.KeyUp(KeyFromControllerButton(e.cbutton.button));
      input_.ControllerButton(e.cbutton.which, false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
          SDL_Window* w = SDL_GetWindowFromID(e.window.windowID);
          int ww = e.window.data1, wh = e.window.data2, dw = ww, dh = wh;
          // If the window is gone, the event's own size stands in and the scale comes out as 1.
          if (w) {
            SDL_GetWindowSize(w, &ww, &wh);
            SDL_GL_GetDrawableSize(w, &dw, &dh);
          }
          SetWindowMetrics(ww, wh, ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f);
          // Compared before storing. SDL can send both size events for one resize; the second
          // finds no change but leaves the flag set.
          if (dw != drawableWidth_ || dh != drawableHeight_) out.resized = true;
          drawableWidth_ = dw;
          drawableHeight_ = dh;
          out.drawableWidth = dw;
          out.drawableHeight = dh;
          break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          input_.FocusLost();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          minimised_ = false;
          input_.FocusGained();  // back in view (a browser tab shown again)
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          input_.FocusGained();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys released while another window has focus never reach us.
          input_.ReleaseAll();
          input_.FocusLost();
          // Losing focus alone does not set minimised_, so Minimised() keeps its answer.
          out.focusLost = true;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace hw
