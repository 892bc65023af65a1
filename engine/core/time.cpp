/*
 * Returns the shared clock to its defaults, including time scale, fixed step and target frame
 * rate.
 */
#include "engine/core/time.h"

namespace hw {

void Time::Reset() { s_ = detail::TimeState{}; }

}  // namespace hw
