#pragma once
// Drains the window system's events into an InputState and reports what
// happened to the window (see platform.h for who makes one; sdl/ has the desktop
// one). Pointer and touch positions are in drawable pixels with y down (window
// coordinates times the pixel scale), so they match what is drawn on high-DPI screens.
#include <memory>

#include "engine/input/input.h"

namespace hw {

struct WindowEvents {
  bool quitRequested = false;
  bool resized = false;     // the drawable size changed this pump
  int drawableWidth = 0;    // last reported drawable size
  int drawableHeight = 0;
  bool focusLost = false;
};

class EventPump {
 public:
  // Through the installed platform.
  static std::unique_ptr<EventPump> Create(InputState& input);
  virtual ~EventPump() = default;

  // Window size and pixel scale used for touch and pointer conversion.
  virtual void SetWindowMetrics(int windowWidth, int windowHeight, float pixelScale) = 0;
  // Polls every waiting event. The returned flags cover this pump only, except
  // Minimised(), which holds until the window is restored.
  virtual WindowEvents Pump() = 0;
  // True while the window is minimised: the loop stops accumulating game time.
  virtual bool Minimised() const = 0;
  virtual int ControllerCount() const = 0;

 protected:
  EventPump() = default;
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;
};

}  // namespace hw
