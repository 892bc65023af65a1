#pragma once
// The process-wide audio system: one output, chosen by the app at start-up.
//
//   AudioSystem::Init({.output = AudioOutput::Device});   // the app, once
//   ...
//   AudioSystem::Get().Update(unscaledDt);                // once per frame
//   ...
//   AudioSystem::Shutdown();                              // before exit
//
// Outputs:
//   Device   - a real output device (the default one, or deviceName). When it
//              cannot be opened the system falls back to Silent and logs one
//              warning saying so; the game runs on without sound.
//   Loopback - OpenAL Soft's loopback device: nothing reaches a speaker, the mix is
//              pulled with RenderLoopback. For tests and latency measurements.
//   Silent   - no output at all. Sources still keep their state and their clips
//              still "finish" with time (see SilentBackend).
//
// Sources (AudioSource) find the system themselves; one created before Init, or
// in a program that never calls Init, gets a silent system on first use. Init and
// Shutdown may be called again (tests do); live sources lose their voices then,
// which reads as stopped, and get new ones when they next play.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace hw {

class AudioSource;
class OpenAlBackend;

enum class AudioOutput { Device, Loopback, Silent };

struct AudioSettings {
  AudioOutput output = AudioOutput::Device;
  std::string deviceName;  // Device only; empty = the system default
  int sampleRate = 48000;
  // Device mixing updates per second, asked of the device. 200 gives 240-frame
  // periods at 48 kHz. OpenAL Soft 1.19 ignores this request for output devices
  // and takes its period from its config file instead; see openAlConfigFile.
  int refreshHz = 200;
  // An OpenAL Soft config file to use (sfxgen writes one with a 256-frame
  // period, three periods: 16 ms at 48 kHz, as content/audio/alsoft.conf).
  // Applied only when the user has not set ALSOFT_CONF, and only before the
  // process first opens an OpenAL device (OpenAL reads its config once).
  std::string openAlConfigFile;
};

class AudioSystem {
 public:
  // Replaces any current system. Returns the new one (check IsSilent()).
  static AudioSystem& Init(const AudioSettings& settings);
  static void Shutdown();
  // The current system, or null before Init.
  static AudioSystem* Current();
  // The current system; creates a silent one when there is none.
  static AudioSystem& Get();

  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // What actually opened (Silent after a failed Device).
  AudioOutput Output() const { return output_; }
  bool IsSilent() const { return output_ == AudioOutput::Silent; }
  AudioBackend& Backend() { return *backend_; }
  // Null when silent.
  OpenAlBackend* OpenAl() { return openAl_; }
  int SampleRate() const;

  // Loopback only: mixes `frames` stereo float frames into out (2 * frames
  // floats). False, with out untouched, on any other output.
  bool RenderLoopback(float* out, int frames);

  // Once per frame: applies mixer level changes to playing sources, frees the
  // voices of finished one-shots and advances silent voices.
  void Update(float unscaledDt);

  // Used by AudioSource.
  int AcquireVoice();
  static void Register(AudioSource* source);
  static void Unregister(AudioSource* source);

 private:
  AudioSystem() = default;
  static std::vector<AudioSource*>& Sources();

  AudioOutput output_ = AudioOutput::Silent;
  std::unique_ptr<AudioBackend> backend_;
  OpenAlBackend* openAl_ = nullptr;
  bool warnedNoVoices_ = false;
};

}  // namespace hw
