#include "game/replay/run_recorder.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/core/assist_settings.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"
#include "game/replay/ghost.h"
#include "game/run/game_manager.h"

namespace hw::replays {
namespace {

// A plain pointer: a recorder still installed at exit is not destroyed after the
// scene manager's notices it is registered with.
RunRecorder*& Slot() {
  static RunRecorder* slot = nullptr;
  return slot;
}

bool IsPlayScene(std::string_view name) {
  return name == scenes::kLevels || scenes::IsTwoPlayer(name) || scenes::IsEndless(name);
}

// Every key a run may read at its start (indexed keys over generous ranges).
template <typename Fn>
void ForEachRunKey(Fn fn) {
  for (const char* k : {keys::kCoin, keys::kLevelIndex, keys::kBestScore, keys::kQualityLevel, keys::kSfxVol})
    fn(std::string(k));
  for (const char* k :
       {keys::kCheckpointX, keys::kCheckpointY, keys::kBestScoreMeter, keys::kMusicVolume, keys::kSfxVolume})
    fn(std::string(k));
  for (int i = 0; i < 64; ++i) fn(keys::LevelProgress(i));
  for (int p = 1; p <= 2; ++p) {
    fn(keys::PlayerSkinIndex(p));
    fn(keys::PlayerColorIndex(p));
  }
  for (int s = 0; s < 64; ++s) {
    fn(keys::Player1SkinUnlocked(s));
    fn(keys::Player2SkinUnlocked(s));
  }
  // This build's own keys a run reads: the assist settings (the game speed and the
  // hit-stop change how it plays out) and the attempt counters it shows.
  for (const char* k : {keys::kAssistGameSpeed, keys::kAssistPauseKey, keys::kAssistReduceMotion,
                        keys::kAssistReduceFlashing, keys::kAssistHighContrast, keys::kAssistTextSize,
                        keys::kAssistSoundCues, keys::kEndlessAttempts, keys::kFrameRate, keys::kReplayGhosts})
    fn(std::string(k));
  for (int p = 1; p <= 2; ++p) {
    fn(keys::AssistInputMode(p));
    fn(keys::AssistClimbKey(p));
  }
  for (int i = 0; i < 64; ++i) {
    fn(keys::LevelAttempts(i));
    fn(keys::TwoPlayerAttempts(i));
  }
}

constexpr std::size_t kReservedFrames = 60 * 60 * 6;  // six minutes at 60 fps before anything grows

}  // namespace

std::vector<replay::StoredValue> SnapshotStore() {
  std::vector<replay::StoredValue> out;
  ForEachRunKey([&](const std::string& key) {
    if (!Prefs::HasKey(key)) return;
    replay::StoredValue v;
    v.key = key;
    const auto type = keys::TypeOfKey(key);
    if (type == keys::KeyType::Float) {
      v.type = replay::StoredValue::Type::Float;
      v.floatValue = Prefs::GetFloat(key);
    } else if (type == keys::KeyType::String) {
      v.type = replay::StoredValue::Type::String;
      v.text = Prefs::GetString(key);
    } else {
      v.intValue = Prefs::GetInt(key);
    }
    out.push_back(std::move(v));
  });
  return out;
}

void RestoreStore(const std::vector<replay::StoredValue>& values) {
  for (const replay::StoredValue& v : values) {
    if (v.type == replay::StoredValue::Type::Float) Prefs::SetFloat(v.key, v.floatValue);
    else if (v.type == replay::StoredValue::Type::String) Prefs::SetString(v.key, v.text);
    else Prefs::SetInt(v.key, v.intValue);
  }
}

void RunRecorder::Install(const RecorderSettings& settings) {
  Uninstall();
  Slot() = new RunRecorder(settings);
}

void RunRecorder::Uninstall() {
  RunRecorder*& slot = Slot();
  if (!slot) return;
  slot->Finish();
  delete slot;
  slot = nullptr;
}

RunRecorder* RunRecorder::Get() { return Slot(); }

RunRecorder::RunRecorder(const RecorderSettings& settings) : settings_(settings) {
  SceneManager::AddSceneBuilding(this, [this](const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) OnBuilding(name);
  });
  SceneManager::AddSceneUnloaded(this, [this](const std::string& name) { OnUnloaded(name); });
  SceneManager::AddSceneLoaded(this, [this](Scene* s, LoadSceneMode mode) {
    if (s && mode == LoadSceneMode::Single) AddGhost(s->name());
  });
}

RunRecorder::~RunRecorder() {
  SceneManager::RemoveSceneBuilding(this);
  SceneManager::RemoveSceneUnloaded(this);
  SceneManager::RemoveSceneLoaded(this);
}

void RunRecorder::AddGhost(const std::string& scene) {
  if (paused_ || settings_.folder.empty() || Prefs::GetInt(keys::kReplayGhosts, 1) == 0) return;
  if (scene != scenes::kLevels && !scenes::IsEndless(scene)) return;  // none in two-player
  replay::Replay best;
  if (!LoadBest(settings_.folder, scene, Prefs::GetInt(keys::kLevelIndex, 0), best) || best.tracks.empty()) return;
  Ghost::Create(std::move(best.tracks[0]));
}

