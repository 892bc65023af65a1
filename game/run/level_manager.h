#pragma once
// The level scene's level switch: the child of levelsParent at "LevelIndex" is
// the only one on, and every screen shows its number. Leaving a level goes back
// to the menu's level panel (the hand-off keys) with the run's coins banked once
// more, or twice more after a rewarded advertisement; restarts reload the scene.
// A stored index outside the levels (a damaged or hand-edited store) is clamped
// to the nearest level, written back and logged once.
#include <cstdint>

#include "engine/core/component.h"

namespace hw {

class Text;

class LevelManager : public Component {
 public:
  Ref<GameObject> levelsParent;
  Ref<Text> levelcount;
  Ref<Text> levelcountPauseMenu;
  Ref<Text> levelcountCompletedScreen;
  Ref<Text> levelcountFailScreen;
  std::int32_t currentLevelIndex = 0;
  bool isMultiplayer = false;

  void Awake() override;
  void Start() override;
  void NextLevel();
  void NextLevel2X();
  void PreviousLevel();
  void RestartLevel();
  // The number of levels under levelsParent.
  int LevelCount() const;

 private:
  void ClampStoredLevelIndex();
  void BankRunCoins(int times);
  void ResetCraftCheckpoint();
  Routine ReloadAfterFrame(bool restart);
};

}  // namespace hw
