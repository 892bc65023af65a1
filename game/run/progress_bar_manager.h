#pragma once
// Animated in-run progress bars per player and the level's best figure, read
// from the scene's game manager. A bar's tween restarts only when the value it
// shows changes.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace hw {

class GameManager;
class Slider;
class Text;

class ProgressBarManager : public Component {
 public:
  Ref<Slider> player1ProgressBar;
  Ref<Slider> player2ProgressBar;
  Ref<Text> player1ProgressText;
  Ref<Text> player2ProgressText;
  Ref<Text> bestProgressText;
  Color player1Color{0, 0, 1, 1};
  Color player2Color{1, 0, 0, 1};
  Color bestProgressColor{0, 1, 0, 1};
  float animationDuration = 0.5f;
  Ease animationEase = Ease::OutQuad;
  Ref<GameObject> player2UI;
  Ref<GameObject> bestProgressUI;
  Ref<GameManager> gameManager;
  bool isMultiplayerMode = false;
  float currentPlayer1Progress = 0.0f;
  float currentPlayer2Progress = 0.0f;
  float currentBestProgress = 0.0f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void SetPlayer2Progress(float progress);
  void ResetProgressBars();
  void UpdateBestProgressUI();
  bool IsMultiplayerMode() const { return isMultiplayerMode; }
  float GetPlayer2ProgressFromGameManager() const;

 private:
  void SetUpBar(Slider* bar, Color fill);
  void AnimateBar(Slider* bar, float target);
  void RefreshTexts();
  void PlayCompletionAnimation();
};

}  // namespace hw
