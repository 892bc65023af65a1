/*
 * Runs the headless loop on a content folder holding one small scene and judges it by its exit
 * code and by the JSON lines it leaves in the trace file. Fixture tests take Base(), change a few
 * options, call RunHeadless and read the result back with ReadLines, as frame lines or as log
 * lines. Runs within one test share the trace path and a new run replaces the file, so what a run
 * wrote has to be read before the next one starts. The option parser's tests work on argument
 * arrays alone and need no content.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/temp_content.h"

namespace hw::app {
namespace {

// Frame lines (with "scene") or log lines (with "log").
std::vector<nlohmann::json> ReadLines(const std::string& path, const char* kind) {
  std::vector<nlohmann::json> out;
  // A file that cannot be opened yields an empty result and no error, so a wrong path looks the
  // same as a trace with no matching lines.
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // Parsing throws on malformed JSON, so a broken trace line fails the calling test instead of
    // being passed over. Empty lines are skipped first because they would throw too.
    auto j = nlohmann::json::parse(line);
    if (j.contains(kind)) out.push_back(j);
  }
  return out;
}

class RunnerTest : public ::testing::Test {
 protected:
  // The scene files must exist before LoadBuildList runs, since the tests rely on Tiny being in
  // the build list. Stderr logging is a process-wide switch, which is why the destructor turns it
  // back on.
  RunnerTest() {
    content.Write("scenes/build.json", R"({"scenes":["Tiny"]})");
    content.Write("scenes/Tiny.json", R"({"objects":[{"name":"Root","children":[{"name":"Box","position":[1,2,3]}]}]})");
    SceneManager::LoadBuildList();
    Log::SetStderrEnabled(false);
  }
  ~RunnerTest() override { Log::SetStderrEnabled(true); }
  // A fresh copy for each caller: three frames of Tiny, with the trace and the preferences kept
  // inside the temporary folder so that runs leave nothing elsewhere.
  Options Base() {
    Options o;
    o.headless = true;
    o.scene = "Tiny";
    o.frames = 3;
    o.traceFile = content.Path("trace.jsonl");
    o.prefsPath = content.Path("prefs.sqlite");
    return o;
  }
  test::TempContent content;
};

TEST_F(RunnerTest, FrameLinesCarryTimeSceneAndWatchedValues) {
  Options o = Base();
  o.dt = 0.5;
  // The first two paths resolve. The other three break at a different part each: the object, the
  // component type, then the field. None of them stops the run.
  o.watches = {"Root/Box/Transform.position", "Root/Box/Transform.activeInHierarchy", "Root/Nope/Transform.position",
               "Root/Box/NoType.x", "Root/Box/Transform.nofield"};
  ASSERT_EQ(RunHeadless(o), 0);
  auto lines = ReadLines(o.traceFile, "scene");
  ASSERT_EQ(lines.size(), 3u);
  // Frames count from 0, so the third line is frame 2. Without the cap on dt its time would be 1.5
  // instead of 1.0. The reference is const, and const indexing in nlohmann::json requires the key
  // to exist, so an unresolved watch has to be written as null under its own path rather than left
  // out.
  const auto& last = lines[2];
  EXPECT_EQ(last["frame"], 2);
  EXPECT_NEAR(last["time"].get<double>(), 1.0, 1e-6);  // three frames, each capped at 1/3 s
  EXPECT_EQ(last["timeScale"], 1);
  EXPECT_EQ(last["scene"], "Tiny");
  EXPECT_EQ(last["watch"]["Root/Box/Transform.position"], nlohmann::json::array({1, 2, 3}));
  EXPECT_EQ(last["watch"]["Root/Box/Transform.activeInHierarchy"], true);
  EXPECT_TRUE(last["watch"]["Root/Nope/Transform.position"].is_null());
  EXPECT_TRUE(last["watch"]["Root/Box/NoType.x"].is_null());
  EXPECT_TRUE(last["watch"]["Root/Box/Transform.nofield"].is_null());
}

TEST_F(RunnerTest, ScriptedInputAndLogLinesReachTheTrace) {
  content.Write("input.txt", "# comment\n0 down Space\n1 up Space\n");
  Options o = Base();
  o.inputFile = content.Path("input.txt");
  ASSERT_EQ(RunHeadless(o), 0);
  content.Write("bad.txt", "0 down Space\nx up Space\n");
  o.inputFile = content.Path("bad.txt");
  EXPECT_EQ(RunHeadless(o), 1);
  auto lines = ReadLines(o.traceFile, "log");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0]["level"], "error");
  EXPECT_EQ(lines[0]["frame"], 0);
  EXPECT_NE(lines[0]["log"].get<std::string>().find("bad.txt:2: expected a frame number"), std::string::npos);
}

TEST_F(RunnerTest, UnknownSceneFailsWithALogLine) {
  Options o = Base();
  o.scene = "Missing";
  EXPECT_EQ(RunHeadless(o), 1);
  // Other log lines may surround the error, so the search accepts it at any position. The trace
  // has to be written even though the scene never opened.
  bool found = false;
  for (auto& l : ReadLines(o.traceFile, "log"))
    found = found || (l["level"] == "error" && l["log"].get<std::string>().find("'Missing'") != std::string::npos);
  EXPECT_TRUE(found);
}

TEST_F(RunnerTest, AnUnknownSceneCanOpenTheFirstSceneWithOneWarning) {
  // The browser page's choice: its address is typed by anyone.
  struct Case {
    const char* scene;
    const char* warning;
  };
  // An ordinary unknown name is quoted in the warning. A name with a line break in it is left out,
  // so the warning stays a single line of known text.
  for (Case c : {Case{"Missing", "[Startup] no scene \"Missing\" in this build: opening Tiny"},
                 Case{"a\nforged line", "[Startup] no scene of that name in this build: opening Tiny"}}) {
    Options o = Base();
    o.scene = c.scene;
    o.unknownSceneOpensFirst = true;
    ASSERT_EQ(RunHeadless(o), 0) << c.scene;
    std::vector<std::string> warnings;
    for (auto& l : ReadLines(o.traceFile, "log"))
      if (l["level"] == "warning") warnings.push_back(l["log"]);
    // Comparing whole vectors also fails on a second warning, not just on a wrong one.
    EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    EXPECT_EQ(ReadLines(o.traceFile, "scene").back()["scene"], "Tiny");
  }
}

TEST_F(RunnerTest, TraceWriteErrorsFailTheRun) {
  // A file size limit stands in for a full disk: writes past it fail.
  Options o = Base();
  o.frames = 400;  // more than one buffer's worth of lines
  // The size limit and the ignored signal belong to the child process alone, so the test runner
  // can still write its own files afterwards.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal kills the process at the limit. Ignored, the write returns an error
    // instead, which is the path under test.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    LogCapture log;
    const int code = RunHeadless(o);
    // Both the exit code and the logged message must match for the child to report 0. Leaving
    // through _exit skips destructors, so the child does not clean up the temporary folder that
    // the parent still uses.
    _exit(code == 1 && log.ContainsSubstring("could not be written") ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(RunnerTest, AFolderAsInputStopsTheRun) {
  Options o = Base();
  // This path is a directory because the fixture's constructor wrote build.json and Tiny.json into
  // it.
  o.inputFile = content.Path("scenes");
  LogCapture log;
  EXPECT_EQ(RunHeadless(o), 1);
  EXPECT_TRUE(log.ContainsSubstring("is a folder, not an input script"));
}

TEST_F(RunnerTest, FrameLoopTimeCoversTheFramesAfterTheFirstAndLeavesTheRunAlone) {
  Options o = Base();
  ASSERT_EQ(RunHeadless(o), 0);
  std::ifstream untimed(o.traceFile);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration. The text is the reference that the timed run is compared with further down.
  const std::string plain((std::istreambuf_iterator<char>(untimed)), std::istreambuf_iterator<char>());
  struct Case {
    int frames;
    int timed;  // frames after the first
  };
  // The timed count is one less than the frames run and stops at zero: 3 gives 2, while 1 and 0
  // both give 0.
  for (Case c : {Case{3, 2}, Case{2, 1}, Case{1, 0}, Case{0, 0}}) {
    o.frames = c.frames;
    FrameLoopTime loop{99, 99.0};  // whatever was there before is replaced
    int calls = 0;
    ASSERT_EQ(RunHeadless(o, [&](int) { ++calls; }, &loop), 0) << c.frames;
    EXPECT_EQ(calls, c.frames);
    EXPECT_EQ(loop.frames, c.timed) << c.frames;
    if (c.timed > 0) {
      // Real time varies between machines, so the bounds merely catch a negative or absurd value.
      EXPECT_GE(loop.seconds, 0.0);
      EXPECT_LT(loop.seconds, 60.0);
    } else {
      EXPECT_EQ(loop.seconds, 0.0) << c.frames;
    }
  }
  // Back to the frame count of the first run, so that the two traces can be compared byte for
  // byte. A difference would mean that timing changes what the run writes.
  o.frames = 3;
  FrameLoopTime loop;
  ASSERT_EQ(RunHeadless(o, {}, &loop), 0);
  std::ifstream timed(o.traceFile);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(timed)), std::istreambuf_iterator<char>()), plain);

  o.scene = "NoSuchScene";  // a run that never starts times nothing
  // Non-zero starting values show that a failed run resets the result instead of leaving old
  // numbers in it.
  loop = {5, 1.0};
  EXPECT_EQ(RunHeadless(o, {}, &loop), 1);
  EXPECT_EQ(loop.frames, 0);
  EXPECT_EQ(loop.seconds, 0.0);
}

TEST(OptionsTest, EmptyValuesAreRefusedNotTakenAsTheDefault) {
  for (const char* name : {"--scene", "--content", "--prefs", "--input", "--trace"}) {
    // The count passed along includes the program name: four entries here, the last of them an
    // empty string. An empty value gets the same "needs a value" message for each of the five
    // options.
    const char* argv[] = {"hoopwing", "--headless", name, ""};
    std::string error;
    EXPECT_FALSE(ParseOptions(4, const_cast<char**>(argv), error)) << name;
    EXPECT_EQ(error, std::string(name) + " needs a value");
  }
  const char* tooMany[] = {"hoopwing", "--frames", "100000001"};
  std::string error;
  EXPECT_FALSE(ParseOptions(3, const_cast<char**>(tooMany), error));
}

TEST(OptionsTest, ParsesAndRefusesClearly) {
  // Twelve entries with the program name. --watch may be repeated and each use adds a path, hence
  // two watches at the end.
  const char* good[] = {"hoopwing", "--headless", "--scene", "A", "--frames", "10", "--dt", "0.02", "--watch", "X/Transform.position",
                        "--watch", "Y/Transform.position"};
  std::string error;
  auto o = ParseOptions(12, const_cast<char**>(good), error);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 10);
  EXPECT_DOUBLE_EQ(o->dt, 0.02);
  EXPECT_EQ(o->watches.size(), 2u);
  EXPECT_FALSE(o->timeFrames);
  const char* timed[] = {"hoopwing", "--headless", "--time-frames"};
  auto t = ParseOptions(3, const_cast<char**>(timed), error);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->timeFrames);
  const char* bad1[] = {"hoopwing", "--frames", "ten"};
  EXPECT_FALSE(ParseOptions(3, const_cast<char**>(bad1), error));
  EXPECT_NE(error.find("--frames"), std::string::npos);
  // The option is the last word, so there is nothing after it to take as its value.
  const char* bad2[] = {"hoopwing", "--scene"};
  EXPECT_FALSE(ParseOptions(2, const_cast<char**>(bad2), error));
  const char* bad3[] = {"hoopwing", "--fly"};
  EXPECT_FALSE(ParseOptions(2, const_cast<char**>(bad3), error));
}

TEST(OptionsTest, SeedTakesAnUnsigned32BitNumber) {
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t value;
  };
  // 4294967295 is the largest 32-bit value. One more must be refused rather than wrap to 0, and -1
  // must be refused rather than turn into 4294967295.
  for (Case c : {Case{"0", true, 0}, Case{"4294967295", true, 4294967295u}, Case{"17", true, 17},
                 Case{"4294967296", false, 0}, Case{"-1", false, 0}, Case{"x", false, 0}, Case{"", false, 0}}) {
    const char* argv[] = {"hoopwing", "--seed", c.text};
    std::string error;
    auto o = ParseOptions(3, const_cast<char**>(argv), error);
    ASSERT_EQ(o.has_value(), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(o->seed, c.value);
    else EXPECT_NE(error.find("--seed"), std::string::npos);
  }
  const char* none[] = {"hoopwing"};
  std::string error;
  // No seed given is kept apart from a seed of 0, which the table above accepts as a real value.
  EXPECT_FALSE(ParseOptions(1, const_cast<char**>(none), error)->seed.has_value());
}

}  // namespace
}  // namespace hw::app
