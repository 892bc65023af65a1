/*
 * Gives audio tests a clean preference store, content folders and clip cache, and makes and
 * measures sine tones.
 */
#include "tests/game/audio/audio_game_fixture.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio_components/clip_library.h"
#include "engine/core/paths.h"
#include "engine/prefs/prefs.h"
#include "game/audio/register_audio_types.h"

namespace hw::test {

AudioGameTest::AudioGameTest() {
  Prefs::Use(nullptr);
  Paths::SetContentDir(HW_TEST_CONTENT_DIR);
  Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
  // Clips cached by an earlier test must not answer for this one's folders.
  ClipLibrary::Clear();
  RegisterAudioTypes();
}

AudioGameTest::~AudioGameTest() {
  // The world goes first, so its objects end while this test's preferences are still in place.
  world.reset();
  Prefs::Use(nullptr);
}

AudioClipPtr Tone(const std::string& name, double hz, double seconds) {
  const int rate = 48000;
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(16000.0 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  return AudioClip::FromSamples(name, rate, 1, std::move(s));
}

// Needs n above 0. The 2/n factor turns the filter's magnitude into an amplitude, and max keeps
// rounding from giving sqrt a negative.
double ToneAmplitude(const float* x, std::size_t n, double hz, int sampleRate) {
  const double w = 2.0 * std::numbers::pi * hz / sampleRate;
  const double c = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double s0 = x[i] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(n);
}

}  // namespace hw::test
