/*
 * Covers a scene change with an overlay that outlives the scenes. LoadSceneWithMinTime starts a
 * single routine, which shows the overlay, loads the scene without switching to it, waits for both
 * the load and the minimum time, then lets the switch happen and hides the overlay. isVisible
 * pairs ShowLoading with HideLoading, so repeated calls do nothing, and loadRoutine marks a load
 * in progress. The overlay is driven through the canvas group when one is set, otherwise by
 * switching overlayRoot on and off.
 */
#include "game/loading/loading_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/l10n/localization.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "game/core/single_instance.h"
#include "engine/core/float_text.h"
#include "game/ui/ui_random.h"

namespace hw {

namespace {
const char* TrueFalse(bool v) { return v ? "True" : "False"; }
constexpr int kOverlaySortingOrder = 5000;
}  // namespace

LoadingManager* LoadingManager::Instance() { return SingleInstance<LoadingManager>::Get(); }

std::vector<WordIDs> LoadingManager::DefaultHints() {
  std::vector<WordIDs> ids;
  ids.reserve(kLoadingHintCount);
  // Relies on the hint IDs being consecutive values of WordIDs, starting at kFirstLoadingHint; an
  // ID inserted among them would shift the list.
  for (int i = 0; i < kLoadingHintCount; ++i) ids.push_back(static_cast<WordIDs>(static_cast<int>(kFirstLoadingHint) + i));
  return ids;
}

Canvas* LoadingManager::EnclosingCanvas() const { return GetComponentInParent<Canvas>(/*includeInactive=*/true); }

void LoadingManager::Awake() {
  Canvas* canvas = EnclosingCanvas();
  if (!SingleInstance<LoadingManager>::Claim(this)) {
    // A second overlay arrived with a new scene: remove it with its canvas.
    Destroy(canvas ? static_cast<Object*>(canvas->gameObject()) : gameObject());
    return;
  }
  // The canvas is kept rather than just this object, because the overlay is drawn through the
  // canvas above it.
  DontDestroyOnLoad(canvas ? canvas->gameObject() : gameObject());

  Log::Info(std::string("[LoadingManager] Awake - Instance set. overlayCanvasGroup=") +
            TrueFalse(static_cast<bool>(overlayCanvasGroup)) + ", overlayRoot=" + TrueFalse(static_cast<bool>(overlayRoot)));

  if (canvas) {
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kOverlaySortingOrder;
    Log::Info("[LoadingManager] Canvas set to ScreenSpaceOverlay, sortingOrder=5000");
  }

  // Start hidden and let clicks through. The canvas group route leaves the object active, and only
  // its alpha and input flags change.
  if (CanvasGroup* cg = overlayCanvasGroup.Get()) {
    cg->alpha = 0.0f;
    cg->interactable = false;
    cg->blocksRaycasts = false;
    Log::Info("[LoadingManager] Initialized CanvasGroup (alpha=0)");
  } else if (GameObject* root = overlayRoot.Get()) {
    root->SetActive(false);
    Log::Info("[LoadingManager] Disabled overlayRoot at startup");
  }
}

void LoadingManager::OnDestroy() { SingleInstance<LoadingManager>::Release(this); }

void LoadingManager::OnEnable() { ActivateRandomBackground(); }

void LoadingManager::ActivateRandomBackground() {
  UIImage* image = backgroundImage.Get();
  if (!image || backgroundSpriteOptions.empty()) return;
  // The upper bound is the list size and the result is used directly as an index, so the empty
  // list has to be turned away first.
  const int index = UiRandom::Range(0, static_cast<int>(backgroundSpriteOptions.size()));
  const SpriteRef& pick = backgroundSpriteOptions[static_cast<size_t>(index)];
  image->sprite = pick;
  // An empty entry in the options hides the image instead of drawing it without a sprite.
  image->set_enabled(pick != nullptr);
}

void LoadingManager::Update() {
  // Written as a negated comparison so that zero, negative and NaN durations all stop here, before
  // the division below. At 60 frames a second and a duration of 1, each frame turns the spinner by
  // about 6 degrees.
  if (!isVisible || !(spinnerTurnDuration > 0.0f)) return;
  if (RectTransformUI* s = spinner.Get()) {
    // Clockwise, as seen on screen.
    s->transform()->Rotate({0, 0, -360.0f * Time::unscaledDeltaTime() / spinnerTurnDuration});
  }
}

// Sets no timer of its own: the overlay stays until HideLoading is called.
void LoadingManager::ShowLoading(float minVisibleSeconds) {
  if (isVisible) return;
  isVisible = true;
  Log::Info("[LoadingManager] ShowLoading called. minVisible=" + ShortestFloatText(minVisibleSeconds));

  if (Text* hint = hintText.Get(); hint && !hintIDs.empty()) {
    const int index = UiRandom::Range(0, static_cast<int>(hintIDs.size()));
    const WordIDs id = hintIDs[static_cast<size_t>(index)];
    hint->text = std::string(l10n::Localization::Global().Text(static_cast<int>(id)));
    Log::Info("[LoadingManager] Hint set: index=" + std::to_string(index) + ", ID=" + std::string(WordIDName(id)));
  }

  if (CanvasGroup* cg = overlayCanvasGroup.Get()) {
    // Input is blocked at once, before the fade has made the overlay visible, so nothing
    // underneath can be pressed in the meantime.
    cg->interactable = true;
    cg->blocksRaycasts = true;
    // A fade-out may still be running. Left alone, it would pull alpha the other way and its
    // OnComplete would unblock input under a shown overlay. The new fade starts from whatever
    // alpha is now, so there is no jump.
    Tweens::Kill(cg);
    Tweens::To(cg, [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 1.0f, fadeInDuration).SetUpdate(true);
    Log::Info("[LoadingManager] Overlay via CanvasGroup shown (fade in)");
  } else if (GameObject* root = overlayRoot.Get()) {
    root->SetActive(true);
    Log::Info("[LoadingManager] Overlay via GameObject.SetActive(true)");
  }
}

void LoadingManager::HideLoading() {
  if (!isVisible) return;
  isVisible = false;
  Log::Info("[LoadingManager] HideLoading called");

  if (CanvasGroup* cg = overlayCanvasGroup.Get()) {
    Tweens::Kill(cg);
    Tweens::To(cg, [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 0.0f, fadeOutDuration)
        .SetUpdate(true)
        .OnComplete([cg] {
          // Input is released only when the fade has finished, so the half-faded overlay still
          // catches clicks.
          cg->interactable = false;
          cg->blocksRaycasts = false;
          Log::Info("[LoadingManager] Overlay via CanvasGroup hidden (fade out)");
        });
  } else if (GameObject* root = overlayRoot.Get()) {
    root->SetActive(false);
    Log::Info("[LoadingManager] Overlay via GameObject.SetActive(false)");
  }
}

void LoadingManager::LoadSceneWithMinTime(const std::string& sceneName, float minSeconds) {
  // A routine that was stopped from outside (its object deactivated) no longer blocks.
  if (IsLoading()) return;
  // A routine needs an active object to run on, so the object is switched on before the start.
  if (!gameObject()->activeInHierarchy()) {
    Log::Info("[LoadingManager] Activating LoadingManager GameObject for coroutine start.");
    gameObject()->SetActive(true);
  }
  const float minimum = minSeconds > 0.0f ? minSeconds : 0.0f;  // NaN counts as 0 too
  loadRoutine = StartRoutine(LoadSceneRoutine(sceneName, minimum));
}

// The name is taken by value because the routine goes on after the caller has returned, when a
// reference could point to a dead string. Each way out hides the overlay and clears loadRoutine,
// so the next request is accepted.
Routine LoadingManager::LoadSceneRoutine(std::string sceneName, float minSeconds) {
  Log::Info("[LoadingManager] LoadSceneRoutine start. scene=" + sceneName + ", min=" + ShortestFloatText(minSeconds));
  ShowLoading(minSeconds);

  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Single);
  if (!op) {
    // Not in the build: the overlay still shows for the minimum, the current scene stays.
    co_await WaitForSecondsRealtime(minSeconds);
    HideLoading();
    loadRoutine = {};
    co_return;
  }
  // Holds the switch back: the scene loads in the background but does not replace the current one
  // until this is set to true. Progress then waits at about 0.9, which is why the loop tests for
  // that and not for 1.
  op->allowSceneActivation = false;
  Log::Info("[LoadingManager] AsyncOperation created. progress will advance to ~0.9.");

  float elapsed = 0.0f;
  for (;;) {
    elapsed += Time::unscaledDeltaTime();
    // A failed load ends the wait at once, without sitting out the minimum time.
    if (op->isDone() && op->failed()) break;
    // Both conditions must hold. With a minimum of 4 seconds, a scene ready after 1.5 switches at
    // about 4, and one ready after 6 switches at about 6.
    if (op->progress() >= 0.9f && elapsed >= minSeconds) break;
    co_await NextFrame();
  }

  if (op->failed()) {
    // The scene file could not be read: uncover the scene that is still running.
    Log::Error("[LoadingManager] Scene load failed. scene=" + sceneName);
    HideLoading();
    loadRoutine = {};
    co_return;
  }

  op->allowSceneActivation = true;
  Log::Info("[LoadingManager] Min time satisfied and progress>=0.9 \xE2\x86\x92 allowSceneActivation");

  while (!op->isDone()) co_await NextFrame();
  // One more frame under cover gives the new scene a frame to run before it is revealed.
  co_await NextFrame();

  // A scene refused while it was being built leaves the old one running; it is uncovered all the same.
  if (op->failed()) Log::Error("[LoadingManager] Scene load failed. scene=" + sceneName);
  HideLoading();
  loadRoutine = {};
  Log::Info("[LoadingManager] LoadSceneRoutine done.");
}

}  // namespace hw
