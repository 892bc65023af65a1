// Mixers as assets: one per file for the process, and every broken file refused
// with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio_components/mixer_library.h"
#include "tests/support/temp_content.h"

namespace hw {
namespace {

// One good file shows that groups, parents and exposed parameters arrive intact; the table then
// breaks one rule per file and expects a piece of the matching error.
TEST(MixerLibrary, LoadsOnceAndRefusesBrokenFilesWithTheReason) {
  test::TempContent content;
  std::filesystem::create_directories(content.Path("audio/mixers"));
  content.Write(
      "audio/mixers/Two.json",
      R"({"groups": [{"name": "Top", "exposed": "TopVol"}, {"name": "Fx", "parent": "Top", "exposed": "FxVol"}]})");
  MixerLibrary::Clear();
  AudioMixerPtr two = MixerLibrary::Load("Two");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->Name(), "Two");
  EXPECT_EQ(two->Root()->Name(), "Top");
  ASSERT_TRUE(two->FindGroup("Fx"));
  EXPECT_EQ(two->FindGroup("Fx")->Parent(), two->Root());
  // The parameter goes by its exposed name "FxVol", not by the name of its group.
  EXPECT_TRUE(two->SetFloat("FxVol", -6.0f));
  EXPECT_EQ(MixerLibrary::Load("Two"), two);  // one mixer for the process

  struct Case {
    const char* name;
    const char* text;  // null: no file
    const char* reason;
  };
  // The first two cases write no file. "../Two" must be refused for its form, before the question
  // of whether such a file exists.
  const Case cases[] = {
      {"Missing", nullptr, "no mixer named"},
      {"../Two", nullptr, "not a plain name"},
      {"Empty", R"({"groups": []})", "non-empty"},
      {"NotJson", "{groups", "non-empty"},
      {"RootParent", R"({"groups": [{"name": "A", "parent": "B"}]})", "root"},
      {"Twice", R"({"groups": [{"name": "A"}, {"name": "A"}]})", "taken"},
      {"Orphan", R"({"groups": [{"name": "A"}, {"name": "B", "parent": "C"}]})", "no earlier group"},
      {"SameParam", R"({"groups": [{"name": "A", "exposed": "V"}, {"name": "B", "exposed": "V"}]})", "used once"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.text) content.Write(std::string("audio/mixers/") + c.name + ".json", c.text);
    // A new string for each case, so no reason carries over from the last one.
    std::string error;
    EXPECT_FALSE(MixerLibrary::Load(c.name, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // The folder is gone after this test, but the cached mixers would stay and answer later tests in
  // the same process.
  MixerLibrary::Clear();
}

}  // namespace
}  // namespace hw
