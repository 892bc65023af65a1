/*
 * Owns the single current system and the list of live sources, and picks the backend that every
 * voice comes from. Init closes the old system, tries the requested output and falls back to a
 * silent backend, so backend_ is set in any system it installs. Update then drives the backend and
 * the sources, while Shutdown makes sources drop their voice numbers before the backend is
 * destroyed.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/log.h"

namespace hw {

namespace {
// A function-local static is built on first use, so a source constructed during static
// initialisation finds it ready.
std::unique_ptr<AudioSystem>& CurrentSlot() {
  static std::unique_ptr<AudioSystem> system;
  return system;
}

// OpenAL Soft reads its configuration once, on the first device opened in the
// process; a config chosen after that cannot take effect.
bool g_openAlUsed = false;

void ApplyOpenAlConfig(const std::string& file) {
  if (g_openAlUsed || file.empty() || std::getenv("ALSOFT_CONF")) return;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Warning("[Audio] OpenAL config '" + file + "' not found; using OpenAL's defaults");
    return;
  }
  // The final 0 tells setenv not to overwrite an existing value.
  setenv("ALSOFT_CONF", file.c_str(), 0);
}
}  // namespace

// Kept apart from the system object, so registrations survive Shutdown and a later Init serves the
// same sources.
std::vector<AudioSource*>& AudioSystem::Sources() {
  static std::vector<AudioSource*> sources;
  return sources;
}

AudioSystem& AudioSystem::Init(const AudioSettings& settings) {
  // The old output is closed before a new one is opened, and sources let go of voices that the new
  // backend would not know.
  Shutdown();
  std::unique_ptr<AudioSystem> system(new AudioSystem());
  std::string error;
  std::unique_ptr<OpenAlBackend> openAl;
  if (settings.output != AudioOutput::Silent) {
    ApplyOpenAlConfig(settings.openAlConfigFile);
    // Set before the attempt, so even a failed open counts as the first use.
    g_openAlUsed = true;
  }
  if (settings.output == AudioOutput::Device) {
    openAl = OpenAlBackend::OpenDevice(settings.deviceName, settings.sampleRate, settings.refreshHz, &error);
  } else if (settings.output == AudioOutput::Loopback) {
    openAl = OpenAlBackend::OpenLoopback(settings.sampleRate, &error);
  }
  if (openAl) {
    // A non-owning pointer to the object backend_ owns, taken before the move empties openAl. It
    // stays null for silent output.
    system->openAl_ = openAl.get();
    system->backend_ = std::move(openAl);
    system->output_ = settings.output;
    Log::Info("[Audio] Output: " + system->openAl_->DeviceName() + ", " +
              std::to_string(system->openAl_->SampleRate()) + " Hz, " +
              std::to_string(system->openAl_->UpdateFrames()) + "-frame period");
  } else {
    system->backend_ = std::make_unique<SilentBackend>();
    system->output_ = AudioOutput::Silent;
    if (settings.output != AudioOutput::Silent)
      Log::Warning("[Audio] No audio output could be opened (" + error + "); running without sound");
  }
  CurrentSlot() = std::move(system);
  return *CurrentSlot();
}

void AudioSystem::Shutdown() {
  if (!CurrentSlot()) return;
  // Must come before the reset: a number kept from the old backend could name an unrelated voice
  // in the next one.
  for (AudioSource* s : Sources()) s->ForgetVoices();
  CurrentSlot().reset();
}

AudioSystem* AudioSystem::Current() { return CurrentSlot().get(); }

AudioSystem& AudioSystem::Get() {
  if (!CurrentSlot()) {
    Log::Info("[Audio] Audio was not initialised; running without sound");
    AudioSettings silent;
    silent.output = AudioOutput::Silent;
    return Init(silent);
  }
  return *CurrentSlot();
}

AudioSystem::~AudioSystem() = default;

int AudioSystem::SampleRate() const { return openAl_ ? openAl_->SampleRate() : 0; }

bool AudioSystem::RenderLoopback(float* out, int frames) {
  return openAl_ && openAl_->IsLoopback() && openAl_->Render(out, frames);
}

void AudioSystem::Update(float unscaledDt) {
  // The backend advances first, so a one-shot that ends in this step can give its voice back in
  // the same call.
  backend_->Update(unscaledDt);
  for (AudioSource* s : Sources()) s->Refresh();
}

int AudioSystem::AcquireVoice() {
  const int voice = backend_->CreateVoice();
  // The warning appears once per system, while the negative result reaches the caller each time
  // and the sound is dropped.
  if (voice < 0 && !warnedNoVoices_) {
    warnedNoVoices_ = true;
    Log::Warning("[Audio] Out of voices; some sounds are dropped");
  }
  return voice;
}

void AudioSystem::Register(AudioSource* source) { Sources().push_back(source); }

void AudioSystem::Unregister(AudioSource* source) {
  auto& list = Sources();
  list.erase(std::remove(list.begin(), list.end(), source), list.end());
}

}  // namespace hw
