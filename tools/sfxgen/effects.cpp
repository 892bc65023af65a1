// The short effects. Notes sit on C major pentatonic so that the ring steps, the
// coins and the chimes agree with each other and with the music.
#include <cmath>

#include "tools/sfxgen/sounds.h"
#include "tools/sfxgen/synth.h"

namespace hw::sfx {

namespace {

// Builds the one-shot clips. GenerateEffects calls one builder per sound, and each layers tones
// and filtered noise into a Buffer of its own, then hands it to Finish, which fades, scales and
// converts it to 16-bit samples. Builders share only the constant partial tables, and those that
// use noise seed their own Rng, so editing one sound leaves the samples of the others unchanged.
// Envelope braces read attack, decay, hold, release, in seconds.
const std::vector<Partial> kBell = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}, {4.2, 0.05}};
// The ratios 2.76 and 5.4 are not whole multiples of the fundamental, which gives the metallic
// ring that kBell mostly lacks.
const std::vector<Partial> kChime = {{1.0, 1.0}, {2.0, 0.3}, {2.76, 0.22}, {5.4, 0.08}};
const std::vector<Partial> kRichChime = {{1.0, 1.0}, {2.0, 0.4}, {2.76, 0.3}, {4.0, 0.15}, {5.4, 0.12}, {8.9, 0.05}};
const std::vector<Partial> kSine = {{1.0, 1.0}};
// Odd harmonics at 1/n² strength: the first three terms of a triangle wave.
const std::vector<Partial> kSoftTriangle = {{1.0, 1.0}, {3.0, 1.0 / 9.0}, {5.0, 1.0 / 25.0}};
const std::vector<Partial> kWarm = {{1.0, 1.0}, {2.0, 0.25}, {3.0, 0.08}};

// Fades run before Normalize so that the peak is measured on what remains after them. Because of
// that scaling, the amplitudes in the builders only set the balance between layers; overall
// loudness is decided by `peak`.
GeneratedClip Finish(Buffer& b, std::string name, std::string description, double peak = 0.85) {
  b.FadeEdges(0.002, 0.01);
  b.Normalize(peak);
  GeneratedClip c;
  c.name = std::move(name);
  c.description = std::move(description);
  c.sampleRate = kSampleRate;
  c.samples = ToPcm16(b.Data());
  return c;
}

// `step` must be 1 to 5, since it indexes kNotes directly.
GeneratedClip RingStep(int step) {
  // C5 D5 E5 G5 A5: a rising pentatonic run over the five rings of a streak.
  static const int kNotes[5] = {72, 74, 76, 79, 81};
  const double hz = NoteHz(kNotes[step - 1]);
  Buffer b(0.45);
  b.AddTone(0.0, 0.45, hz, 0.8, {0.004, 0.16, 0.0, 0.05}, kBell);
  // The octave layer grows with the streak, from 0.16 at step 1 to 0.32 at step 5, so later rings
  // sound brighter as well as higher.
  b.AddTone(0.0, 0.3, hz * 2.0, 0.12 + 0.04 * step, {0.002, 0.06, 0.0, 0.03}, kSine);
  // The last step adds a fifth above: A5 at 880 Hz gets 1320 Hz. It enters at 0.05 s and lasts 0.4
  // s, ending with the buffer.
  if (step == 5) b.AddTone(0.05, 0.4, hz * 1.5, 0.25, {0.01, 0.15, 0.0, 0.05}, kBell);
  return Finish(b, "ring_step_" + std::to_string(step),
                "ring passed, streak step " + std::to_string(step) + (step == 5 ? " (also every ring of a combo)" : ""));
}

// Values between the tiers take the lower one: 7 would play three notes, yet be named coin_7.
GeneratedClip Coin(int value) {
  // Brighter and longer for larger values: 1 = two notes, 5 = three, 10 = four
  // with a shimmer on top.
  const int notes = value >= 10 ? 4 : (value >= 5 ? 3 : 2);
  static const int kRun[4] = {83, 88, 91, 95};  // B5 E6 G6 B6
  // 0.48, 0.58 or 0.68 s for two, three or four notes.
  const double length = 0.28 + 0.1 * notes;
  Buffer b(length);
  const auto& partials = value >= 10 ? kRichChime : (value >= 5 ? kChime : kBell);
  for (int i = 0; i < notes; ++i) {
    const double at = 0.055 * i;
    // Each note lasts until the end of the clip, so the notes overlap into a chord. For value 10
    // the fourth starts at 0.165 s and has 0.515 s left.
    b.AddTone(at, length - at, NoteHz(kRun[i]), 0.7, {0.002, 0.09 + 0.03 * notes, 0.0, 0.04}, partials);
  }
  if (value >= 10) {
    Rng rng(1010);
    b.AddNoise(0.0, length, 0.06, {0.02, 0.18, 0.0, 0.05}, 9000.0, 6000.0, rng, true);
  }
  return Finish(b, "coin_" + std::to_string(value), "coin of value " + std::to_string(value) + " taken");
}

