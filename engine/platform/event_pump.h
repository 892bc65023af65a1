#pragma once
// Drains SDL's event queue into an InputState and reports what happened to the
// window. Pointer and touch positions are in drawable pixels with y down (window
// coordinates times the pixel scale), so they match what is drawn on high-DPI screens.
#include <cstdint>
#include <vector>

#include "engine/input/input.h"

union SDL_Event;
struct _SDL_GameController;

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
  // Opens the game-controller subsystem so hot-plugged pads are seen.
  explicit EventPump(InputState& input);
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // Window size and pixel scale used for touch and pointer conversion.
  void SetWindowMetrics(int windowWidth, int windowHeight, float pixelScale);
  // Polls every waiting event. The returned flags cover this pump only, except
  // Minimised(), which holds until the window is restored.
  WindowEvents Pump();
  // One event; Pump() calls it and tests push synthetic events through it.
  void Handle(const SDL_Event& event, WindowEvents& out);
  // True while the window is minimised: the loop stops accumulating game time.
  bool Minimised() const { return minimised_; }
  int ControllerCount() const { return static_cast<int>(controllers_.size()); }

 private:
  void OpenController(int deviceIndex);
  void CloseController(std::int32_t instanceId);

  InputState& input_;
  bool controllerSubsystem_ = false;
  bool minimised_ = false;
  int windowWidth_ = 1;
  int windowHeight_ = 1;
  float pixelScale_ = 1.0f;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  struct Pad { std::int32_t id; _SDL_GameController* handle; };
  std::vector<Pad> controllers_;
};

}  // namespace hw
