#pragma once
// A fixture for tests that run the whole game headless (app::RunHeadless) and read
// its trace: a fresh folder per test for the input script, the trace and the store,
// the craft's process-wide counters and the input state reset before, the store let
// go after, and helpers for the run's options, preferences and trace lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/core/paths.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/player/player_controller.h"

namespace hw::test {

class HeadlessGameTest : public testing::Test {
 protected:
  // `folder`: where under the build folder this test binary keeps its runs.
  explicit HeadlessGameTest(std::string folder) : folder_(std::move(folder)) {}

  void SetUp() override {
    dir_ = std::filesystem::path(HW_TEST_BINARY_DIR) / folder_ /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    PlayerController::alivePlayerCount = 0;
    PlayerController::sharedCoins = 0;
    Input::State().ReleaseAll();
    Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
  }
  void TearDown() override {
    Prefs::Use(nullptr);
    Input::State().ReleaseAll();
  }

  // A headless run of `frames` frames of `scene` (empty: the build list's first)
  // with `script` as its input, tracing into this test's folder.
  app::Options HeadlessOptions(const std::string& scene, const std::string& script, int frames) const {
    const std::string input = (dir_ / "input.txt").string();
    std::ofstream(input) << script;
    app::Options o;
    o.headless = true;
    o.scene = scene;
    o.frames = frames;
    o.inputFile = input;
    o.traceFile = (dir_ / "trace.jsonl").string();
    o.prefsPath = (dir_ / "prefs.db").string();
    o.contentDir = HW_TEST_CONTENT_DIR;
    return o;
  }
  static void AddIntPref(app::Options& o, const std::string& key, int value) {
    app::Options::Pref p;
    p.key = key;
    p.isInt = true;
    p.intValue = value;
    o.prefs.push_back(p);
  }
  static void AddFloatPref(app::Options& o, const std::string& key, float value) {
    app::Options::Pref p;
    p.key = key;
    p.isInt = false;
    p.floatValue = value;
    o.prefs.push_back(p);
  }
  // Runs the game with the options, then hands each trace line, parsed, to onFrame
  // (frame lines) or onLog (log lines). Returns the run's exit code.
  template <typename OnFrame, typename OnLog>
  static int RunAndRead(const app::Options& o, OnFrame&& onFrame, OnLog&& onLog) {
    const int exitCode = app::RunHeadless(o);
    std::ifstream in(o.traceFile);
    std::string line;
    while (std::getline(in, line)) {
      const nlohmann::json j = nlohmann::json::parse(line);
      if (j.contains("log")) onLog(j);
      else onFrame(j);
    }
    return exitCode;
  }

  std::filesystem::path dir_;

 private:
  std::string folder_;
};

}  // namespace hw::test
