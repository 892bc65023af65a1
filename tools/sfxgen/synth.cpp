/*
 * Mixes tones and filtered noise into a float buffer and turns the result into 16-bit samples.
 * AddTone and AddNoise compute one sample at a time, shape it with EnvelopeAt and hand it to Add,
 * which sums it into the buffer and decides whether an index past the end wraps or is dropped.
 * Levels may exceed 1.0 while layers pile up, so Normalize has to run before ToPcm16, which would
 * otherwise clip them. Noise advances the caller's Rng, so the order of calls sharing one
 * generator affects the output.
 */
#include "tools/sfxgen/synth.h"

#include <algorithm>
#include <cmath>

namespace hw::sfx {

namespace {
constexpr double kTwoPi = 6.283185307179586476925286766559;

// Level at t seconds into a note. The release multiplies the decay instead of replacing it, so the
// note reaches zero even if the decay is slow. With attack 0.004, decay 0.16, release 0.05 and
// length 0.45, the level is e^-1, about 0.37, at 0.164 s, and at 0.425 s the release halves what
// is left.
double EnvelopeAt(const Envelope& env, double t, double length) {
  double level;
  if (t < env.attack) level = env.attack > 0.0 ? t / env.attack : 1.0;
  else if (t < env.attack + env.hold || env.decay <= 0.0) level = 1.0;
  else level = std::exp(-(t - env.attack - env.hold) / env.decay);
  const double untilEnd = length - t;
  if (env.release > 0.0 && untilEnd < env.release) level *= std::max(untilEnd, 0.0) / env.release;
  return level;
}
}  // namespace

// A zero state would stay zero for good, which is why the constructor replaces a zero seed. The
// multiplied value is only returned, not stored back.
std::uint64_t Rng::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}
// The top 53 bits divided by 2^52 give 0 to just under 2, then shifted down by 1.
float Rng::Bipolar() { return static_cast<float>(static_cast<double>(Next() >> 11) / 4503599627370496.0 - 1.0); }
int Rng::Below(int n) { return n > 0 ? static_cast<int>((Next() >> 33) % static_cast<std::uint64_t>(n)) : 0; }

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

Buffer::Buffer(double seconds, bool circular)
    : data_(static_cast<std::size_t>(std::llround(seconds * kSampleRate)), 0.0f), circular_(circular) {}

void Buffer::Add(std::int64_t index, double value) {
  const auto n = static_cast<std::int64_t>(data_.size());
  if (n == 0) return;
  // % keeps the sign of a negative index, hence the second step: with n = 48000, -1 becomes 47999.
  // The empty check above prevents a modulo by zero.
  if (circular_) index = ((index % n) + n) % n;
  else if (index < 0 || index >= n) return;
  data_[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

void Buffer::AddTone(double start, double length, double hz, double amp, const Envelope& env,
                     const std::vector<Partial>& partials, double endHz) {
  // Makes the exact comparison below reliable, so a tone without a glide takes the cheaper path.
  if (endHz <= 0.0) endHz = hz;
  const std::int64_t first = std::llround(start * kSampleRate);
  const std::int64_t count = std::llround(length * kSampleRate);
  if (endHz == hz) {
    // Steady pitch: each partial is a rotating phasor, far cheaper than sin()
    // per sample; renormalised now and then so rounding cannot make it drift.
    struct Phasor { double c, s, dc, ds, amp; };
    Phasor ph[16];
    int n = 0;
    for (const Partial& p : partials) {
      if (n == 16 || hz * p.ratio >= 18000.0) continue;  // above the band it would only alias
      const double d = kTwoPi * hz * p.ratio / kSampleRate;
      ph[n++] = {1.0, 0.0, std::cos(d), std::sin(d), p.amp};
    }
    for (std::int64_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      double v = 0.0;
      for (int k = 0; k < n; ++k) {
        Phasor& q = ph[k];
        v += q.amp * q.s;
        // Rotates the phasor by one sample's angle. The new cosine waits in c because the sine
        // update still needs the old one.
        const double c = q.c * q.dc - q.s * q.ds;
        q.s = q.s * q.dc + q.c * q.ds;
        q.c = c;
        if ((i & 1023) == 1023) {
          const double r = 1.0 / std::sqrt(q.c * q.c + q.s * q.s);
          q.c *= r;
          q.s *= r;
        }
      }
      Add(first + i, amp * EnvelopeAt(env, t, length) * v);
    }
    return;
  }
  double phase = 0.0;
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double f = hz + (endHz - hz) * (t / length);
    double v = 0.0;
    for (const Partial& p : partials) {
      // phase is left unwrapped on purpose: taking off 2 pi would make partials with fractional
      // ratios, such as 2.76, jump.
      if (f * p.ratio < 18000.0) v += p.amp * std::sin(phase * p.ratio);
    }
    Add(first + i, amp * EnvelopeAt(env, t, length) * v);
    // Summing the phase step by step keeps the wave continuous while f changes.
    phase += kTwoPi * f / kSampleRate;
  }
}

void Buffer::AddNoise(double start, double length, double amp, const Envelope& env, double cutoffHz,
                      double endCutoffHz, Rng& rng, bool highPass) {
  const std::int64_t first = std::llround(start * kSampleRate);
  const std::int64_t count = std::llround(length * kSampleRate);
  double low = 0.0;
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double cutoff = cutoffHz + (endCutoffHz - cutoffHz) * (t / length);
    // One-pole coefficient for the current cutoff: 2200 Hz at 48 kHz gives about 0.25, so `low`
    // moves a quarter of the way to each new noise value.
    const double a = 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
    const double n = rng.Bipolar();
    low += a * (n - low);
    const double v = highPass ? n - low : low;
    Add(first + i, amp * EnvelopeAt(env, t, length) * v);
  }
}

double Buffer::Peak() const {
  double peak = 0.0;
  for (float v : data_) peak = std::max(peak, static_cast<double>(std::fabs(v)));
  return peak;
}

void Buffer::Normalize(double peak) {
  const double now = Peak();
  if (now <= 0.0) return;
  const float k = static_cast<float>(peak / now);
  for (float& v : data_) v *= k;
}

void Buffer::FadeEdges(double inSeconds, double outSeconds) {
  const auto n = data_.size();
  const auto in = std::min<std::size_t>(n, static_cast<std::size_t>(inSeconds * kSampleRate));
  const auto out = std::min<std::size_t>(n, static_cast<std::size_t>(outSeconds * kSampleRate));
  // The outermost samples are multiplied by zero. In a buffer shorter than the fades both are cut
  // to its length and overlap.
  for (std::size_t i = 0; i < in; ++i) data_[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) data_[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& data) {
  std::vector<std::int16_t> out(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    const double v = std::clamp(static_cast<double>(data[i]) * 32767.0, -32767.0, 32767.0);
    out[i] = static_cast<std::int16_t>(std::lround(v));
  }
  return out;
}

}  // namespace hw::sfx
