/*
 * Maps small integer voice handles to OpenAL sources and plays shared clip buffers through them.
 * OpenDevice and OpenLoopback each open a device and hand it to MakeContext, which makes the
 * context current; the al calls in the other methods act on that context. Start asks BufferFor for
 * the clip's buffer, attaches it and stores the clip in the voice, which keeps the buffer from
 * being swept. Voice methods go through SourceOf, so an out-of-range or freed handle does nothing
 * or reads as stopped.
 */
#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if !defined(__EMSCRIPTEN__)
#include <AL/alext.h>  // the browser's OpenAL has no extensions header (and no loopback)
#endif

#include <algorithm>
#include <cmath>

namespace hw {

namespace {
ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }

// Gains above 1 come from mixer groups set above 0 dB; let them through.
constexpr float kMaxSourceGain = 16.0f;
}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(const std::string& deviceName, int sampleRate,
                                                         int refreshHz, std::string* error) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    if (error) *error = deviceName.empty() ? "no default output device" : "output device '" + deviceName + "' not found";
    return nullptr;
  }
  std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
  // Stored before MakeContext, so if that fails the early return destroys b and the destructor
  // closes the device.
  b->device_ = device;
#if defined(__EMSCRIPTEN__)
  // The browser's OpenAL refuses ALC_REFRESH (the context would stay silent); it
  // mixes in the page's audio context at its own pace.
  (void)refreshHz;
  const int attributes[] = {ALC_FREQUENCY, sampleRate, 0};
#else
  const int attributes[] = {ALC_FREQUENCY, sampleRate, ALC_REFRESH, refreshHz, 0};
#endif
  if (!b->MakeContext(attributes, error)) return nullptr;
  // The first query asks for the full output name; where it gives null, the older device specifier
  // is used, and failing that an empty name.
  const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
  if (!name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  b->deviceName_ = name ? name : "";
  return b;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, std::string* error) {
#if defined(__EMSCRIPTEN__)
  (void)sampleRate;
  if (error) *error = "OpenAL has no loopback device support (the browser's OpenAL)";
  return nullptr;
#else
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    if (error) *error = "OpenAL has no loopback device support";
    return nullptr;
  }
  auto openFn = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supportedFn =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto renderFn = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openFn || !supportedFn || !renderFn) {
    if (error) *error = "OpenAL loopback functions missing";
    return nullptr;
  }
  ALCdevice* device = openFn(nullptr);
  if (!device) {
    if (error) *error = "loopback device could not be opened";
    return nullptr;
  }
  std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
  b->device_ = device;
  b->loopback_ = true;
  // Render casts this back to the same function type before calling it.
  b->renderFn_ = reinterpret_cast<void*>(renderFn);
  if (!supportedFn(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    if (error) *error = "loopback format not supported";
    return nullptr;
  }
  // Float output without limiter or HRTF, so what is rendered is the plain mix.
  const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
  if (!b->MakeContext(attributes, error)) return nullptr;
  b->deviceName_ = "loopback";
  return b;
#endif
}

bool OpenAlBackend::MakeContext(const int* attributes, std::string* error) {
  // context_ is set only once the context is current. On failure the context is destroyed here,
  // because the destructor would not know about it.
  ALCcontext* context = alcCreateContext(Dev(device_), attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    if (error) *error = "audio context could not be created";
    return false;
  }
  context_ = context;
  ALCint value = 0;
  // The attributes are only requests, so the values the device really uses are read back.
  // UpdateFrames divides them: 48000 Hz at a refresh of 100 gives 480 frames.
  alcGetIntegerv(Dev(device_), ALC_FREQUENCY, 1, &value);
  sampleRate_ = value;
  value = 0;
  alcGetIntegerv(Dev(device_), ALC_REFRESH, 1, &value);
  refreshHz_ = value;
  // 2D sources: no distance model anywhere.
  alDistanceModel(AL_NONE);
  return true;
}

OpenAlBackend::~OpenAlBackend() {
  // Teardown order matters: OpenAL will not delete a buffer still attached to a source, so sources
  // go first, and the context must be gone before its device is closed.
  if (context_) {
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    for (Voice& v : voices_) {
      if (v.source) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
      }
    }
    for (Buffer& b : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_) alcCloseDevice(Dev(device_));
}

// Zero is never a valid source name, so it stands for both a bad index and a free slot. A nonzero
// result also proves that voices_[voice] can be indexed.
unsigned OpenAlBackend::SourceOf(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return 0;
  return voices_[voice].source;
}

int OpenAlBackend::CreateVoice() {
  // Clears any error left by earlier calls, so the check below sees only the result of
  // alGenSources.
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR || source == 0) return -1;
  // A position of zero relative to the listener keeps the voice centred wherever the listener is.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  // The default maximum gain is 1, which would cut off boosted groups. The limit of 16 is about
  // +24 dB.
  alSourcef(source, AL_MAX_GAIN, kMaxSourceGain);
#if defined(AL_DIRECT_CHANNELS_SOFT)
  alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
#endif
  // Freed slots are reused before the list grows, so a handle kept after DestroyVoice may later
  // name a different voice.
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].source == 0) {
      voices_[i].source = source;
      return static_cast<int>(i);
    }
  }
  voices_.push_back({source, nullptr});
  return static_cast<int>(voices_.size() - 1);
}

