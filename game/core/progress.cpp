/*
 * Turns preference keys into level, coin and menu hand-off rules without holding state of its own;
 * each writer ends with a flush.
 */
#include "game/core/progress.h"

#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/core/coin_bank.h"

namespace hw::progress {

bool IsLevelUnlocked(int levelIndex) {
  // Handles negatives before a key is formed. Level 3 reads level 2's progress: 99.9 keeps it
  // shut, 100 opens it.
  if (levelIndex <= 0) return levelIndex == 0;
  return Prefs::GetFloat(keys::LevelProgress(levelIndex - 1), 0.0f) >= 100.0f;
}

bool AnyLevelFinished() {
  for (int i = 0; i < kTotalLevels; ++i)
    if (Prefs::GetFloat(keys::LevelProgress(i), 0.0f) >= 100.0f) return true;
  return false;
}

void UnlockAllLevels() {
  for (int i = 0; i < kTotalLevels; ++i) Prefs::SetFloat(keys::LevelProgress(i), 100.0f);
  Prefs::Flush();
}

void BankCoins(int n) {
  coins::Credit(n);
  Prefs::Flush();
}

void WriteMenuHandOff(bool fromTwoPlayer) {
  Prefs::SetInt(keys::kReturnFromGame, 1);
  Prefs::SetInt(keys::kOpenPanelMode, fromTwoPlayer ? 2 : 1);
  Prefs::Flush();
}

int ConsumeMenuHandOff() {
  if (Prefs::GetInt(keys::kReturnFromGame, 0) != 1) return 0;
  // Any stored mode but 2 becomes 1, leaving 0 to mean no hand-off.
  int mode = Prefs::GetInt(keys::kOpenPanelMode, keys::kDefaultOpenPanelMode) == 2 ? 2 : 1;
  Prefs::DeleteKey(keys::kReturnFromGame);
  Prefs::DeleteKey(keys::kOpenPanelMode);
  Prefs::Flush();
  return mode;
}

}  // namespace hw::progress
