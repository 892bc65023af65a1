#pragma once
// Small deterministic synthesis kit for the generated sounds: a float buffer at
// a fixed rate, a seeded noise source and a few note shapes. Everything here is
// plain arithmetic on fixed inputs, so the same build writes the same bytes.
#include <cstdint>
#include <vector>

namespace hw::sfx {

constexpr int kSampleRate = 48000;

// xorshift64*: fixed sequence for a seed, independent of the standard library.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  std::uint64_t Next();
  // Uniform in -1..1.
  float Bipolar();
  // Uniform integer in 0..n-1.
  int Below(int n);

 private:
  std::uint64_t state_;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(int midi);

struct Partial {
  double ratio = 1.0;  // of the fundamental
  double amp = 1.0;
};

struct Envelope {
  double attack = 0.005;   // seconds of linear rise
  double decay = 0.2;      // exponential decay time constant after the attack (<= 0: none)
  double hold = 0.0;       // seconds at full level before the decay starts
  double release = 0.02;   // linear fade to zero over the last seconds of the note
};

class Buffer {
 public:
  explicit Buffer(double seconds, bool circular = false);
  std::size_t Size() const { return data_.size(); }
  std::vector<float>& Data() { return data_; }
  const std::vector<float>& Data() const { return data_; }

  // Adds a tone from `start` for `length` seconds; its frequency glides from hz
  // to endHz (same when endHz <= 0). In a circular buffer what runs past the end
  // continues at the start, which is how music loops join without a seam.
  void AddTone(double start, double length, double hz, double amp, const Envelope& env,
               const std::vector<Partial>& partials, double endHz = 0.0);
  // Adds noise through a one-pole low-pass whose cutoff moves from cutoffHz to
  // endCutoffHz; highPass subtracts the filtered part instead (bright noise).
  void AddNoise(double start, double length, double amp, const Envelope& env, double cutoffHz, double endCutoffHz,
                Rng& rng, bool highPass = false);

  double Peak() const;
  // Scales so the peak is `peak` (nothing for a silent buffer).
  void Normalize(double peak);
  // Short fades at both ends so one-shot clips start and stop at zero.
  void FadeEdges(double inSeconds, double outSeconds);

 private:
  void Add(std::int64_t index, double value);
  std::vector<float> data_;
  bool circular_ = false;
};

// Rounded to 16 bits with clamping (normalised buffers never reach the rails).
std::vector<std::int16_t> ToPcm16(const std::vector<float>& data);

}  // namespace hw::sfx
