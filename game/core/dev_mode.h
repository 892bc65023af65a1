#pragma once
// Whether the developer actions (unlock all, coins, level jump, wiping every key)
// may be reached. Off unless the game was started with --dev: deleting every key
// wipes a player's progress. Per process.
namespace hw::dev {

bool Enabled();
void SetEnabled(bool on);

}  // namespace hw::dev
