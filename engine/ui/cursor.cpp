/*
 * Passes the request for the default cursor on to the platform.
 */
#include "engine/platform/platform.h"
#include "engine/ui/pointer_events.h"

namespace hw {

void Cursor::SetDefault() { Platform::Get().SetDefaultCursor(); }

}  // namespace hw
