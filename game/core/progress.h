#pragma once
// Shared rules over the preference store: level unlocking, coin banking and the
// hand-off from a finished run back to the menu's level panel.

namespace hw::progress {

inline constexpr int kTotalLevels = 20;

// Level 0 is always open; level i opens when level i-1's best progress is 100 or more.
bool IsLevelUnlocked(int levelIndex);
// Whether any level has been finished (its best progress is 100 or more).
bool AnyLevelFinished();
// Developer action: every level's progress set to 100.
void UnlockAllLevels();

// A credit of n coins during a run (coins::Credit), flushed.
void BankCoins(int n);

// Written by a play scene returning to the level panel (two-player: mode 2).
void WriteMenuHandOff(bool fromTwoPlayer);
// Read once by the menu: 0 for none (show the title view), else the panel mode
// (1 single-player levels, 2 two-player levels). Deletes both keys.
int ConsumeMenuHandOff();

}  // namespace hw::progress
