/*
 * Checks the conversion between linear gain and decibels, including its floor at -80 dB, and then
 * the mixer whose group levels are set in decibels. Groups form a tree, and a group's effective
 * level is the product of the linear levels from itself up to the root. Exposed parameters are
 * names for a group's volume, so the tests set a level through the name and read it back through
 * the group.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/decibels.h"
#include "engine/core/log.h"

namespace hw {
namespace {

// The law is 20 * log10(linear), so 0.8 gives 20 * -0.09691 = -1.9382. Zero, negative values and
// NaN all end at -80, while gains above 1 go above 0 dB.
TEST(Decibels, LinearToDecibelsFollowsTheLawWithAFloor) {
  struct Case {
    float linear, db;
  };
  const Case cases[] = {{1.0f, 0.0f},      {0.8f, -1.9382f}, {0.5f, -6.0206f}, {0.1f, -20.0f},
                        {0.0001f, -80.0f}, {0.0f, -80.0f},   {-3.0f, -80.0f},  {2.0f, 6.0206f}};
  for (const Case& c : cases) EXPECT_NEAR(LinearToDecibels(c.linear), c.db, 1e-3f) << c.linear;
  EXPECT_FLOAT_EQ(LinearToDecibels(std::numeric_limits<float>::quiet_NaN()), -80.0f);
}

TEST(Decibels, DecibelsToLinearIsTheInverseAndTheFloorIsSilence) {
  struct Case {
    float db, linear;
  };
  // Just above the floor the result is still 10^(-79.9 / 20) = 1.0116e-4; at -80 it drops to
  // exactly zero and not to 1e-4.
  const Case cases[] = {{0.0f, 1.0f}, {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {20.0f, 10.0f},
                        {-79.9f, 1.0116e-4f}, {-80.0f, 0.0f}, {-200.0f, 0.0f}};
  // The tolerance is relative, plus a tiny absolute part for the rows that expect zero. A result
  // of 1e-4 at the floor would fail.
  for (const Case& c : cases) EXPECT_NEAR(DecibelsToLinear(c.db), c.linear, c.linear * 1e-3f + 1e-9f) << c.db;
  EXPECT_EQ(DecibelsToLinear(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  // These values all lie above the floor (0.001 is -60 dB); 0.0001 would come back as zero.
  for (float v : {0.001f, 0.25f, 0.8f, 1.0f}) EXPECT_NEAR(DecibelsToLinear(LinearToDecibels(v)), v, v * 1e-4f);
}

TEST(AudioMixer, NestedGroupsMultiplyTheirLinearLevels) {
  AudioMixer mixer("Master");
  auto music = mixer.AddGroup("Music");
  auto stems = mixer.AddGroup("Stems", "Music");
  ASSERT_TRUE(music && stems);
  EXPECT_EQ(stems->Parent(), music);
  EXPECT_EQ(music->Parent(), mixer.Root());

  mixer.Root()->SetVolumeDb(-6.0206f);
  music->SetVolumeDb(-20.0f);
  stems->SetVolumeDb(0.0f);
  // 0.5 from the root, 0.1 from Music and 1 from Stems itself multiply to 0.05.
  EXPECT_NEAR(stems->EffectiveLinear(), 0.5f * 0.1f, 1e-5f);
  EXPECT_NEAR(music->EffectiveLinear(), 0.05f, 1e-5f);
  EXPECT_NEAR(mixer.Root()->EffectiveLinear(), 0.5f, 1e-5f);

  // Any group at the floor silences everything below it.
  mixer.Root()->SetVolumeDb(-80.0f);
  EXPECT_EQ(stems->EffectiveLinear(), 0.0f);
}

TEST(AudioMixer, ExposedParametersSetAndGetByName) {
  auto mixer = AudioMixer::CreateDefault();
  auto music = mixer->FindGroup("Music");
  auto sfx = mixer->FindGroup("SFX");
  ASSERT_TRUE(music && sfx);

  EXPECT_TRUE(mixer->SetFloat("MusicVol", -1.94f));
  EXPECT_TRUE(mixer->SetFloat("SfxVol", -20.0f));
  float db = 0.0f;
  ASSERT_TRUE(mixer->GetFloat("MusicVol", db));
  EXPECT_FLOAT_EQ(db, -1.94f);
  EXPECT_FLOAT_EQ(music->VolumeDb(), -1.94f);
  // -20 dB is a factor of 0.1, which is the whole result only while the groups above SFX stand at
  // 0 dB.
  EXPECT_NEAR(sfx->EffectiveLinear(), 0.1f, 1e-6f);

  // Unknown names change nothing and leave the output untouched.
  db = 123.0f;
  EXPECT_FALSE(mixer->SetFloat("musicvol", 0.0f));
  EXPECT_FALSE(mixer->GetFloat("Nope", db));
  EXPECT_EQ(db, 123.0f);
  EXPECT_FLOAT_EQ(music->VolumeDb(), -1.94f);

  // Levels are held to -80..+20 dB.
  mixer->SetFloat("MusicVol", -300.0f);
  mixer->GetFloat("MusicVol", db);
  EXPECT_EQ(db, -80.0f);
  // Infinity is held to the upper limit like any other level that is too high.
  mixer->SetFloat("MusicVol", std::numeric_limits<float>::infinity());
  mixer->GetFloat("MusicVol", db);
  EXPECT_EQ(db, 20.0f);
}

TEST(AudioMixer, RefusesDuplicateAndOrphanGroupsAndParameters) {
  // Has to exist before the refused calls, as their messages are looked up in it afterwards.
  LogCapture log;
  AudioMixer mixer;
  ASSERT_TRUE(mixer.AddGroup("SFX"));
  EXPECT_EQ(mixer.AddGroup("SFX"), nullptr);
  EXPECT_EQ(mixer.AddGroup("Voices", "Missing"), nullptr);
  // The root and SFX; the two refused groups left nothing behind.
  EXPECT_EQ(mixer.Groups().size(), 2u);
  EXPECT_TRUE(log.ContainsSubstring("already exists"));
  EXPECT_TRUE(log.ContainsSubstring("unknown parent 'Missing'"));

  EXPECT_TRUE(mixer.ExposeVolume("SfxVol", "SFX"));
  EXPECT_FALSE(mixer.ExposeVolume("SfxVol", "Master"));
  EXPECT_FALSE(mixer.ExposeVolume("Other", "Missing"));
}

}  // namespace
}  // namespace hw
