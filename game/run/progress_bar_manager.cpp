/*
 * Mirrors the game manager's progress figures on sliders and texts. Start finds the manager, picks
 * the one- or two-player layout and sets the bars up; each Update then compares the manager's
 * figures with the copies kept here. A changed figure is copied and starts a bar tween, while the
 * texts are written straight from the copies. A text therefore jumps to the new value at once and
 * its bar glides after it.
 */
#include "game/run/progress_bar_manager.h"

#include <cstdio>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/transform.h"
#include "engine/l10n/localization.h"
#include "engine/tween/tweens.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/scene_names.h"
#include "game/core/word_ids.h"
#include "game/run/game_manager.h"

namespace hw {

namespace {

// Gives nullptr for a missing bar, fill rect or image, and the callers then skip the colouring.
UIImage* FillImage(Slider* bar) {
  if (!bar) return nullptr;
  RectTransformUI* fill = bar->fillRect.Get();
  return fill ? fill->GetComponent<UIImage>() : nullptr;
}

// Writes "<word>: {value:F1}%" (the word in the player's language, the English one
// without a word table) without building a new string when it did not change.
void SetFigure(Text* t, WordIDs word, const char* fallback, float value) {
  if (!t) return;
  std::string_view name = l10n::Localization::Global().Text(static_cast<int>(word));
  if (name.empty()) name = fallback;
  char buf[96];
  // A string_view need not end in a null character, so its length is passed as the precision. A
  // long word is cut to fit the buffer; a best of 42.5 with the English word gives "BEST: 42.5%".
  std::snprintf(buf, sizeof buf, "%.*s: %.1f%%", static_cast<int>(name.size()), name.data(),
                static_cast<double>(value));
  if (t->text != buf) t->text = buf;
}

}  // namespace

void ProgressBarManager::Start() {
  gameManager = FindObjectOfType<GameManager>();
  // Without a manager nothing is set up, and Update returns early as well.
  if (!gameManager) return;
  isMultiplayerMode = scenes::IsTwoPlayer(scenes::ActiveSceneName());
  if (GameObject* p2 = player2UI.Get()) p2->SetActive(isMultiplayerMode);
  if (GameObject* best = bestProgressUI.Get()) best->SetActive(true);
  SetUpBar(player1ProgressBar.Get(), player1Color);
  SetUpBar(player2ProgressBar.Get(), player2Color);
  RefreshTexts();
}

void ProgressBarManager::SetUpBar(Slider* bar, Color fill) {
  if (!bar) return;
  // A range of 0 to 100 lets a percentage serve directly as the slider's value.
  bar->minValue = 0.0f;
  bar->maxValue = 100.0f;
  bar->SetValueWithoutNotify(0.0f);
  if (UIImage* img = FillImage(bar)) img->color = fill;
}

void ProgressBarManager::Update() {
  GameManager* gm = gameManager.Get();
  if (!gm) return;
  // Exact comparison of floats works here because the kept value is a plain copy of the manager's
  // figure, not a computed one.
  if (gm->currentProgress != currentPlayer1Progress) {
    currentPlayer1Progress = gm->currentProgress;
    AnimateBar(player1ProgressBar.Get(), currentPlayer1Progress);
  }
  if (isMultiplayerMode && gm->player2Progress != currentPlayer2Progress) {
    currentPlayer2Progress = gm->player2Progress;
    AnimateBar(player2ProgressBar.Get(), currentPlayer2Progress);
  }
  // The flash is tied to the change, not to the level of the figure, so a best that stays at 100
  // does not flash every frame. With the copy still at 0, a best of 100 from an earlier run
  // flashes when it is first seen.
  if (gm->bestProgress != currentBestProgress) {
    currentBestProgress = gm->bestProgress;
    if (currentBestProgress >= 100.0f) PlayCompletionAnimation();
  }
  RefreshTexts();
}

void ProgressBarManager::AnimateBar(Slider* bar, float target) {
  if (!bar) return;
  // Ends the running tween first, or two of them would pull the same slider towards different
  // targets.
  Tweens::Kill(bar);
  DOValue(bar, target, animationDuration).SetEase(animationEase).SetUpdate(true);
}

void ProgressBarManager::RefreshTexts() {
  SetFigure(player1ProgressText.Get(), WordIDs::PLAYER1, "PLAYER 1", currentPlayer1Progress);
  if (isMultiplayerMode) SetFigure(player2ProgressText.Get(), WordIDs::PLAYER2, "PLAYER 2", currentPlayer2Progress);
  if (Text* best = bestProgressText.Get()) {
    SetFigure(best, WordIDs::BEST, "BEST", currentBestProgress);
    // Set at each refresh, so a new bestProgressColor shows without further calls.
    best->color = bestProgressColor;
  }
}

void ProgressBarManager::PlayCompletionAnimation() {
  auto flash = [](Slider* bar) {
    if (UIImage* img = FillImage(bar)) DOColor(img, {0, 1, 0, 1}, 0.5f).SetEase(Ease::InOutQuad).SetLoops(3, LoopType::Yoyo);
  };
  flash(player1ProgressBar.Get());
  if (isMultiplayerMode) flash(player2ProgressBar.Get());
}

void ProgressBarManager::SetPlayer2Progress(float progress) {
  currentPlayer2Progress = progress;
  if (isMultiplayerMode) AnimateBar(player2ProgressBar.Get(), progress);
}

// The best figure is kept. If the manager still holds a figure other than 0, the next Update sees
// it as a change and animates the bar back to it.
void ProgressBarManager::ResetProgressBars() {
  currentPlayer1Progress = 0.0f;
  currentPlayer2Progress = 0.0f;
  if (Slider* b = player1ProgressBar.Get()) b->SetValueWithoutNotify(0.0f);
  if (Slider* b = player2ProgressBar.Get()) b->SetValueWithoutNotify(0.0f);
  RefreshTexts();
}

void ProgressBarManager::UpdateBestProgressUI() {
  if (currentBestProgress >= 100.0f) PlayCompletionAnimation();
}

float ProgressBarManager::GetPlayer2ProgressFromGameManager() const {
  GameManager* gm = gameManager.Get();
  return gm ? gm->player2Progress : 0.0f;
}

void ProgressBarManager::OnDestroy() {
  // The tweens act on the sliders, so they are ended along with the component that started them.
  if (Slider* b = player1ProgressBar.Get()) Tweens::Kill(b);
  if (Slider* b = player2ProgressBar.Get()) Tweens::Kill(b);
}

}  // namespace hw
