#pragma once
// The loading overlay: one per process, kept across scene loads together with
// its canvas (drawn above every other canvas). It loads the next scene in the
// background, holds the switch until the scene is ready and a minimum time of
// real time has passed, then fades out in the new scene. Background picture and
// hint are picked at random; everything runs on unscaled time, so it works
// while the game is frozen.
//
// Callers: if (auto* lm = LoadingManager::Instance()) lm->LoadSceneWithMinTime(name, 4.0f);
//          else SceneManager::LoadScene(name);
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/core/word_ids.h"

namespace hw {

class Canvas;

class LoadingManager : public Component {
 public:
  static LoadingManager* Instance();

  Ref<CanvasGroup> overlayCanvasGroup;
  Ref<UIImage> backgroundImage;
  std::vector<SpriteRef> backgroundSpriteOptions;
  Ref<Text> hintText;
  // Turned on unscaled time while the overlay is shown, one turn per spinnerTurnDuration.
  Ref<RectTransformUI> spinner;
  Ref<GameObject> overlayRoot;
  std::vector<WordIDs> hintIDs = DefaultHints();
  float fadeInDuration = 0.25f;
  float fadeOutDuration = 0.25f;
  float spinnerTurnDuration = 1.0f;
  RoutineHandle loadRoutine;
  bool isVisible = false;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // Loads a scene behind the overlay, switching no sooner than minSeconds (below 0
  // counts as 0) of real time after the request. Ignored while a load runs.
  void LoadSceneWithMinTime(const std::string& sceneName, float minSeconds);
  void ShowLoading(float minVisibleSeconds);
  void HideLoading();
  void ActivateRandomBackground();

  bool IsLoading() const { return static_cast<bool>(loadRoutine) && IsRoutineRunning(loadRoutine); }

  static std::vector<WordIDs> DefaultHints();

 private:
  Routine LoadSceneRoutine(std::string sceneName, float minSeconds);
  Canvas* EnclosingCanvas() const;
};

}  // namespace hw
