#pragma once

namespace hw {

// The ring breaking, flashes, scene tweens, proximity triggers and combo-lit scenery.
void RegisterEffectsTypes();

}  // namespace hw
