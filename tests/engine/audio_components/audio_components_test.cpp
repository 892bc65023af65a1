// Audio as scene data: clips by manifest name or path, mixers as assets, and the
// AudioSource component's lifecycle and routing, in a content folder of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio_components/audio_component_types.h"
#include "engine/audio_components/audio_source_component.h"
#include "engine/audio_components/clip_library.h"
#include "engine/audio_components/mixer_library.h"
#include "engine/core/game_object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/temp_content.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

// A mono 16-bit WAV of `frames` frames of a square wave.
std::string Wav(int frames, int rate = 8000) {
  // Samples and header numbers go in byte by byte, low byte first, as WAV requires, so the result
  // does not depend on the byte order of the machine.
  std::string o;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    o.push_back(static_cast<char>(v));
    o.push_back(static_cast<char>(v >> 8));
  };
  // Two bytes per frame, since there is one 16-bit channel: 800 frames make 1600 data bytes.
  const auto data = static_cast<std::uint32_t>(frames * 2);
  o += "RIFF";
  // The RIFF size leaves out its own eight-byte header. The 36 is 4 for "WAVE", 24 for the format
  // chunk with its header, and 8 for the data chunk's header.
  u32(36 + data);
  o += "WAVEfmt ";
  u32(16);
  // Format 1 is plain PCM, and the second 1 is the channel count.
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second: the default 8000 Hz at two bytes a frame gives 16000. The bytes per frame
  // and the bits per sample follow, and all three must agree.
  u32(static_cast<std::uint32_t>(rate * 2));
  u16(2);
  u16(16);
  o += "data";
  u32(data);
  // The sign flips every eight frames, starting low, so a period is 16 frames, or 500 Hz at 8000
  // Hz. The cast keeps the two's complement bits of the negative samples.
  for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i / 8) % 2 ? 8000 : -8000));
  return o;
}

// A content folder with a manifest (a name that is not its file's stem), a clip
// in a subfolder, a file that is not audio, and two mixers that both have an
// "SFX" group.
class AudioComponentsTest : public test::WorldTest {
 protected:
  // The folder is filled before any load. The tests tell files apart by their length and their
  // errors, so the frame counts and the broken entries here are part of the expectations below.
  AudioComponentsTest() {
    std::filesystem::create_directories(content.Path("audio/sfx"));
    std::filesystem::create_directories(content.Path("audio/mixers"));
    content.Write("audio/manifest.json",
                  R"({"clips": [{"name": "beep", "file": "sfx/tone.wav"}, {"name": "broken", "file": 7},
                                {"name": "lost", "file": "sfx/none.wav"}]})");
    content.Write("audio/sfx/tone.wav", Wav(800));
    content.Write("audio/sfx/long.wav", Wav(8000));
    content.Write("audio/sfx/noise.wav", "not a sound at all");
    content.Write("audio/mixers/Main.json",
                  R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"},
                                 {"name": "SFX", "parent": "Master"}]})");
    content.Write("audio/mixers/Alt.json", R"({"groups": [{"name": "Top"}, {"name": "SFX", "parent": "Top"}]})");
    // Both libraries keep what they loaded for the whole process, so a clip or mixer of an earlier
    // test would otherwise answer for this folder's files.
    ClipLibrary::Clear();
    MixerLibrary::Clear();
    RegisterAudioComponentTypes();
    AudioSettings s;
    s.output = AudioOutput::Silent;
    AudioSystem::Init(s);
  }
  ~AudioComponentsTest() override {
    // The world goes first, so its sources are torn down while the audio system is still up. The
    // libraries are emptied last, once no component of this test holds a clip.
    world.reset();
    AudioSystem::Shutdown();
    ClipLibrary::Clear();
    MixerLibrary::Clear();
  }

  // Splices `fields`, the text of one JSON object, into a scene with a single object "S" and
  // builds it. Only a successful build is activated, which is what wakes the component; a refused
  // one comes back with its error and nothing runs.
  BuildResult Load(const std::string& fields) {
    const Json doc = Json::parse(R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "fields": )" +
                                 fields + "}]}]}");
    BuildResult r = SceneLoader::Build(doc, "Audio.json", scene);
    if (r.ok) world->ActivateBuilt(r.roots);
    return r;
  }
  // Null when no active "S" exists. The tests use the result unchecked, so they call this only
  // after a Load they asserted.
  AudioSourceComponent* Source() {
    GameObject* g = world->FindByName("S");
    return g ? g->GetComponent<AudioSourceComponent>() : nullptr;
  }

  test::TempContent content;
};