void RunRecorder::Pause(bool paused) {
  paused_ = paused;
  recorder_.SetPaused(paused);
  if (!paused) crafted_ = false;  // the crafts are the scene's now, found at the next step
}

void RunRecorder::OnBuilding(const std::string& scene) {
  if (paused_) return;
  Finish();
  // The test course too, when --record asks (the menu's attract flight is one).
  const bool recorded = IsPlayScene(scene) || (!settings_.recordPath.empty() && scene == scenes::kFlightTest);
  if (!recorded || !World::Current()) return;
  const bool twoPlayer = scenes::IsTwoPlayer(scene);
  recorder_.Begin(scene, World::Get(), Input::State(), kReservedFrames, twoPlayer ? 2 : 1);
  replay::Replay& r = recorder_.replay();
  r.simulationVersion = kSimulationVersion;
  r.screenWidth = settings_.screenWidth;
  r.screenHeight = settings_.screenHeight;
  r.store = SnapshotStore();
  r.SetMeta("level", std::to_string(Prefs::GetInt(keys::kLevelIndex, 0)));
  for (int p = 1; p <= (twoPlayer ? 2 : 1); ++p) {
    r.SetMeta("skin" + std::to_string(p), std::to_string(Prefs::GetInt(keys::PlayerSkinIndex(p), 0)));
    r.SetMeta("color" + std::to_string(p), std::to_string(Prefs::GetInt(keys::PlayerColorIndex(p), -1)));
  }
  // The assist settings the run is flown with: the game speed in percent, and the
  // input mode ("hold", "toggle", "any key"; two-player runs with different modes
  // name player 1's and player 2's, "toggle/hold").
  const assist::Settings& assistSettings = assist::Current();
  r.SetMeta("gameSpeed", std::to_string(assistSettings.gameSpeedPercent));
  std::string mode = assist::InputModeName(assistSettings.ModeOf(1));
  if (assistSettings.ModeOf(2) != assistSettings.ModeOf(1))
    mode += std::string("/") + assist::InputModeName(assistSettings.ModeOf(2));
  r.SetMeta("inputMode", mode);
  r.SetMeta("ads", settings_.ads);
  result_ = {};
  crafted_ = false;
  hasStartX_ = false;
  fixedHook_ = World::Get().AddHook(FrameStage::AfterFixedStep, [this] { OnFixedStep(); });
}

void RunRecorder::OnUnloaded(const std::string& scene) {
  if (paused_ || !recorder_.Recording()) return;
  replay::Replay& r = recorder_.replay();
  // The scene before the run's goes after the run's is built and before it wakes
  // up: what it wrote on its way out (the menu's last settings) is what the run reads.
  if (r.frameTimes.empty() && fixedHook_ >= 0) {
    r.store = SnapshotStore();
    return;
  }
  if (r.scene == scene) Finish();
}

void RunRecorder::OnFixedStep() {
  if (paused_) return;
  // The crafts are found once, at the run's first physics step, and ordered by player.
  static thread_local std::vector<PlayerController*> found;
  if (!crafted_) {
    crafted_ = true;
    found.clear();
    World::Get().FindObjectsOfType(found, /*includeInactive=*/false);
    std::sort(found.begin(), found.end(),
              [](const PlayerController* a, const PlayerController* b) { return a->playerID < b->playerID; });
    crafts_.clear();
    for (PlayerController* pc : found) crafts_.emplace_back(pc);
    if (GameManager* gm = World::Get().FindObjectOfType<GameManager>()) gameManager_ = gm;
  }
  for (std::size_t i = 0; i < crafts_.size(); ++i) {
    PlayerController* pc = crafts_[i].Get();
    if (!pc) continue;
    Rigidbody* rb = pc->rb.Get();
    const Vec3 at = rb ? rb->position() : pc->transform()->position();
    const Quat turn = rb ? rb->rotation() : pc->transform()->rotation();
    recorder_.AddPose(i, at, turn);
    if (i != 0) continue;
    result_.score = pc->currentScore;
    result_.coins = pc->gameCoins;
    result_.finished = result_.finished || pc->hasFinished;
    if (!hasStartX_) {
      startX_ = at.x;
      hasStartX_ = true;
    }
    result_.distance = std::max(result_.distance, at.x - startX_);
  }
  if (GameManager* gm = gameManager_.Get()) result_.progress = std::max(result_.progress, gm->currentProgress);
  if (result_.finished) result_.progress = 100.0f;
}

void RunRecorder::Finish() {
  if (!recorder_.Recording()) return;
  recorder_.End();
  if (fixedHook_ >= 0 && World::Current()) World::Get().RemoveHook(fixedHook_);
  fixedHook_ = -1;
  crafts_.clear();
  gameManager_ = nullptr;
  replay::Replay& r = recorder_.replay();
  if (r.frameTimes.empty()) return;
  SetResult(r, result_);
  Keep(r);
}

void RunRecorder::Keep(replay::Replay& r) {
  std::string error;
  if (!settings_.recordPath.empty()) {
    if (!replay::WriteFile(settings_.recordPath, r, error)) Log::Error("The run could not be recorded: " + error);
  }
  if (settings_.folder.empty() || !IsPlayScene(r.scene)) return;
  KeepInFolder(settings_.folder, r);
}

}  // namespace hw::replays
