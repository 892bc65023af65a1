/*
 * Builds immutable clips from 16-bit samples, checking the format first and giving each clip its
 * own id from a shared atomic counter.
 */
#include "engine/audio/audio_clip.h"

#include <atomic>

namespace hw {

namespace {
std::atomic<std::uint64_t> g_nextClipId{1};
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<std::int16_t> samples, std::string* error) {
  auto fail = [&](const char* why) -> std::shared_ptr<const AudioClip> {
    if (error) *error = why;
    return nullptr;
  };
  if (channels != 1 && channels != 2) return fail("only mono and stereo clips are supported");
  if (sampleRate <= 0 || sampleRate > 384000) return fail("sample rate out of range");
  // The channel check above has to come first, as 0 channels would divide by zero here. Three
  // stereo samples fail; an empty list passes.
  if (samples.size() % static_cast<std::size_t>(channels) != 0) return fail("sample count is not a whole number of frames");
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->sampleRate_ = sampleRate;
  clip->channels_ = channels;
  clip->samples_ = std::move(samples);
  clip->id_ = g_nextClipId.fetch_add(1);
  return clip;
}

}  // namespace hw