void OpenAlBackend::DestroyVoice(int voice) {
  const ALuint source = SourceOf(voice);
  if (!source) return;
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  alDeleteSources(1, &source);
  // Frees the slot and lets go of the clip. If that was the last holder, the clip's buffer stays
  // until a later BufferFor upload sweeps it or the backend is destroyed.
  voices_[voice] = Voice{};
}

// Voices playing the same clip share one buffer, found by clip id. The clip must not be null,
// which Start checks; a result of 0 means the buffer could not be made. The sweep runs only when a
// clip has no buffer yet.
unsigned OpenAlBackend::BufferFor(const AudioClipPtr& clip) {
  for (const Buffer& b : buffers_)
    if (b.clipId == clip->Id()) return b.buffer;
  // Free the buffers of clips nobody holds any more; a voice keeps its clip alive,
  // so none of these is attached to a source.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->clip.expired()) {
      alDeleteBuffers(1, &it->buffer);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // The size is in bytes and the samples are copied: one second of stereo at 48000 Hz is 96000
  // samples, or 192000 bytes.
  alBufferData(buffer, format, clip->Samples().data(),
               static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t)), clip->SampleRate());
  // A failed upload is not cached, so the next Start of this clip tries again.
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  // The entry holds the clip weakly, so the cache alone never keeps a clip alive.
  buffers_.push_back({clip->Id(), clip, buffer});
  return buffer;
}

void OpenAlBackend::Start(int voice, const AudioClipPtr& clip, float offsetSeconds) {
  const ALuint source = SourceOf(voice);
  if (!source) return;
  // OpenAL refuses to change the buffer of a playing or paused source, so stop first. A null or
  // empty clip therefore just silences the voice.
  alSourceStop(source);
  if (!clip || clip->FrameCount() == 0) return;
  // The voice still holds its previous clip here, so the sweep in BufferFor cannot delete the
  // buffer that is attached to it.
  const ALuint buffer = BufferFor(clip);
  if (!buffer) return;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  voices_[voice].clip = clip;
  // Set before playing, so the first sample heard is already the right one. Zero, negative and
  // non-finite offsets are skipped and play starts at the beginning.
  if (offsetSeconds > 0.0f && std::isfinite(offsetSeconds))
    alSourcef(source, AL_SEC_OFFSET, std::min(offsetSeconds, clip->LengthSeconds()));
  alSourcePlay(source);
}

void OpenAlBackend::Pause(int voice) {
  if (const ALuint s = SourceOf(voice); s && State(voice) == VoiceState::Playing) alSourcePause(s);
}
void OpenAlBackend::Resume(int voice) {
  // Playing a source that is already playing restarts it from the beginning, so only a paused one
  // is passed on.
  if (const ALuint s = SourceOf(voice); s && State(voice) == VoiceState::Paused) alSourcePlay(s);
}
void OpenAlBackend::Stop(int voice) {
  if (const ALuint s = SourceOf(voice)) alSourceStop(s);
}
void OpenAlBackend::SetGain(int voice, float gain) {
  // NaN would pass through std::clamp unchanged, so non-finite gains are turned into silence
  // first.
  if (const ALuint s = SourceOf(voice)) alSourcef(s, AL_GAIN, std::isfinite(gain) ? std::clamp(gain, 0.0f, kMaxSourceGain) : 0.0f);
}
// A pitch of 0 becomes 0.01 and 10 becomes 8; a non-finite one falls back to normal speed.
void OpenAlBackend::SetPitch(int voice, float pitch) {
  // OpenAL cannot play backwards or stand still; keep to a range it accepts.
  if (const ALuint s = SourceOf(voice)) alSourcef(s, AL_PITCH, std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 8.0f) : 1.0f);
}
void OpenAlBackend::SetLoop(int voice, bool loop) {
  if (const ALuint s = SourceOf(voice)) alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

VoiceState OpenAlBackend::State(int voice) const {
  const ALuint s = SourceOf(voice);
  if (!s) return VoiceState::Stopped;
  ALint state = AL_STOPPED;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  // A source that was never played is in the initial state, which also counts as stopped.
  return VoiceState::Stopped;
}

float OpenAlBackend::Offset(int voice) const {
  const ALuint s = SourceOf(voice);
  if (!s || State(voice) == VoiceState::Stopped) return 0.0f;
  ALfloat seconds = 0.0f;
  alGetSourcef(s, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlBackend::SetOffset(int voice, float seconds) {
  const ALuint s = SourceOf(voice);
  // Seeking works on playing and paused voices only; a stopped voice gets its position from Start.
  if (!s || !voices_[voice].clip || State(voice) == VoiceState::Stopped) return;
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  alSourcef(s, AL_SEC_OFFSET, std::min(seconds, voices_[voice].clip->LengthSeconds()));
}

bool OpenAlBackend::Render(float* out, int frames) {
#if defined(__EMSCRIPTEN__)
  (void)out;
  (void)frames;
  return false;
#else
  if (!loopback_ || !renderFn_ || frames <= 0) return false;
  // Loopback time moves only through this call: 480 frames at 48000 Hz advance the mix by 10 ms.
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderFn_)(Dev(device_), out, frames);
  return true;
#endif
}

}  // namespace hw
