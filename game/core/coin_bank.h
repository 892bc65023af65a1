#pragma once
// The coin bank: every change of the "Coin" balance in the preference store goes
// through Store. The balance has two ways of being changed, and both stay:
// - the menu (purchases, the +100 reward) and developer actions set it directly
//   with Store and leave the run's mirror alone;
// - a play scene reads it into SharedCounters::sharedCoins when its first craft
//   starts (LoadMirror) and credits through the mirror (Credit), writing the
//   mirror back each time.
// None of these flushes the store; the callers flush when their step is done.
#include <cstdint>

namespace hw::coins {

// "Coin" as stored (0 when absent).
std::int32_t Balance();
// Writes "Coin": the one place that does.
void Store(std::int32_t balance);
// Start of a play scene: the mirror takes the stored balance.
void LoadMirror();
// A credit of n coins during a run: the mirror first, then the store.
void Credit(std::int32_t n);
// Writes the mirror back to the store unchanged.
void StoreMirror();

}  // namespace hw::coins
