#include "game/replay/replay_watch.h"

#include <algorithm>

#include "engine/ads/ad_package.h"
#include "engine/ads/scripted_ad_package.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/replay/replay_rules.h"
#include "game/replay/run_recorder.h"

namespace hw::replays {
namespace {

ReplayWatch*& Slot() {
  static ReplayWatch* slot = nullptr;
  return slot;
}

constexpr const char* kBar = "ReplayWatchBar";
constexpr double kMostOwed = 0.25;  // a slow frame is not caught up beyond this

std::unique_ptr<ads::AdPackage> PackageFor(const replay::Replay& run) {
  const std::string choice = ReplayAdsChoice(run);
  if (choice.rfind("scripted:", 0) != 0) return nullptr;
  std::string error;
  auto plan = ads::ScriptedPlan::Parse(choice.substr(9), &error);
  if (!plan) return nullptr;
  return std::make_unique<ads::ScriptedAdPackage>(*plan);
}

RectTransformUI* Part(GameObject* bar, const char* path) {
  Transform* t = bar ? bar->transform()->Find(path) : nullptr;
  return t ? t->gameObject()->GetComponent<RectTransformUI>() : nullptr;
}

}  // namespace

ReplayWatch::ReplayWatch() {
  SceneManager::AddSceneBuilding(this, [this](const std::string& name, LoadSceneMode mode) {
    if (phase_ != Phase::Starting || mode != LoadSceneMode::Single || name != run_.scene || !World::Current()) return;
    // The run starts again: its clock and random streams, then its input.
    replay::RestoreStart(run_);
    playback_.Begin(run_, World::Get(), input_);
  });
  SceneManager::AddSceneUnloaded(this, [this](const std::string&) {
    if (phase_ != Phase::Starting || !playback_.Playing()) return;
    // The old scene is gone (what it wrote on its way out went to a scratch
    // store): the new one wakes up to the values the run started with.
    Prefs::Use(PrefStore::OpenInMemory());
    RestoreStore(run_.store);
  });
  SceneManager::AddSceneLoaded(this, [this](Scene*, LoadSceneMode mode) {
    if (phase_ == Phase::Starting && mode == LoadSceneMode::Single && playback_.Playing()) ShowBar();
  });
}

ReplayWatch* ReplayWatch::Get() {
  if (!Slot()) Slot() = new ReplayWatch();
  return Slot();
}

bool ReplayWatch::Watching() { return Slot() && Slot()->phase_ != Phase::Idle; }

WatchStart ReplayWatch::Start(replay::Replay run) {
  if (run.simulationVersion != kSimulationVersion) return WatchStart::OlderVersion;
  if (Watching() || run.frameTimes.empty() || SceneManager::BuildIndexOf(run.scene) < 0 || !World::Current())
    return WatchStart::Unavailable;
  ReplayWatch* w = Get();
  w->run_ = std::move(run);
  w->next_ = 0;
  w->owed_ = 0.0;
  w->speed_ = WatchSpeed::Normal;
  w->phase_ = Phase::Starting;
  // Nothing more of the run is recorded; the rest of this frame plays out as it did.
  if (RunRecorder* recorder = RunRecorder::Get()) recorder->Pause(true);
  World::Get().SetFrameSource(w);
  Log::Info("[Replay] watching the run again (" + std::to_string(w->run_.frameTimes.size()) + " frames)");
  return WatchStart::Playing;
}

void ReplayWatch::Stop() {
  if (Watching()) Slot()->Finish();
}

void ReplayWatch::Begin() {
  // The player's store and advertisements are put aside whole; what the old
  // scene writes on its way out goes to a scratch store.
  playerStore_ = Prefs::Swap(PrefStore::OpenInMemory());
  storeSwapped_ = true;
  playerAds_ = ads::Ads::Swap(PackageFor(run_));
  adsSwapped_ = true;
  input_.CopyStateFrom(InputState{});
  Input::SetGameState(&input_);
  controlHook_ = World::Get().AddHook(FrameStage::Input, [this] { ReadControls(); });
  if (!SceneManager::LoadSceneNow(run_.scene) || !playback_.Playing()) {
    Log::Error("[Replay] the run's scene could not be built again; back to the game");
    Finish();
    return;
  }
  phase_ = Phase::Playing;
}

int ReplayWatch::Frames(float given, float* times, int room) {
  if (phase_ == Phase::Starting) Begin();
  if (phase_ != Phase::Playing) {
    times[0] = given;
    return 1;
  }
  const std::size_t total = run_.frameTimes.size();
  if (next_ >= total) {
    // The recording is played out: the world is where the player left it.
    Finish();
    times[0] = given;
    return 1;
  }
  int n = 0;
  if (speed_ == WatchSpeed::Skip) {
    while (n < std::min(room, kSkipFramesPerFrame) && next_ < total) times[n++] = run_.frameTimes[next_++];
  } else {
    // 1x and 2x follow the real clock, whatever rate the run was made at.
    owed_ = std::min(owed_ + static_cast<double>(given) * (speed_ == WatchSpeed::Double ? 2.0 : 1.0), kMostOwed);
    while (n < room && next_ < total && owed_ + 1e-6 >= run_.frameTimes[next_]) {
      owed_ -= run_.frameTimes[next_];
      times[n++] = run_.frameTimes[next_++];
    }
  }
  UpdateBar();
  return n;
}

void ReplayWatch::Finish() {
  if (phase_ == Phase::Idle) return;
  playback_.End();
  World* world = World::Current();
  if (world && controlHook_ >= 0) world->RemoveHook(controlHook_);
  controlHook_ = -1;
  // The player's input takes over as the run's input stood (what the player
  // pressed while watching does not leak into the game).
  Input::Live().CopyStateFrom(input_);
  Input::SetGameState(nullptr);
  if (storeSwapped_) Prefs::Use(std::move(playerStore_));
  storeSwapped_ = false;
  if (adsSwapped_) ads::Ads::Use(std::move(playerAds_));
  adsSwapped_ = false;
  if (GameObject* bar = bar_.Get()) Destroy(bar);
  bar_ = nullptr;
  if (world && world->CurrentFrameSource() == this) world->SetFrameSource(nullptr);
  phase_ = Phase::Idle;
  run_ = replay::Replay{};
  if (RunRecorder* recorder = RunRecorder::Get()) recorder->Pause(false);
  Log::Info("[Replay] back to the game");
}

void ReplayWatch::ShowBar() {
  GameObject* bar = InstantiateTemplate(kBar);
  if (!bar) return;  // the replay plays without its bar (keys still work)
  DontDestroyOnLoad(bar);
  bar_ = bar;
  UpdateBar();
}

void ReplayWatch::UpdateBar() {
  GameObject* bar = bar_.Get();
  if (!bar) return;
  const struct {
    const char* path;
    bool on;
  } buttons[] = {{"Strip/Normal", speed_ == WatchSpeed::Normal},
                 {"Strip/Double", speed_ == WatchSpeed::Double},
                 {"Strip/Skip", speed_ == WatchSpeed::Skip}};
  for (const auto& b : buttons)
    if (RectTransformUI* r = Part(bar, b.path))
      if (UIImage* image = r->GetComponent<UIImage>())
        image->color = b.on ? Color{0.95f, 0.7f, 0.2f, 1.0f} : Color{0.25f, 0.3f, 0.42f, 1.0f};
  if (RectTransformUI* fill = Part(bar, "Strip/Progress/Fill"))
    if (UIImage* image = fill->GetComponent<UIImage>())
      image->fillAmount = Total() ? static_cast<float>(next_) / static_cast<float>(Total()) : 0.0f;
}

void ReplayWatch::ReadControls() {
  // The player's own input: the recording's goes to the game.
  const InputState& in = Input::Live();
  auto pressed = [&](std::initializer_list<KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return in.GetKeyDown(k); });
  };
  if (pressed({KeyCode::Space, KeyCode::Right, KeyCode::JoystickButton0}))
    speed_ = speed_ == WatchSpeed::Double ? WatchSpeed::Normal : WatchSpeed::Double;
  if (pressed({KeyCode::Alpha1})) speed_ = WatchSpeed::Normal;
  if (pressed({KeyCode::Alpha2})) speed_ = WatchSpeed::Double;
  if (pressed({KeyCode::S, KeyCode::Escape, KeyCode::Return, KeyCode::JoystickButton1})) speed_ = WatchSpeed::Skip;
  if (!in.GetMouseButtonDown(0)) return;
  // A click or a tap on one of the bar's buttons (screen space has y up).
  const UiSystem* ui = UiSystem::Find();
  const float height = ui ? static_cast<float>(ui->ScreenHeight()) : 720.0f;
  const Vec2 at{in.MousePosition().x, height - in.MousePosition().y};
  GameObject* bar = bar_.Get();
  if (RectTransformUI* r = Part(bar, "Strip/Normal"); r && r->ContainsScreenPoint(at)) speed_ = WatchSpeed::Normal;
  if (RectTransformUI* r = Part(bar, "Strip/Double"); r && r->ContainsScreenPoint(at)) speed_ = WatchSpeed::Double;
  if (RectTransformUI* r = Part(bar, "Strip/Skip"); r && r->ContainsScreenPoint(at)) speed_ = WatchSpeed::Skip;
}

}  // namespace hw::replays