TEST_F(AudioComponentsTest, ClipsLoadByManifestNameOrPathOnceAndRefuseWithTheReason) {
  std::string error;
  AudioClipPtr beep = ClipLibrary::Load("beep", &error);
  ASSERT_TRUE(beep) << error;
  EXPECT_EQ(beep->Channels(), 1);
  EXPECT_EQ(beep->SampleRate(), 8000);
  // The name and the path reach the same file, decoded once.
  EXPECT_EQ(ClipLibrary::Load("sfx/tone.wav"), beep);
  EXPECT_EQ(ClipLibrary::Load("beep"), beep);
  // Guards against a cache that hands out one clip for every request.
  EXPECT_NE(ClipLibrary::Load("sfx/long.wav"), beep);

  struct Case {
    const char* request;
    const char* reason;
  };
  const Case cases[] = {
      {"nothing", "no clip named \"nothing\" in content/audio"},
      {"lost", "no clip named \"lost\""},      // the manifest names a file that is not there
      {"broken", "no clip named \"broken\""},  // an entry whose file is not a text is skipped
      {"../audio/sfx/tone.wav", "is not a name or a path under content/audio"},
      {"/sfx/tone.wav", "is not a name or a path under content/audio"},
      {"sfx/noise.wav", "neither WAV nor Ogg Vorbis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // Without this, the reason left by the previous case could satisfy the check for this one.
    error.clear();
    EXPECT_FALSE(ClipLibrary::Load(c.request, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// The first request fails because the file is missing. Were that failure remembered, the second
// would fail too, although the file now exists.
TEST_F(AudioComponentsTest, AFailedClipIsNotKeptSoAFileThatAppearsLaterLoads) {
  EXPECT_FALSE(ClipLibrary::Load("sfx/later.wav"));
  content.Write("audio/sfx/later.wav", Wav(400));
  AudioClipPtr later = ClipLibrary::Load("sfx/later.wav");
  ASSERT_TRUE(later);
  EXPECT_EQ(later->FrameCount(), 400);
}

TEST_F(AudioComponentsTest, ClipAndMixerFieldsReadNamesNullOrEmptyAndRefuseTheRest) {
  ASSERT_TRUE(Load(R"({"clip": "beep", "mixer": "Alt", "playOnAwake": false})").ok);
  EXPECT_EQ(Source()->clip(), ClipLibrary::Load("beep"));
  EXPECT_EQ(Source()->mixer, MixerLibrary::Load("Alt"));
  // Null and the empty text both mean "none", and neither fails the build.
  for (const char* none : {R"({"clip": null, "mixer": null})", R"({"clip": ""})"}) {
    SCOPED_TRACE(none);
    // Each round needs a new world, or Source() could find the "S" of the round before.
    NewWorld("Test");
    ASSERT_TRUE(Load(none).ok);
    EXPECT_FALSE(Source()->clip());
    EXPECT_FALSE(Source()->mixer);
  }

  struct Case {
    const char* fields;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"clip": 3})", "expected a clip name, got"},
      {R"({"clip": "nothing"})", "no clip named \"nothing\""},
      {R"({"clip": "sfx/noise.wav"})", "neither WAV nor Ogg Vorbis"},
      {R"({"mixer": {"ref": "Mixer"}})", "a mixer is not a scene object"},
      {R"({"mixer": "Nope"})", "no mixer named \"Nope\""},
      {R"({"mixer": "../Main"})", "not a plain name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    NewWorld("Test");
    const BuildResult r = Load(c.fields);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
}

// A copy (Instantiate, a template) writes every field and reads it back: a clip
// must write what reads back as the same clip, whether the scene named it or gave
// its path.
TEST_F(AudioComponentsTest, AClipFieldWritesWhatReadsBackAsTheSameClip) {
  // Three kinds of request: a manifest name, the path of a file the manifest also names, and a
  // path the manifest does not mention.
  for (const char* request : {"beep", "sfx/tone.wav", "sfx/long.wav"}) {
    SCOPED_TRACE(request);
    NewWorld("Test");
    ASSERT_TRUE(Load(std::string(R"({"playOnAwake": false, "clip": ")") + request + "\"}").ok);
    AudioSourceComponent* src = Source();
    const FieldInfo* field = Registry::Of(src)->FindField("clip");
    ASSERT_NE(field, nullptr);
    const Json written = field->write(src);
    ASSERT_TRUE(written.is_string());
    // The written text itself is left open, since either the name or the path would do for
    // tone.wav. What counts is that it loads the identical clip object.
    EXPECT_EQ(ClipLibrary::Load(written.get<std::string>()), src->clip()) << written;

    GameObject* copy = Instantiate(src->gameObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<AudioSourceComponent>()->clip(), src->clip());
  }
}

TEST_F(AudioComponentsTest, EnablingPlaysWhenPlayOnAwakeAndDisablingStops) {
  // long.wav lasts one second (8000 frames at 8000 Hz) and loops, so a stop seen below comes from
  // disabling and not from the clip running out.
  ASSERT_TRUE(Load(R"({"clip": "sfx/long.wav", "loop": true})").ok);
  AudioSourceComponent* src = Source();
  EXPECT_TRUE(src->isPlaying());
  src->gameObject()->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  // playOnAwake acts on each enabling, not just on the first one.
  src->gameObject()->SetActive(true);
  EXPECT_TRUE(src->isPlaying());
  // This time only the component is switched off while its object stays active; the sound must
  // stop all the same.
  src->set_enabled(false);
  EXPECT_FALSE(src->isPlaying());

  NewWorld("Test");
  ASSERT_TRUE(Load(R"({"clip": "sfx/long.wav", "playOnAwake": false})").ok);
  EXPECT_FALSE(Source()->isPlaying());
  Source()->Play();
  EXPECT_TRUE(Source()->isPlaying());

  NewWorld("Test");  // no clip: nothing to play, nothing refused
  ASSERT_TRUE(Load(R"({"playOnAwake": true})").ok);
  EXPECT_FALSE(Source()->isPlaying());
}

TEST_F(AudioComponentsTest, TheOutputIsAGroupOfTheNamedMixerOrOfMain) {
  const AudioMixerPtr main = MixerLibrary::Load("Main");
  const AudioMixerPtr alt = MixerLibrary::Load("Alt");
  ASSERT_TRUE(main && alt);

  struct Case {
    const char* fields;
    AudioMixerGroupPtr expected;
    bool warned;
  };
  const Case cases[] = {
      {R"({"output": "SFX"})", main->FindGroup("SFX"), false},
      {R"({"output": "SFX", "mixer": "Alt"})", alt->FindGroup("SFX"), false},
      {R"({"output": "Music", "mixer": "Alt"})", nullptr, true},  // Alt has no Music group
      {R"({"output": "Nope"})", nullptr, true},
      {R"({})", nullptr, false},  // no output: unrouted, quietly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    NewWorld("Test");
    // A warning from an earlier case would otherwise still be in the log and count for this one.
    log.Clear();
    ASSERT_TRUE(Load(c.fields).ok);
    // Both mixers have an "SFX" group, so comparing the group objects shows which mixer was
    // searched. A name missing from the chosen mixer gives null and is not looked up in Main
    // instead.
    EXPECT_EQ(Source()->outputAudioMixerGroup(), c.expected);
    EXPECT_EQ(log.ContainsSubstring("AudioSource on S: no mixer group"), c.warned);
  }

  // Renamed after waking: routed at once.
  Source()->SetOutput("Music");
  // The last case named no mixer, so the new name is looked up in Main.
  EXPECT_EQ(Source()->outputAudioMixerGroup(), main->FindGroup("Music"));
  EXPECT_EQ(Source()->output(), "Music");
}

}  // namespace
}  // namespace hw
