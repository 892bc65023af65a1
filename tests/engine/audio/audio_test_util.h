#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace hw::test {

// A mono 16-bit sine clip.
AudioClipPtr MakeSine(const std::string& name, double hz, double seconds, int sampleRate = 48000, double amp = 0.5);

// Amplitude of the `hz` component of x (a pure sine of amplitude A gives ~A).
double ToneAmplitude(const std::vector<float>& x, double hz, int sampleRate);

// Left channel of interleaved stereo.
std::vector<float> LeftChannel(const std::vector<float>& stereo);
float PeakOf(const std::vector<float>& x);

// Ogg Vorbis bytes of a mono sine, encoded with libvorbisenc.
std::vector<std::uint8_t> EncodeOggSine(double hz, double seconds, int sampleRate);

// A fresh empty folder under the build tree for one test.
std::filesystem::path FreshDir(const std::string& name);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace hw::test
