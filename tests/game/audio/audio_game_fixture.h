#pragma once
// A world with a fresh in-memory preference store, the generated content
// folder, and small clips made in code.
#include <string>

#include "engine/audio/audio_clip.h"
#include "tests/support/world_fixture.h"

namespace hw::test {

class AudioGameTest : public WorldTest {
 protected:
  AudioGameTest();
  ~AudioGameTest() override;
};

// A mono sine clip of the given name (silence when hz is 0).
AudioClipPtr Tone(const std::string& name, double hz = 440.0, double seconds = 0.5);

// Goertzel amplitude of the hz component of x (a pure sine of amplitude A gives ~A).
double ToneAmplitude(const float* x, std::size_t n, double hz, int sampleRate);

}  // namespace hw::test
