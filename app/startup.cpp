#include "app/startup.h"

#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/l10n/localization.h"
#include "game/core/word_ids.h"
#include "engine/core/paths.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "game/player/autopilot.h"
#include "game/player/player_controller.h"
#include "game/core/dev_mode.h"
#include "game/register_types.h"

namespace hw::app {

bool Startup::Begin(const Options& o) {
  options_ = o;
  dev::SetEnabled(o.dev);
  if (!o.contentDir.empty()) Paths::SetContentDir(o.contentDir);
  std::string prefsPath = o.prefsPath.empty() ? DefaultPrefsPath() : o.prefsPath;
  Prefs::Use(PrefStore::Open(prefsPath));
  // Texts: the word table, and the chosen language kept next to the preference store.
  l10n::Localization& words = l10n::Localization::Global();
  words.SetIdentifierNames(WordIDNames());
  std::string table = Paths::FindContent("text/words.tsv");
  if (table.empty()) Log::Error("The word table text/words.tsv was not found under " + Paths::ContentDir());
  else words.LoadTable(table);
  words.SetLanguageFile(std::filesystem::path(prefsPath).parent_path() / "language");
  words.RestoreLanguage();
  StartAudio(o);
  RegisterAllTypes();
  std::string error;
  if (!SceneManager::LoadBuildList(&error)) return false;
  std::string scene = o.scene;
  if (scene.empty()) {
    if (SceneManager::BuildList().empty()) {
      Log::Error("The build list has no scenes");
      return false;
    }
    scene = SceneManager::BuildList().front();
  }
  if (o.autopilot) {
    // Every craft of every scene loaded from now on gets one, before its Start.
    SceneManager::AddSceneLoaded(this, [](Scene*, LoadSceneMode) { AddAutopilots(); });
    autopilotHooked_ = true;
  }
  if (!SceneManager::LoadSceneNow(scene)) return false;
  return true;
}

void Startup::AddAutopilots() {
  for (PlayerController* pc : FindObjectsOfType<PlayerController>(/*includeInactive=*/true))
    if (!pc->GetComponent<Autopilot>()) pc->gameObject()->AddComponent<Autopilot>();
}

void Startup::AfterFrame(int, bool) {}

void Startup::StartAudio(const Options& o) {
  // Headless runs stay silent so traces do not depend on a sound card; a window
  // gets the real device, and the system falls back to silent when it cannot open.
  AudioSettings audio;
  audio.output = o.headless ? AudioOutput::Silent : AudioOutput::Device;
  audio.openAlConfigFile = Paths::FindContent("audio/alsoft.conf");
  AudioSystem::Init(audio);
  if (World* world = World::Current())
    audioHook_ = world->AddHook(FrameStage::Render, [] { AudioSystem::Get().Update(Time::unscaledDeltaTime()); });
}

int Startup::End() {
  if (autopilotHooked_) SceneManager::RemoveSceneLoaded(this);
  autopilotHooked_ = false;
  if (audioHook_ >= 0 && World::Current()) World::Current()->RemoveHook(audioHook_);
  audioHook_ = -1;
  AudioSystem::Shutdown();
  Prefs::Flush();
  return exitCode_;
}

}  // namespace hw::app
