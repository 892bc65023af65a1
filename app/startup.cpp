#include "app/startup.h"

#include <filesystem>

#include "engine/ads/ad_package.h"
#include "engine/ads/house_ad_package.h"
#include "engine/ads/scripted_ad_package.h"
#include "engine/audio/audio_system.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/l10n/localization.h"
#include "engine/net/http_client.h"
#include "engine/net/url_opener.h"
#include "game/core/word_ids.h"
#include "engine/core/paths.h"
#include "engine/prefs/prefs.h"
#include "game/core/assist_settings.h"
#include "game/core/frame_rate_setting.h"
#include "game/core/scene_names.h"
#include "engine/scene/scene_manager.h"
#include "game/levels/autopilot.h"
#include "game/player/player_controller.h"
#include "game/core/dev_mode.h"
#include "game/ui/save_notice.h"
#include "game/register_types.h"
#include "game/replay/ghost.h"
#include "game/replay/replay_watch.h"
#include "game/replay/run_recorder.h"
#include "game/ui/sound_cue_captions.h"

namespace hw::app {

bool Startup::Begin(const Options& o) {
  options_ = o;
  dev::SetEnabled(o.dev);
  // Before anything that draws a seed is made.
  const bool repeatable = o.headless || !o.screenshot.empty();
  const std::uint32_t seed = o.seed ? *o.seed : repeatable ? Random::kDefaultRunSeed : Random::SystemSeed();
  Random::SetRunSeed(seed);
  if (!repeatable) Log::Info("Random seed " + std::to_string(seed) + " (--seed " + std::to_string(seed) + " repeats it)");
  if (!o.contentDir.empty()) Paths::SetContentDir(o.contentDir);
  std::string prefsPath = o.prefsPath.empty() ? DefaultPrefsPath() : o.prefsPath;
  // The store's syncs are reported to whoever keeps the files elsewhere as well
  // (the browser build copies the folder to the page's storage after each).
  StoreSync::Observer observer;
  if (afterStoreSync_)
    observer = [fn = afterStoreSync_](const SyncReport& r) {
      if (r.done && r.ok) fn();
    };
  // A store from an earlier run in this process closes first: one open store
  // per file (a second one could not have its write log).
  Prefs::Use(nullptr);
  if (replay_) {
    // A replay changes nothing stored: it runs on the values its run started with.
    Prefs::Use(PrefStore::OpenInMemory());
    replays::RestoreStore(replay_->store);
  } else {
    Prefs::Use(PrefStore::Open(prefsPath, DefaultSyncMode(), std::move(observer)));
    if (!o.prefsPath.empty() && Prefs::Current().State() == PrefStore::OpenState::Refused) {
      // A mistyped --prefs: the file there is left alone and the run does not start.
      Log::Error("--prefs \"" + o.prefsPath + "\" is not a preference store (" + Prefs::Current().Problem() +
                 "); give the path of a store or of a file to create");
      refusedPath_ = true;
      Prefs::Use(nullptr);
      return false;
    }
  }
  WritePrefs(o);
  // Texts: the word table, and the chosen language kept next to the preference store.
  l10n::Localization& words = l10n::Localization::Global();
  words.SetIdentifierNames(WordIDNames());
  std::string table = Paths::FindContent("text/words.tsv");
  if (table.empty()) Log::Error("The word table text/words.tsv was not found under " + Paths::ContentDir());
  else words.LoadTable(table);
  words.SetLanguageFile(std::filesystem::path(prefsPath).parent_path() / "language");
  words.RestoreLanguage();
  StartAudio(o);
  StartNet(o);
  StartAds(o);
  RegisterAllTypes();
  std::string error;
  if (!SceneManager::LoadBuildList(&error)) return false;
  std::string scene = o.scene;
  if (!scene.empty() && o.unknownSceneOpensFirst && SceneManager::BuildIndexOf(scene) < 0 &&
      !SceneManager::BuildList().empty()) {
    // The name came from outside: quoted only when it is a plain name.
    const bool plain = scene.size() <= 64 && scene.find_first_not_of(
                                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                 "0123456789_-.") == std::string::npos;
    Log::Warning("[Startup] no scene " + (plain ? "\"" + scene + "\"" : std::string("of that name")) +
                 " in this build: opening " + SceneManager::BuildList().front());
    scene.clear();
  }
  if (scene.empty()) {
    if (SceneManager::BuildList().empty()) {
      Log::Error("The build list has no scenes");
      return false;
    }
    scene = SceneManager::BuildList().front();
  }
  StartReplays(o, prefsPath);
  // The frame-rate setting is read again at every scene load, so a change made in
  // one scene holds in the next.
  ApplyFrameRateSetting();
  const bool autopilot = o.autopilot;
  SceneManager::AddSceneLoaded(this, [autopilot](Scene*, LoadSceneMode) {
    ApplyFrameRateSetting();
    // The assist settings too; the game speed holds in play scenes only.
    const std::string& active = scenes::ActiveSceneName();
    const bool playScene = !active.empty() && active != scenes::kMainMenu;
    assist::Apply(playScene);
    if (playScene && assist::Current().soundCuesShown) SoundCueCaptions::AddTo();
    // Every craft of every scene loaded from now on gets one, before its Start
    // (not in a run watched again: its recorded input flies it).
    if (autopilot && !replays::ReplayWatch::Watching()) AddAutopilots();
  });
  sceneHooked_ = true;
  if (!SceneManager::LoadSceneNow(scene)) {
    StopReplays();  // no End follows a start that failed
    return false;
  }
  // A player whose progress will not be kept is told before any play.
  if (Prefs::Current().State() != PrefStore::OpenState::Saving) {
    Log::Warning("Progress will not be saved: " + Prefs::Current().Problem());
    SaveNotice::Show(prefsPath + ": " + Prefs::Current().Problem());
  }
  return true;
}

int Startup::FailureCode() const { return refusedPath_ || OversizeRefusals() > 0 ? 2 : 1; }

void Startup::AddAutopilots() {
  for (PlayerController* pc : FindObjectsOfType<PlayerController>(/*includeInactive=*/true))
    if (!pc->GetComponent<Autopilot>()) pc->gameObject()->AddComponent<Autopilot>();
}

void Startup::StartReplays(const Options& o, const std::string& prefsPath) {
  if (replay_) {
    // The run starts again where its scene was built: the clock and the random
    // streams as they were, then its input, frame by frame.
    SceneManager::AddSceneBuilding(this, [this](const std::string& name, LoadSceneMode mode) {
      if (mode != LoadSceneMode::Single || playback_.Frames() || name != replay_->scene || !World::Current()) return;
      replay::RestoreStart(*replay_);
      playback_.Begin(*replay_, World::Get(), Input::State());
    });
    replayHooked_ = true;
    return;
  }
  replays::RecorderSettings settings;
  if (Prefs::Current().IsPersistent()) settings.folder = replays::FolderBeside(prefsPath);
  settings.recordPath = o.recordFile;
  settings.ads = o.AdsChoice();
  settings.screenWidth = o.width;
  settings.screenHeight = o.height;
  replays::RunRecorder::Install(settings);
}

void Startup::StopReplays() {
  replays::ReplayWatch::Stop();
  if (replayHooked_) SceneManager::RemoveSceneBuilding(this);
  replayHooked_ = false;
  playback_.End();
  replays::RunRecorder::Uninstall();
}

void Startup::WritePrefs(const Options& o) {
  if (o.prefs.empty()) return;
  // Written as given, in range or not, so the game's own handling can be tried.
  for (const Options::Pref& p : o.prefs) {
    if (p.isString) Prefs::SetString(p.key, p.stringValue);
    else if (p.isInt) Prefs::SetInt(p.key, p.intValue);
    else Prefs::SetFloat(p.key, p.floatValue);
    const std::string shown = p.isString ? p.stringValue
                              : p.isInt  ? std::to_string(p.intValue)
                                         : std::to_string(p.floatValue);
    Log::Info("Preference " + p.key + " set to " + shown + " from the command line");
  }
  Prefs::Flush();
}

void Startup::StartAds(const Options& o) {
  std::string choice = o.AdsChoice();
  if (choice == "house") {
    ads::Ads::Use(std::make_unique<ads::HouseAdPackage>());
  } else if (choice.rfind("scripted:", 0) == 0) {
    std::string error;
    auto plan = ads::ScriptedPlan::Parse(choice.substr(9), &error);
    // The option was checked when it was read; a plan refused here means no package.
    ads::Ads::Use(plan ? std::make_unique<ads::ScriptedAdPackage>(*plan) : nullptr);
  } else {
    ads::Ads::Use(nullptr);
  }
  if (World* world = World::Current()) ads::Ads::InstallSuspension(*world);
}

void Startup::StartAudio(const Options& o) {
  // Headless and screenshot runs stay silent so traces and pictures do not depend
  // on a sound card; a window gets the real device, and the system falls back to
  // silent when it cannot open.
  AudioSettings audio;
  audio.output = o.headless || !o.screenshot.empty() ? AudioOutput::Silent : AudioOutput::Device;
  audio.openAlConfigFile = Paths::FindContent("audio/alsoft.conf");
  AudioSystem::Init(audio);
  if (World* world = World::Current())
    audioHook_ = world->AddHook(FrameStage::Audio, [] { AudioSystem::Get().Update(Time::unscaledDeltaTime()); });
}

void Startup::StartNet(const Options& o) {
  // Headless and screenshot runs touch no network and launch no browser unless asked,
  // so tests and CI never depend on one.
  const bool unattended = o.headless || !o.screenshot.empty();
  const bool online = o.net == "on" || (o.net.empty() && !unattended);
  SetHttpClient(online ? MakeNetworkHttpClient() : MakeOfflineHttpClient());
#if defined(__EMSCRIPTEN__)
  // The browser build opens links through the page (its own start-up installs
  // that opener after this).
  SetUrlOpener(std::make_unique<RecordingUrlOpener>());
#else
  SetUrlOpener(unattended ? std::make_unique<RecordingUrlOpener>() : MakeSystemUrlOpener());
#endif
}

int Startup::End() {
  if (sceneHooked_) SceneManager::RemoveSceneLoaded(this);
  sceneHooked_ = false;
  StopReplays();
  if (audioHook_ >= 0 && World::Current()) World::Current()->RemoveHook(audioHook_);
  audioHook_ = -1;
  AudioSystem::Shutdown();
  SetHttpClient(nullptr);
  ads::Ads::Use(nullptr);
  Prefs::FlushAndWait();  // the last sync finishes before the game exits
  return exitCode_;
}

}  // namespace hw::app
