#pragma once
namespace hw {
// The run control components: game manager, level manager, revival countdown,
// progress bars, the fail screen's bar and the finish line glow.
void RegisterRunTypes();
}  // namespace hw
