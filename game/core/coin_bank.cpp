/*
 * Moves the coin balance between the preference store and the run's in-memory mirror.
 */
#include "game/core/coin_bank.h"

#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/core/shared_counters.h"

namespace hw::coins {

std::int32_t Balance() { return Prefs::GetInt(keys::kCoin, 0); }

void Store(std::int32_t balance) { Prefs::SetInt(keys::kCoin, balance); }

void LoadMirror() { SharedCounters::sharedCoins = Balance(); }

// Needs a loaded mirror: the sum starts there, so a stale mirror overwrites the stored balance.
void Credit(std::int32_t n) {
  SharedCounters::sharedCoins += n;
  Store(SharedCounters::sharedCoins);
}

void StoreMirror() { Store(SharedCounters::sharedCoins); }

}  // namespace hw::coins
