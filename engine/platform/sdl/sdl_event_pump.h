#pragma once
// SDL2's event queue into an InputState (see event_pump.h for the contract).
#include <cstdint>
#include <vector>

#include "engine/platform/event_pump.h"

union SDL_Event;
struct _SDL_GameController;

namespace hw {

class SdlEventPump : public EventPump {
 public:
  // Opens the game-controller subsystem so hot-plugged pads are seen.
  explicit SdlEventPump(InputState& input);
  ~SdlEventPump() override;

  void SetWindowMetrics(int windowWidth, int windowHeight, float pixelScale) override;
  WindowEvents Pump() override;
  // One event; Pump() calls it and tests push synthetic events through it.
  void Handle(const SDL_Event& event, WindowEvents& out);
  bool Minimised() const override { return minimised_; }
  int ControllerCount() const override { return static_cast<int>(controllers_.size()); }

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
