// Audio objects as scene files write them.
#include <gtest/gtest.h>

#include "engine/audio_components/mixer_library.h"
#include "engine/audio_components/audio_source_component.h"
#include "engine/scene/scene_loader.h"
#include "game/audio/ring_sfx_controller.h"
#include "game/audio/sound_manager.h"
#include "tests/game/audio/audio_game_fixture.h"

namespace hw {
namespace {

// Builds scenes from JSON text through the same loader that scene files use, on top of the audio
// fixture's clean state.
class AudioSceneTest : public test::AudioGameTest {
 protected:
  // Takes only the objects array and wraps it in a document. Roots are activated only when the
  // build succeeded, so after a refusal the caller can read the error and check that the world
  // stayed empty.
  BuildResult Load(const std::string& objects) {
    Json doc = Json::parse("{\"objects\": " + objects + "}");
    BuildResult r = SceneLoader::Build(doc, "Audio.json", scene);
    if (r.ok) world->ActivateBuilt(r.roots);
    return r;
  }
};

TEST_F(AudioSceneTest, SourcesMixerAndManagersLoadWithNamedClips) {
  const BuildResult r = Load(R"([
    {"name": "SoundManager", "components": [
      {"type": "SoundManager", "fields": {
        "masterMixer": "Main", "musicGroup": "Music", "sfxGroup": "SFX",
        "musicSourceA": {"ref": "SoundManager/MusicA"}, "musicSourceB": {"ref": "SoundManager/MusicB"},
        "backgroundMusic": "music_menu", "defaultMusicFade": 0.25}}],
      "children": [
        {"name": "MusicA", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false, "loop": true}}]},
        {"name": "MusicB", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false, "loop": true}}]}]},
    {"name": "RingSfx", "components": [
      {"type": "AudioSource", "fields": {"output": "SFX", "volume": 0.7, "pitch": 1.1, "spatialBlend": 0,
                                          "playOnAwake": false}},
      {"type": "RingSfxController", "fields": {
        "voices": 3, "ringClips": ["ring_step_1", "ring_step_2", null, "ring_step_4", "ring_step_5"],
        "coinClip": "coin_1", "coinMinInterval": 0.1}}]}
  ])");
  ASSERT_TRUE(r.ok) << r.error;
  // The library hands out one mixer per name, so its groups can be compared by identity with those
  // the scene's sources received.
  AudioMixerPtr mixer = MixerLibrary::Load("Main");
  ASSERT_TRUE(mixer);
  auto* ringObject = world->FindByName("RingSfx");
  auto* src = ringObject->GetComponent<AudioSourceComponent>();
  auto* sfx = ringObject->GetComponent<RingSfxController>();
  EXPECT_EQ(src->outputAudioMixerGroup(), mixer->FindGroup("SFX"));
  EXPECT_FLOAT_EQ(src->volume(), 0.7f);
  EXPECT_FLOAT_EQ(src->pitch(), 1.1f);
  // The null in the list keeps its slot, so the later steps do not move up: five entries, with the
  // third empty.
  ASSERT_EQ(sfx->ringClips.size(), 5u);
  ASSERT_TRUE(sfx->ringClips[0]);
  EXPECT_EQ(sfx->ringClips[0]->Name(), "ring_step_1");
  EXPECT_FALSE(sfx->ringClips[2]);
  // Three voices are the object's own source and two children, and the children take over its SFX
  // output.
  EXPECT_EQ(sfx->voiceSources.size(), 3u);
  EXPECT_EQ(sfx->voiceSources[2]->outputAudioMixerGroup(), mixer->FindGroup("SFX"));

  // The manager's music is checked only after a frame has run.
  Step();
  SoundManager* sm = SoundManager::Instance();
  ASSERT_NE(sm, nullptr);
  EXPECT_EQ(sm->musicSourceA->outputAudioMixerGroup(), mixer->FindGroup("Music"));
  ASSERT_TRUE(sm->backgroundMusic);
  // The first track starts on source B, not A.
  EXPECT_TRUE(sm->musicSourceB->isPlaying());
  EXPECT_EQ(sm->musicSourceB->clip(), sm->backgroundMusic);
  // 0.80 is the level used when nothing is saved, as the fixture starts with an empty preference
  // store.
  EXPECT_TRUE(log.Contains("Music Group volume set to: 0.80 (PlayerPrefs: 0.80)"));

  // Bound operations reach the manager by name.
  EXPECT_TRUE(Registry::CallOp(sm, "OnMusicSliderChangedInt", OpArg(3)));
  // The whole-number slider value 3 stands for full volume.
  EXPECT_FLOAT_EQ(sm->GetMusicVolume01(), 1.0f);
}

TEST_F(AudioSceneTest, UnknownOrEscapingClipNamesRefuseTheScene) {
  // One name is unknown and two are paths. All must be refused with an error that mentions the
  // clip field.
  for (const char* clip : {"no_such_clip", "../../etc/passwd", "/etc/hostname"}) {
    SCOPED_TRACE(clip);
    const BuildResult r = Load(std::string(R"([{"name": "S", "components": [{"type": "AudioSource", "fields": {"clip": ")") +
                               clip + R"("}}]}])");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("clip"), std::string::npos) << r.error;
    // A refused scene must leave none of its objects behind.
    EXPECT_EQ(world->FindByName("S"), nullptr);
  }
  // A number is not a clip name and must fail the build, not be ignored.
  const BuildResult wrongType = Load(R"([{"name": "S", "components": [{"type": "AudioSource", "fields": {"clip": 4}}]}])");
  EXPECT_FALSE(wrongType.ok);
}

TEST_F(AudioSceneTest, PlayOnAwakeStartsTheClipAndDisablingStopsIt) {
  const BuildResult r = Load(R"([{"name": "Hum", "components": [
      {"type": "AudioSource", "fields": {"clip": "ring_step_3", "loop": true}}]}])");
  ASSERT_TRUE(r.ok) << r.error;
  auto* src = world->FindByName("Hum")->GetComponent<AudioSourceComponent>();
  // The scene does not set playOnAwake, so it is on by default, and the clip plays as soon as the
  // roots are activated, without a Step.
  EXPECT_TRUE(src->isPlaying());
  src->set_enabled(false);
  EXPECT_FALSE(src->isPlaying());
}

}  // namespace
}  // namespace hw