GeneratedClip Explosion() {
  Buffer b(1.1);
  Rng rng(77);
  b.AddNoise(0.0, 1.1, 1.0, {0.008, 0.28, 0.0, 0.1}, 2200.0, 250.0, rng);
  // The last argument is the end frequency: the tone sinks from 70 to 38 Hz beneath the noise,
  // whose cutoff falls as well.
  b.AddTone(0.0, 0.7, 70.0, 0.8, {0.005, 0.2, 0.0, 0.1}, kWarm, 38.0);
  return Finish(b, "explosion", "the craft crashes", 0.8);
}

GeneratedClip ImpactLow() {
  // A short low thump under the explosion: a falling sub tone and a dull knock.
  Buffer b(0.35);
  Rng rng(41);
  b.AddTone(0.0, 0.35, 62.0, 1.0, {0.002, 0.12, 0.0, 0.06}, kSine, 38.0);
  b.AddNoise(0.0, 0.08, 0.35, {0.001, 0.03, 0.0, 0.02}, 400.0, 120.0, rng);
  return Finish(b, "impact_low", "the low impact under a crash", 0.9);
}

GeneratedClip RingEdgeHit() {
  Buffer b(0.22);
  Rng rng(5);
  b.AddTone(0.0, 0.22, 240.0, 0.8, {0.002, 0.05, 0.0, 0.03}, kWarm, 170.0);
  b.AddNoise(0.0, 0.12, 0.5, {0.001, 0.025, 0.0, 0.02}, 1800.0, 600.0, rng);
  return Finish(b, "ring_edge_hit", "a ring edge is touched");
}

GeneratedClip RingFall() {
  Buffer b(0.7);
  b.AddTone(0.0, 0.7, 620.0, 0.7, {0.01, 0.35, 0.0, 0.08}, kSoftTriangle, 140.0);
  return Finish(b, "ring_fall", "a ring falls");
}

GeneratedClip ComboStart() {
  // Fast rising arpeggio C5 E5 G5 C6 E6.
  static const int kRun[5] = {72, 76, 79, 84, 88};
  Buffer b(0.8);
  for (int i = 0; i < 5; ++i) {
    const double at = 0.05 * i;
    b.AddTone(at, 0.8 - at, NoteHz(kRun[i]), 0.6, {0.003, 0.14, 0.0, 0.05}, kChime);
  }
  return Finish(b, "combo_start", "a combo starts (first of the two sounds played together)");
}

GeneratedClip ComboStart2() {
  // A warm swell under the arpeggio: C major chord with a slow rise.
  static const int kChord[4] = {60, 64, 67, 72};
  Buffer b(1.2);
  for (int i = 0; i < 4; ++i) {
    // Detunes the four notes by -0.225 % to +0.225 %. The second partial of the low C then lies
    // about 2.4 Hz below the high C, a slow beat that keeps the chord moving.
    b.AddTone(0.0, 1.2, NoteHz(kChord[i]) * (1.0 + 0.0015 * (i - 1.5)), 0.4, {0.12, 0.45, 0.05, 0.15}, kWarm);
  }
  Rng rng(22);
  b.AddNoise(0.0, 1.2, 0.05, {0.3, 0.3, 0.0, 0.2}, 7000.0, 4000.0, rng, true);
  return Finish(b, "combo_start_2", "a combo starts (second of the two sounds played together)", 0.7);
}

GeneratedClip ComboLost() {
  // Falling minor line G4 Eb4 C4.
  static const int kRun[3] = {67, 63, 60};
  Buffer b(0.75);
  for (int i = 0; i < 3; ++i) {
    const double at = 0.12 * i;
    // Each note also sags by 1.5 %, about a quarter of a semitone, over its length.
    b.AddTone(at, 0.75 - at, NoteHz(kRun[i]), 0.6, {0.006, 0.14, 0.0, 0.05}, kSoftTriangle, NoteHz(kRun[i]) * 0.985);
  }
  return Finish(b, "combo_lost", "the combo is lost at a ring edge");
}

GeneratedClip Checkpoint() {
  Buffer b(0.7);
  b.AddTone(0.0, 0.7, NoteHz(79), 0.6, {0.003, 0.18, 0.0, 0.05}, kChime);   // G5
  b.AddTone(0.0, 0.7, NoteHz(86), 0.35, {0.003, 0.18, 0.0, 0.05}, kChime);  // D6
  b.AddTone(0.12, 0.58, NoteHz(91), 0.55, {0.003, 0.2, 0.0, 0.05}, kChime); // G6
  return Finish(b, "checkpoint", "a checkpoint is reached");
}

