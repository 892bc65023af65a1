#include <SDL.h>

#include "engine/ui/pointer_events.h"

namespace hw {

void Cursor::SetDefault() {
  // Only when a window system is up; tests and the headless runner have none.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (SDL_Cursor* c = SDL_GetDefaultCursor()) SDL_SetCursor(c);
}

}  // namespace hw
