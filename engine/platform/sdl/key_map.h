#pragma once
// SDL keycodes and controller buttons to the engine's KeyCode.
#include <cstdint>

#include "engine/input/input.h"

namespace hw {

// An SDL_Keycode value (SDLK_*). Keys the game has no code for give KeyCode::None.
KeyCode KeyFromSdlKeycode(std::int32_t sdlKeycode);
// An SDL_GameControllerButton value, laid out like the usual pad mapping:
// A, B, X, Y = buttons 0..3, left/right shoulder = 4, 5, back = 6, start = 7.
KeyCode KeyFromControllerButton(int sdlButton);

}  // namespace hw