GeneratedClip StartObstacleAway() {
  // A whoosh: noise whose band sweeps up and back down.
  Buffer b(0.8);
  Rng rng(314);
  // The first half has no decay and no release: it reaches full level at 0.25 s and holds it to
  // 0.4 s, where the second half takes over at the same amplitude and the same 3000 Hz cutoff. A
  // release here would put a dip in the middle of the whoosh.
  b.AddNoise(0.0, 0.4, 0.9, {0.25, 0.0, 0.0, 0.0}, 300.0, 3000.0, rng);
  b.AddNoise(0.4, 0.4, 0.9, {0.0, 0.15, 0.0, 0.1}, 3000.0, 400.0, rng);
  return Finish(b, "start_obstacle_away", "the start obstacle moves away", 0.7);
}

GeneratedClip LevelComplete() {
  // C5 E5 G5 then a held C major chord with the octave on top.
  static const int kRun[3] = {72, 76, 79};
  Buffer b(1.8);
  for (int i = 0; i < 3; ++i) b.AddTone(0.13 * i, 0.5, NoteHz(kRun[i]), 0.55, {0.004, 0.15, 0.0, 0.05}, kBell);
  static const int kChord[4] = {72, 76, 79, 84};
  // The chord falls on the next 0.13 s slot after the three run notes (3 × 0.13 = 0.39), and 0.39
  // + 1.41 fills the 1.8 s buffer exactly. Changing the run's spacing means changing both numbers.
  for (int i = 0; i < 4; ++i)
    b.AddTone(0.39, 1.41, NoteHz(kChord[i]), 0.35, {0.01, 0.5, 0.15, 0.2}, kChime);
  b.AddTone(0.39, 1.41, NoteHz(48), 0.4, {0.01, 0.6, 0.1, 0.2}, kWarm);
  return Finish(b, "level_complete", "the finish line is reached");
}

GeneratedClip CountdownTick() {
  Buffer b(0.1);
  b.AddTone(0.0, 0.1, 1000.0, 0.8, {0.001, 0.03, 0.0, 0.01}, kBell);
  return Finish(b, "countdown_tick", "each step of the revival countdown", 0.75);
}

GeneratedClip CountdownEnd() {
  Buffer b(0.45);
  // A fifth above the 1000 Hz tick, with its lower octave beneath, so the end stands apart from
  // the steps.
  b.AddTone(0.0, 0.45, 1500.0, 0.7, {0.002, 0.14, 0.0, 0.04}, kBell);
  b.AddTone(0.0, 0.45, 750.0, 0.4, {0.002, 0.14, 0.0, 0.04}, kBell);
  return Finish(b, "countdown_end", "the revival countdown ends", 0.8);
}

GeneratedClip CraftStart() {
  Buffer b(0.6);
  Rng rng(9);
  // Rises two octaves, 220 to 880 Hz, while the noise opens from 500 to 4000 Hz alongside it.
  b.AddTone(0.0, 0.6, 220.0, 0.6, {0.05, 0.25, 0.0, 0.1}, kSoftTriangle, 880.0);
  b.AddNoise(0.0, 0.6, 0.4, {0.15, 0.2, 0.0, 0.1}, 500.0, 4000.0, rng);
  return Finish(b, "craft_start", "the craft starts flying", 0.75);
}

GeneratedClip MenuClick() {
  Buffer b(0.06);
  Rng rng(3);
  b.AddTone(0.0, 0.06, 1800.0, 0.8, {0.0005, 0.012, 0.0, 0.005}, kSine, 1500.0);
  b.AddNoise(0.0, 0.02, 0.2, {0.0005, 0.004, 0.0, 0.003}, 6000.0, 6000.0, rng);
  return Finish(b, "menu_click", "a menu button is clicked", 0.6);
}

GeneratedClip MenuHover() {
  Buffer b(0.05);
  b.AddTone(0.0, 0.05, 1200.0, 0.5, {0.002, 0.012, 0.0, 0.005}, kSine);
  // The low peak keeps hovering well below the click's 0.6.
  return Finish(b, "menu_hover", "the pointer enters a menu button", 0.35);
}

}  // namespace

std::vector<GeneratedClip> GenerateEffects() {
  std::vector<GeneratedClip> clips;
  // Covers exactly the range RingStep accepts. Clip names become file names, so every clip added
  // to this list needs a name of its own.
  for (int step = 1; step <= 5; ++step) clips.push_back(RingStep(step));
  clips.push_back(Coin(1));
  clips.push_back(Coin(5));
  clips.push_back(Coin(10));
  clips.push_back(Explosion());
  clips.push_back(ImpactLow());
  clips.push_back(RingEdgeHit());
  clips.push_back(RingFall());
  clips.push_back(ComboStart());
  clips.push_back(ComboStart2());
  clips.push_back(ComboLost());
  clips.push_back(Checkpoint());
  clips.push_back(StartObstacleAway());
  clips.push_back(LevelComplete());
  clips.push_back(CountdownTick());
  clips.push_back(CountdownEnd());
  clips.push_back(CraftStart());
  clips.push_back(MenuClick());
  clips.push_back(MenuHover());
  return clips;
}

}  // namespace hw::sfx
