#pragma once
// Every clip the game uses, synthesised: ring steps, coins, misses, combo,
// checkpoint, finish, countdown, craft start, menu click and the music loops.
#include <cstdint>
#include <string>
#include <vector>

namespace hw::sfx {

struct GeneratedClip {
  std::string name;         // snake_case; the file is name + ".wav"
  std::string description;  // what the game plays it for
  bool loop = false;        // music made to repeat seamlessly
  int sampleRate = 0;
  std::vector<std::int16_t> samples;  // mono
  double Seconds() const { return sampleRate ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

std::vector<GeneratedClip> GenerateEffects();
std::vector<GeneratedClip> GenerateMusic();
std::vector<GeneratedClip> GenerateAll();

// Writes each clip as 16-bit mono WAV into dir (created when missing), then
// manifest.json listing them. False with a reason in *error on any write failure.
bool WriteClips(const std::string& dir, const std::vector<GeneratedClip>& clips, std::string* error);

// The bytes of a 16-bit PCM WAV file.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate, int channels);

}  // namespace hw::sfx
