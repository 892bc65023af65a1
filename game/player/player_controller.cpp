#include "game/player/player_controller.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_text.h"
#include "game/core/assist_settings.h"
#include "game/core/coin_bank.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"

namespace hw {

PlayerController::PlayerController() = default;
PlayerController::~PlayerController() = default;

void PlayerController::Awake() {
  if (!ringSfx) ringSfx = FindObjectOfType<CraftSounds>(/*includeInactive=*/true);
}

void PlayerController::Start() {
  Time::setTargetFrameRate(60);
  if (!sceneLoadedSubscribed_) {
    SceneManager::AddSceneLoaded(this, [this](Scene* s, LoadSceneMode) { OnSceneLoadedName(s ? s->name() : ""); });
    sceneLoadedSubscribed_ = true;
  }
  if (CraftSounds* sfx = ringSfx.Get()) sfx->PlayStartPlayer();
  const std::string& scene = scenes::ActiveSceneName();
  twoPlayerScene_ = scenes::IsTwoPlayer(scene);
  endlessScene_ = scenes::IsEndlessExact(scene);
  checkpointsEnabled = !scenes::IsTwoPlayerExact(scene);
  SetupGame();
  PrewarmCoinEffects();
  PrepareEffects();
  if (coinOriginalScales.capacity() < kPulledCoinRoom) coinOriginalScales.reserve(kPulledCoinRoom);
  // The breath has already contracted the craft, so the base taken here is the
  // contracted scale: every later reset of the breath returns to it.
  if (!idleBreathTarget) idleBreathTarget = transform();
  idleBreathBaseScale = idleBreathTarget->localScale();
  lastValidPosition = transform()->position();
  lastValidRotation = transform()->rotation();
  lastValidLocalScale = transform()->localScale();
  if (Text* counter = ringCounterText.Get()) counter->gameObject()->SetActive(false);
  defaultGradient = CreateTrailGradient(defaultTrailColor);
  comboGradient = CreateTrailGradient(comboTrailColor);
  SetTrailGradient(defaultGradient);
  if (playerID == 1) {
    alivePlayerCount = 2;
    coins::LoadMirror();
  }
  multiplayerController = FindObjectOfType<CraftRace>();
}

CraftRun* PlayerController::TwoPlayerManager() {
  if (!twoPlayerScene_) return nullptr;
  if (!twoPlayerManager_) twoPlayerManager_ = FindObjectOfType<CraftRun>();
  return twoPlayerManager_.Get();
}

void PlayerController::SetupGame() {
  Time::setTimeScale(0.0f);
  Log::Info("xxxxxx7777");
  gameStarted = false;
  canStart = true;
  SetUpBody();
  transform()->set_rotation(Quat::Identity());
  KillOwnTweens();
  bestScore = Prefs::GetInt(keys::kBestScore, 0);
  currentScore = 0;
  gameCoins = 0;
  if (playerID == 1) {
    if (Text* coins = coinText.Get()) coins->text = std::to_string(coins::Balance());
  }
  ShowScore();
  if (Text* combo = comboText.Get()) combo->gameObject()->SetActive(false);
  if (CraftAnimation* spawn = spawnTweenAnimation.Get()) spawn->DOPlay();
  StartIdleBreath();
  if (GameObject* fx = spawnEffect.Get()) {
    fx->transform()->set_position(transform()->position());
    fx->SetActive(true);
  }
}

void PlayerController::OnSceneLoadedName(const std::string& /*sceneName*/) {
  // Judged by the scene the craft flies in: an environment scene loaded beside the
  // two-player scene does not switch checkpoints on there.
  checkpointsEnabled = !scenes::IsTwoPlayerExact(scenes::ActiveSceneName());
  Time::setTimeScale(0.0f);
  Log::Info("xxxxxx8888");
  gameStarted = false;
  canStart = true;
}

void PlayerController::BeginStartDelay() {
  startDelayActive = true;
  // Scaled time stands still while waiting, so the end is set on the unscaled clock: a press at
  // 10.0 s with the default 1.5 s delay starts the run in the first Update at or after 11.5 s.
  startDelayEndUnscaledTime = Time::unscaledTime() + startDelaySeconds;
}

void PlayerController::Update() {
  SanitizeTransforms();
  // Toggle mode: each flight (the first, after a revival, after a scene load) begins
  // diving; a press in a frame without a physics step counts too.
  if (!gameStarted) toggleClimbing_ = false;
  else if (assist::Current().ModeOf(playerID) == assist::InputMode::Toggle) PollToggle();
  if (gameStarted) {
    if (IsIdleBreathRunning()) StopIdleBreath(true);
  } else if (canStart) {
    if (startDelayActive) {
      if (Time::unscaledTime() >= startDelayEndUnscaledTime) {
        StartGameNow();
        startDelayActive = false;
      }
    } else if (twoPlayerScene_) {
      // Both craft are started together by the two-player rules.
    } else if (playerID == 1 && (Input::AnyKeyDown() || Input::GetMouseButtonDown(0))) {
      BeginStartDelay();
    } else if (playerID == 2 && Actions::Pressed(Action::HoldPlayer2, kFromKeys)) {
      BeginStartDelay();
    }
    return;
  }
  // The magnet pulls plain coins while the combo lasts (the shared one in the two-player scene).
  if (comboActive) {
    ApplyCoinMagnetEffect();
  } else if (CraftRun* gm = TwoPlayerManager(); gm && gm->IsTwoPlayerComboActive()) {
    ApplyCoinMagnetEffect();
  }
}

void PlayerController::OnTouchDown() {
  touchHeld = true;
  // Toggle mode: the on-screen button (the two-player scene's halves) flips at once,
  // whenever in the frame the press arrives.
  if (gameStarted && assist::Current().ModeOf(playerID) == assist::InputMode::Toggle)
    toggleClimbing_ = !toggleClimbing_;
  if (!gameStarted && canStart && !startDelayActive) BeginStartDelay();
}

void PlayerController::OnTouchUp() { touchHeld = false; }

void PlayerController::StartGameNow() {
  Log::Info("WaitForInputAfterRevival");
  Time::setTimeScale(1.0f);
  gameStarted = true;
  StopIdleBreath(true);
  DisableStartObjectIfNeeded();
  // The music steps back while the run is flown, until a result screen restores it.
  if (RunMusic* music = RunMusic::Instance ? RunMusic::Instance() : nullptr) music->ApplyTemporaryMusicLimit();
}

void PlayerController::DisableStartObjectIfNeeded() {
  GameObject* hint = objectToDisableOnMove.Get();
  if (!hint) return;
  if (disableOnlyOnce && hasDisabledOnStart) return;
  hintWasShown_ = hint->activeSelf();
  hint2WasShown_ = objectToDisableOnMove2Mobile && objectToDisableOnMove2Mobile->activeSelf();
  if (hint->activeSelf()) {
    hint->SetActive(false);
    if (GameObject* second = objectToDisableOnMove2Mobile.Get()) second->SetActive(false);
    if (CraftSounds* sfx = ringSfx.Get()) sfx->PlayObjectToDisableMove();
  }
  hasDisabledOnStart = true;
}

void PlayerController::ShowStartHintAgain() {
  if (!hasDisabledOnStart) return;  // never started: the hints are as the scene left them
  if (GameObject* hint = objectToDisableOnMove.Get(); hint && hintWasShown_) hint->SetActive(true);
  if (GameObject* second = objectToDisableOnMove2Mobile.Get(); second && hint2WasShown_) second->SetActive(true);
  hasDisabledOnStart = false;
}

void PlayerController::OnDisable() {
  StopRingComboVisualsExternal();
  // Disabling leaves the scale where the pulse had it; OnDestroy puts the base scale back.
  StopIdleBreath(false);
}

void PlayerController::OnDestroy() {
  if (sceneLoadedSubscribed_) {
    SceneManager::RemoveSceneLoaded(this);
    sceneLoadedSubscribed_ = false;
  }
  StopRingComboVisualsExternal();
  StopIdleBreath(true);
  KillOwnTweens();
  // A craft already marked dead is not taken off the count here.
  if (!isDead) alivePlayerCount -= 1;
}

}  // namespace hw
