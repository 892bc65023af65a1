// The music loops. Each is written into a circular buffer whose length is a whole
// number of bars, so the tails of the last notes ring on into the first bar and
// the loop has no seam.
#include <cmath>

#include "tools/sfxgen/sounds.h"
#include "tools/sfxgen/synth.h"

namespace hw::sfx {

namespace {

const std::vector<Partial> kPadVoice = {{1.0, 1.0}, {2.0, 0.22}, {3.0, 0.07}, {4.0, 0.03}};
const std::vector<Partial> kBassVoice = {{1.0, 1.0}, {2.0, 0.3}, {3.0, 0.06}};
const std::vector<Partial> kLeadVoice = {{1.0, 1.0}, {2.0, 0.08}, {3.0, 1.0 / 9.0}, {5.0, 1.0 / 25.0}};
const std::vector<Partial> kKickVoice = {{1.0, 1.0}};

struct Chord {
  int root;        // bass note
  int tones[3];    // pad voicing
};

struct Style {
  const char* name;
  const char* description;
  double beatSeconds;
  std::vector<Chord> bars;  // one chord per bar, four beats each
  std::vector<int> scale;   // lead notes
  double padAmp;
  double leadAmp;
  bool drive;               // eighth-note bass, kick and hats
  std::uint64_t seed;
};

void AddPad(Buffer& b, const Style& s, double barStart, double barLength, const Chord& c) {
  for (int tone : c.tones) {
    const double hz = NoteHz(tone);
    // Two slightly detuned voices per tone for a gentle chorus.
    for (double detune : {-0.0018, 0.0018}) {
      b.AddTone(barStart, barLength + 0.9, hz * (1.0 + detune), s.padAmp, {0.45, 0.0, 0.0, 0.9}, kPadVoice);
    }
  }
}

void AddBass(Buffer& b, const Style& s, double barStart, const Chord& c) {
  const double beat = s.beatSeconds;
  if (!s.drive) {
    for (int i : {0, 2}) b.AddTone(barStart + i * beat, 2.0 * beat, NoteHz(c.root), 0.34, {0.012, 0.55, 0.0, 0.2}, kBassVoice);
    return;
  }
  for (int i = 0; i < 8; ++i) {
    const int note = (i % 2 == 1 && i != 7) ? c.root + 12 : c.root;
    b.AddTone(barStart + i * beat / 2.0, beat / 2.0 + 0.05, NoteHz(note), 0.26, {0.006, 0.12, 0.0, 0.04}, kBassVoice);
  }
}

void AddDrums(Buffer& b, const Style& s, double barStart, Rng& rng) {
  const double beat = s.beatSeconds;
  for (int i : {0, 2}) b.AddTone(barStart + i * beat, 0.25, 95.0, 0.42, {0.002, 0.07, 0.0, 0.03}, kKickVoice, 42.0);
  for (int i = 0; i < 4; ++i)
    b.AddNoise(barStart + (i + 0.5) * beat, 0.09, 0.07, {0.001, 0.022, 0.0, 0.02}, 5000.0, 5000.0, rng, true);
}

int NearestScaleIndex(const std::vector<int>& scale, int note) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(scale.size()); ++i)
    if (std::abs(scale[i] - note) < std::abs(scale[best] - note)) best = i;
  return best;
}

// A melody that walks the scale in small steps and lands on a chord tone at the
// start of every bar; rhythm and steps come from the style's seed.
void AddLead(Buffer& b, const Style& s, Rng& rng) {
  const double eighth = s.beatSeconds / 2.0;
  int index = static_cast<int>(s.scale.size()) / 2;
  static const int kRhythms[4][8] = {
      {1, 0, 1, 1, 0, 1, 0, 0}, {1, 0, 0, 1, 1, 0, 1, 0}, {1, 1, 0, 1, 0, 0, 1, 0}, {1, 0, 0, 0, 1, 0, 1, 1}};
  for (std::size_t bar = 0; bar < s.bars.size(); ++bar) {
    // Every fourth bar breathes: one long note.
    const bool rest = bar % 4 == 3;
    const int* rhythm = kRhythms[rng.Below(4)];
    const double barStart = static_cast<double>(bar) * 8.0 * eighth;
    for (int step = 0; step < 8; ++step) {
      if (!rhythm[step] || (rest && step > 0)) continue;
      if (step == 0) {
        index = NearestScaleIndex(s.scale, s.bars[bar].tones[rng.Below(3)] + 12);
      } else {
        static const int kMoves[6] = {-2, -1, -1, 1, 1, 2};
        index += kMoves[rng.Below(6)];
        if (index < 0) index = 1;
        if (index >= static_cast<int>(s.scale.size())) index = static_cast<int>(s.scale.size()) - 2;
      }
      int length = 1;
      while (step + length < 8 && !rhythm[step + length]) ++length;
      if (rest) length = 8;
      const double start = barStart + step * eighth;
      const double seconds = length * eighth + 0.25;
      const double hz = NoteHz(s.scale[index]);
      b.AddTone(start, seconds, hz, s.leadAmp, {0.025, 0.6, 0.05, 0.2}, kLeadVoice);
      // A quiet echo three eighths later.
      b.AddTone(start + 3.0 * eighth, seconds, hz, s.leadAmp * 0.3, {0.03, 0.5, 0.0, 0.2}, kLeadVoice);
    }
  }
}

GeneratedClip Render(const Style& s) {
  const double barLength = 4.0 * s.beatSeconds;
  Buffer b(barLength * static_cast<double>(s.bars.size()), /*circular=*/true);
  Rng rng(s.seed);
  for (std::size_t i = 0; i < s.bars.size(); ++i) {
    const double start = barLength * static_cast<double>(i);
    AddPad(b, s, start, barLength, s.bars[i]);
    AddBass(b, s, start, s.bars[i]);
    if (s.drive) AddDrums(b, s, start, rng);
  }
  AddLead(b, s, rng);
  b.Normalize(0.7);
  GeneratedClip c;
  c.name = s.name;
  c.description = s.description;
  c.loop = true;
  c.sampleRate = kSampleRate;
  c.samples = ToPcm16(b.Data());
  return c;
}

}  // namespace

std::vector<GeneratedClip> GenerateMusic() {
  const Chord C{36, {60, 64, 67}}, Am{45, {57, 60, 64}}, F{41, {57, 60, 65}}, G{43, {59, 62, 67}};
  // 80 bpm, 8 bars: 24 s.
  Style menu{"music_menu", "menu music, looping", 0.75, {C, Am, F, G, Am, F, C, G},
             {67, 69, 72, 74, 76, 79, 81, 84}, 0.07, 0.17, false, 0x5EED0001};
  // 120 bpm, 12 bars: 24 s.
  Style flight{"music_flight", "flight music, looping", 0.5, {Am, F, C, G, Am, F, C, G, F, G, Am, G},
               {69, 72, 74, 76, 79, 81, 84, 86}, 0.05, 0.15, true, 0x5EED0002};
  return {Render(menu), Render(flight)};
}

std::vector<GeneratedClip> GenerateAll() {
  std::vector<GeneratedClip> clips = GenerateEffects();
  for (auto& m : GenerateMusic()) clips.push_back(std::move(m));
  return clips;
}

}  // namespace hw::sfx
