// --ads and --pref: what is accepted, what is refused (exit code 2), and that the
// preferences are in the store before the first scene starts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/options.h"
#include <nlohmann/json.hpp>
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/temp_content.h"

namespace hw::app {
namespace {

// The program's name goes in first, as in a real argv: ParseOptions does not take that word as an
// option, while a stray word after it is refused. It is inserted before any pointer is taken,
// since inserting moves the strings. The list is a copy because argv needs writable characters,
// and the pointers die with it on return.
std::optional<Options> Parse(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "hoopwing");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

// How words reach the options: a value is the next word whatever it begins with,
// "--name=value" is the same as "--name value", repeated single values keep the
// last, and anything that is not an option is named in the refusal.
TEST(CommandLine, WordsBecomeOptionsOrAreRefusedByName) {
  struct Case {
    std::vector<std::string> args;
    // An empty error marks a row that must be accepted. Only then are scene, frames and watches
    // compared, so in a refused row they are filler; frames is -1 when --frames was not given.
    std::string scene, error;
    int frames;
    std::size_t watches;
  } cases[] = {
      {{"--scene", "-odd"}, "-odd", "", -1, 0},
      {{"--scene=Endless", "--frames=30"}, "Endless", "", 30, 0},
      {{"--scene", "A", "--scene", "B"}, "B", "", -1, 0},
      {{"--watch", "A/Transform.position", "--watch=B/Transform.position"}, "", "", -1, 2},
      {{"--scene", "--headless"}, "--headless", "", -1, 0},
      {{"--frames", "-3"}, "", "--frames needs a whole number of frames, got \"-3\"", -1, 0},
      {{"--scene="}, "", "--scene needs a value", -1, 0},
      {{"--watch"}, "", "--watch needs a value", -1, 0},
      {{"--headless=1"}, "", "unknown argument \"--headless=1\"", -1, 0},
      {{"--"}, "", "unknown argument \"--\"", -1, 0},
      {{"--scene", "A", "Level"}, "", "unknown argument \"Level\"", -1, 0},
      {{"-x"}, "", "unknown argument \"-x\"", -1, 0},
      {{"--Scene", "A"}, "", "unknown argument \"--Scene\"", -1, 0},
  };
  for (const Case& c : cases) {
    std::string error, what;
    for (const auto& a : c.args) what += a + " ";
    auto o = Parse(c.args, error);
    if (!c.error.empty()) {
      EXPECT_FALSE(o) << what;
      // The whole message is compared, so a change to the parser's wording has to be made in the
      // table too.
      EXPECT_EQ(error, c.error) << what;
      // A refused row has no options to look at; going on would read an empty optional.
      continue;
    }
    ASSERT_TRUE(o) << what << error;
    EXPECT_EQ(o->scene, c.scene) << what;
    EXPECT_EQ(o->frames, c.frames) << what;
    EXPECT_EQ(o->watches.size(), c.watches) << what;
  }
  std::string error;
  // Help is an accepted result with a flag set, not a refusal.
  EXPECT_TRUE(Parse({"-h"}, error)->help);
  EXPECT_TRUE(Parse({"--help"}, error)->help);
}

TEST(PrefOption, KeysAndValuesByTheirType) {
  // The key decides the type, not the look of the value: "LevelProgress_0=100" must land in
  // floatValue though 100 is whole. isInt says which of i and f is compared; the other is filler.
  struct Case {
    const char* arg;
    bool isInt;
    int i;
    float f;
  };
  const Case good[] = {
      {"Coin=5", true, 5, 0},
      {"LevelIndex=57", true, 57, 0},  // out of the game's range: written as given
      {"LevelIndex=-3", true, -3, 0},
      {"LevelProgress_3=45.5", false, 0, 45.5f},
      {"LevelProgress_0=100", false, 0, 100},  // a whole number is a good float
      {"LevelProgress_19=99.9", false, 0, 99.9f},
      {"Player2_SkinIndex=4", true, 4, 0},
      {"Player1_ColorIndex=10", true, 10, 0},
      {"Player1_Skin12_Unlocked=1", true, 1, 0},
      {"Player2_Skin0_Unlocked=0", true, 0, 0},
      {"SM_Music01=0.3", false, 0, 0.3f},
      {"CheckpointY=-2.5", false, 0, -2.5f},
      {"MM_OpenPanelMode=2", true, 2, 0},
      {"BestScoreMeter=1e3", false, 0, 1000},
      {"LevelAttempts_0=6", true, 6, 0},
      {"TwoPlayerAttempts_19=2", true, 2, 0},
      {"EndlessAttempts=40", true, 40, 0},
      // The assist settings' keys; values out of their range are written as given.
      {"AssistGameSpeed=70", true, 70, 0},
      {"AssistGameSpeed=5", true, 5, 0},
      {"AssistInputMode_1=1", true, 1, 0},
      {"AssistInputMode_2=9", true, 9, 0},
      {"AssistReduceMotion=1", true, 1, 0},
      {"AssistReduceFlashing=0", true, 0, 0},
      {"AssistHighContrast=1", true, 1, 0},
      {"AssistTextSize=150", true, 150, 0},
      {"AssistSoundCues=1", true, 1, 0},
  };
  for (const Case& c : good) {
    std::string error;
    auto o = Parse({"--pref", c.arg}, error);
    ASSERT_TRUE(o) << c.arg << ": " << error;
    // Checked with ASSERT because the lines below index the first entry.
    ASSERT_EQ(o->prefs.size(), 1u);
    EXPECT_EQ(o->prefs[0].isInt, c.isInt) << c.arg;
    if (c.isInt) EXPECT_EQ(o->prefs[0].intValue, c.i) << c.arg;
    else EXPECT_FLOAT_EQ(o->prefs[0].floatValue, c.f) << c.arg;
  }
  // Key names are text: any name is written, whether the game knows it is its own reading.
  for (const char* arg : {"AssistClimbKey_1=Return", "AssistClimbKey_2=Nonsense", "AssistPauseKey=Left Shift"}) {
    std::string error;
    auto o = Parse({"--pref", arg}, error);
    ASSERT_TRUE(o) << arg << ": " << error;
    EXPECT_TRUE(o->prefs[0].isString) << arg;
    // Joining the two halves again shows that nothing was lost at the "=" or in the value, such as
    // the space in "Left Shift".
    EXPECT_EQ(o->prefs[0].key + "=" + o->prefs[0].stringValue, arg);
  }
  // Repeatable, in the order given.
  std::string error;
  auto o = Parse({"--pref", "Coin=1", "--pref", "LevelIndex=2", "--pref", "Coin=3"}, error);
  ASSERT_TRUE(o);
  // Unlike a repeated --scene, a repeated key is not merged: Coin=1 stays as entry 0 and Coin=3 is
  // entry 2, so whoever writes them in order ends with 3.
  ASSERT_EQ(o->prefs.size(), 3u);
  EXPECT_EQ(o->prefs[2].key, "Coin");
  EXPECT_EQ(o->prefs[2].intValue, 3);
}

TEST(PrefOption, RefusesUnknownKeysAndWrongValuesByName) {
  // Each entry breaks one rule: a key in the wrong case, an index that is missing, zero-padded,
  // not a number or out of range, a value of the wrong type, a whole number too big for 32 bits,
  // "nan", a decimal comma, an empty key or value, or no "=" at all.
  const char* bad[] = {"Nope=1",
                       "coin=1",
                       "LevelProgress_03=1",
                       "LevelProgress_=1",
                       "LevelProgress_x=1",
                       "Player3_SkinIndex=1",
                       "Player1_Skin_Unlocked=1",
                       "Coin=1.5",
                       "Coin=abc",
                       "Coin=",
                       "LevelIndex=99999999999",
                       "SM_Music01=loud",
                       "SM_Music01=nan",
                       "=5",
                       "Coin",
                       "CheckpointX=1,5",
                       "AssistGameSpeed=fast",
                       "AssistGameSpeed=0.5",
                       "AssistInputMode_1=toggle",
                       "AssistInputMode_3=1",
                       "AssistInputMode_01=1",
                       "AssistReduceMotion=yes",
                       "AssistClimbKey_1=",
                       "AssistClimbKey_3=Space",
                       "assistgamespeed=70"};
  for (const char* arg : bad) {
    // Fresh for each entry, so a message left by an earlier refusal cannot satisfy the search
    // below.
    std::string error;
    EXPECT_FALSE(Parse({"--pref", arg}, error)) << arg;
    EXPECT_NE(error.find("--pref"), std::string::npos) << arg << ": " << error;
  }
  std::string error;
  Parse({"--pref", "Nope=1"}, error);
  EXPECT_NE(error.find("Nope"), std::string::npos) << error;
  Parse({"--pref", "Coin=1.5"}, error);
  EXPECT_NE(error.find("whole number"), std::string::npos) << error;
}

TEST(AdsOption, ChoicesAndDefaults) {
  std::string error;
  // AdsChoice gives the text back exactly as typed. A plan may be empty after the colon, but
  // "scripted" without the colon is refused below, as is a negative show time.
  for (const char* ok : {"house", "none", "scripted:ready,complete,show=0", "scripted:not-ready", "scripted:"}) {
    auto o = Parse({"--ads", ok}, error);
    ASSERT_TRUE(o) << ok << ": " << error;
    EXPECT_EQ(o->AdsChoice(), ok);
  }
  for (const char* bad : {"admob", "scripted", "scripted:sometimes", "scripted:show=-1", "House"}) {
    EXPECT_FALSE(Parse({"--ads", bad}, error)) << bad;
    EXPECT_NE(error.find("--ads"), std::string::npos) << error;
  }
  // Without --ads the kind of run decides: headless and screenshot runs get the scripted plan with
  // a show time of zero, a plain run gets "house".
  EXPECT_EQ(Parse({"--headless"}, error)->AdsChoice(), "scripted:ready,complete,show=0");
  EXPECT_EQ(Parse({"--screenshot", "x.png"}, error)->AdsChoice(), "scripted:ready,complete,show=0");
  EXPECT_EQ(Parse({}, error)->AdsChoice(), "house");
}

TEST(PrefOption, TheGameExitsWithCodeTwoOnABadPreference) {
  std::string bin = std::string(HW_TEST_BINARY_DIR) + "/app/hoopwing";
  // Each string begins with a space because it is glued straight onto the program's path.
  for (const char* args : {" --headless --pref Nope=1", " --headless --pref Coin=x", " --ads nowhere",
                           " --headless --pref AssistGameSpeed=x"}) {
    // The real program is run because the exit code is its own answer, not ParseOptions'.
    // std::system returns a wait status, so the code has to be unpacked; a program that could not
    // be found gives 127 from the shell and fails the check.
    int rc = std::system((bin + args + " >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(rc)) << args;
    EXPECT_EQ(WEXITSTATUS(rc), 2) << args;
  }
}

TEST(PrefOption, WrittenToTheStoreBeforeTheFirstScene) {
  test::TempContent content;
  content.Write("scenes/build.json", R"({"scenes":["Tiny"]})");
  content.Write("scenes/Tiny.json", R"({"objects":[{"name":"Root"}]})");
  SceneManager::LoadBuildList();
  std::string error;
  auto o = Parse({"--headless", "--scene", "Tiny", "--frames", "1", "--prefs", content.Path("prefs.sqlite"), "--pref",
                  "LevelIndex=57", "--pref", "LevelProgress_3=12.5"},
                 error);
  ASSERT_TRUE(o) << error;
  LogCapture log;
  ASSERT_EQ(RunHeadless(*o), 0);
  // The fallback of -1 differs from the value written, so a key that never reached the store fails
  // here.
  EXPECT_EQ(Prefs::GetInt("LevelIndex", -1), 57);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("LevelProgress_3", -1.0f), 12.5f);
  // Stored for good: a fresh open of the file reads them back.
  Prefs::Use(PrefStore::Open(content.Path("prefs.sqlite")));
  EXPECT_EQ(Prefs::GetInt("LevelIndex", -1), 57);
  // The store in use is shared by the whole process, so it is let go here and later tests do not
  // go on using this one.
  Prefs::Use(nullptr);
}

// A headless run under a scripted plan: the interstitial the controller asks for at
// the start covers the screen for half a second, and game time stands still meanwhile.
TEST(AdsOption, AHeadlessRunStandsStillWhileTheAdvertisementCovers) {
  test::TempContent content;
  content.Write("scenes/build.json", R"({"scenes":["WithAds"]})");
  content.Write("scenes/WithAds.json",
                R"({"objects":[{"name":"Tamsel_AdmobAds","components":[{"type":"Tamsel_AdmobAds"}]}]})");
  SceneManager::LoadBuildList();
  std::string error;
  std::string trace = content.Path("trace.jsonl");
  // A step of 0.125 is exact in binary and goes into the half-second show four times, so the
  // covered frames can be counted without rounding.
  auto o = Parse({"--headless", "--scene", "WithAds", "--frames", "10", "--dt", "0.125", "--trace", trace, "--prefs",
                  content.Path("prefs.sqlite"), "--ads", "scripted:ready,complete,show=0.5"},
                 error);
  ASSERT_TRUE(o) << error;
  Log::SetStderrEnabled(false);
  ASSERT_EQ(RunHeadless(*o), 0);
  Log::SetStderrEnabled(true);
  std::vector<double> times, unscaled;
  int closedAt = -1;
  std::ifstream in(trace);
  std::string line;
  // Each line of the trace is a JSON object of its own. Two kinds matter here: log entries, and
  // frame records, known by their "scene" field.
  while (std::getline(in, line)) {
    auto j = nlohmann::json::parse(line);
    // Matched on the exact log text. If the line never appears, closedAt stays -1 and the last
    // check fails.
    if (j.contains("log") && j["log"] == "Interstitial ad full screen content closed.") closedAt = j["frame"];
    if (j.contains("scene")) {
      times.push_back(j["time"].get<double>());
      unscaled.push_back(j["unscaledTime"].get<double>());
    }
  }
  ASSERT_EQ(times.size(), 10u);
  // Frame 0 starts the controller; frames 1-4 are the advertisement's half second.
  const std::vector<double> expected = {0.125, 0.125, 0.125, 0.125, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75};
  // Both clocks must follow the same list: 0.125 after frame 0, unchanged through frame 4, then
  // one step a frame from 0.25 at frame 5 to 0.75 at frame 9. Unscaled time stands still too, so
  // this is not a time scale of zero.
  for (size_t i = 0; i < times.size(); ++i) {
    EXPECT_NEAR(unscaled[i], expected[i], 1e-9) << "frame " << i;
    EXPECT_NEAR(times[i], expected[i], 1e-9) << "frame " << i;  // no craft here: the time scale stays 1
  }
  // The show covers frames 1 to 4, and the closing is logged in the last of them, one frame before
  // time moves again.
  EXPECT_EQ(closedAt, 4);
}

}  // namespace
}  // namespace hw::app
