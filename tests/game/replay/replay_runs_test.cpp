// Recorded runs of the shipped scenes played again: the same trace, byte for
// byte; frame times that varied as a window's do; files that cannot be played;
// and the ghost of a kept best.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/headless_runner.h"
#include "app/replay_run.h"
#include "app/startup.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/replay/replay.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/replay/ghost.h"
#include "game/replay/replay_rules.h"
#include "game/replay/run_recorder.h"
#include "tests/support/headless_game.h"
#include "level3_autopilot.h"

namespace hw {
namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplayRunTest : public test::HeadlessGameTest {
 protected:
  ReplayRunTest() : HeadlessGameTest("replay_runs") {}

  // A store holding `level` as the level to play, made by a run of its own so
  // that the runs under test log the same lines.
  void StoreLevel(int level) {
    app::Options o = HeadlessOptions("_Level_1-10", "", 1);
    o.traceFile.clear();
    AddIntPref(o, "LevelIndex", level);
    ASSERT_EQ(app::RunHeadless(o), 0);
    std::filesystem::remove_all(dir_ / "replays");
  }
  app::Options Recorded(int frames, const char* trace) {
    app::Options o = HeadlessOptions("_Level_1-10", "", frames);
    o.inputFile.clear();
    o.autopilot = true;
    o.recordFile = (dir_ / "run.hwr").string();
    o.traceFile = (dir_ / trace).string();
    o.watches = {"Player/Transform.position", "Player/PlayerController.currentScore",
                 "Player/PlayerController.gameCoins"};
    return o;
  }
  app::Options Replayed(const char* trace) {
    app::Options o;
    o.headless = true;
    o.replayFile = (dir_ / "run.hwr").string();
    o.traceFile = (dir_ / trace).string();
    o.prefsPath = (dir_ / "prefs.db").string();
    o.contentDir = HW_TEST_CONTENT_DIR;
    o.watches = {"Player/Transform.position", "Player/PlayerController.currentScore",
                 "Player/PlayerController.gameCoins"};
    return o;
  }
};

TEST_F(ReplayRunTest, ALevelFlownByTheAutopilotReplaysToTheSameTraceAndChangesNothingStored) {
  StoreLevel(2);
  ASSERT_EQ(app::RunHeadless(Recorded(3000, "recorded.jsonl")), 0);
  ASSERT_TRUE(std::filesystem::exists(dir_ / "run.hwr"));
  EXPECT_LT(std::filesystem::file_size(dir_ / "run.hwr"), 64u * 1024u);
  // The store's files as the recorded run left them (flushed at its end).
  const std::string before = Slurp(dir_ / "prefs.db");
  ASSERT_EQ(app::RunHeadless(Replayed("replayed.jsonl")), 0);
  const std::string recorded = Slurp(dir_ / "recorded.jsonl");
  EXPECT_GT(recorded.size(), 100000u);
  EXPECT_TRUE(recorded == Slurp(dir_ / "replayed.jsonl")) << "the replay's trace differs from the run's";
  EXPECT_TRUE(before == Slurp(dir_ / "prefs.db")) << "a replay changed the store";
  // The run was kept in the replays folder too, as level 3's best.
  replay::Replay best;
  ASSERT_TRUE(replays::LoadBest((dir_ / "replays").string(), "_Level_1-10", 2, best));
  const replays::RunResult result = replays::ResultOf(best);
  EXPECT_GT(result.score, 0);
  EXPECT_GT(result.coins, 0);
  EXPECT_GT(result.progress, 20.0f);
}

// The assist settings are stored values the run reads: a run at half speed, with
// its hit-stop off and player 1 climbing on another key, replays the same.
TEST_F(ReplayRunTest, ARunWithAssistSettingsReplaysTheSame) {
  {
    app::Options o = HeadlessOptions("_Level_1-10", "", 1);
    o.traceFile.clear();
    AddIntPref(o, "LevelIndex", 0);
    AddIntPref(o, "AssistGameSpeed", 50);
    AddIntPref(o, "AssistReduceMotion", 1);
    app::Options::Pref key;
    key.key = "AssistClimbKey_1";
    key.isInt = false;
    key.isString = true;
    key.stringValue = "Q";
    o.prefs.push_back(key);
    ASSERT_EQ(app::RunHeadless(o), 0);
  }
  app::Options o = Recorded(1800, "recorded.jsonl");
  o.autopilot = false;
  o.inputFile = (dir_ / "weave.txt").string();
  std::string weave;
  for (int f = 10; f < 1800; f += 50) weave += std::to_string(f) + " down Q\n" + std::to_string(f + 22) + " up Q\n";
  std::ofstream(o.inputFile) << weave;
  ASSERT_EQ(app::RunHeadless(o), 0);
  replay::Replay r;
  std::string error;
  ASSERT_TRUE(replay::ReadFile(o.recordFile, r, error)) << error;
  bool keptKey = false;
  for (const auto& v : r.store) keptKey = keptKey || (v.key == "AssistClimbKey_1" && v.text == "Q");
  EXPECT_TRUE(keptKey);
  ASSERT_EQ(app::RunHeadless(Replayed("replayed.jsonl")), 0);
  const std::string recorded = Slurp(dir_ / "recorded.jsonl");
  EXPECT_TRUE(recorded == Slurp(dir_ / "replayed.jsonl")) << "the replay's trace differs from the run's";
  EXPECT_NE(recorded.find("\"Player/PlayerController.currentScore\":1"), std::string::npos) << "it flew through a ring";
}

// A window's frames take what the display and the machine give them; a run
// recorded that way plays again exactly, because the file holds those times.
TEST_F(ReplayRunTest, ARunAtVaryingFrameTimesReplaysExactly) {
  StoreLevel(0);
  app::Options o = Recorded(0, "unused.jsonl");
  o.traceFile.clear();
  std::vector<std::string> positions;
  {
    World world;
    app::Startup startup;
    ASSERT_TRUE(startup.Begin(o));
    for (int i = 0; i < 1500; ++i) {
      world.RunFrame(0.012f + 0.009f * static_cast<float>((i * 7919) % 11) / 10.0f);
      positions.push_back(app::DumpCompact(app::ReadWatch("Player/Transform.position")));
    }
    startup.End();
  }
  replay::Replay r;
  std::string error;
  ASSERT_TRUE(replay::ReadFile(o.recordFile, r, error)) << error;
  ASSERT_EQ(r.frameTimes.size(), 1500u);
  EXPECT_NE(r.frameTimes[0], r.frameTimes[1]);
  app::Options play = Replayed("replayed.jsonl");
  ASSERT_EQ(app::RunHeadless(play), 0);
  std::vector<std::string> again;
  std::ifstream in(play.traceFile);
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json j = nlohmann::json::parse(line);
    if (j.contains("watch")) again.push_back(app::DumpCompact(j["watch"]["Player/Transform.position"]));
  }
  EXPECT_EQ(again, positions);
  EXPECT_NE(positions[200], positions[1400]);  // it flew
}

TEST_F(ReplayRunTest, FilesThatCannotBePlayedEndWithExitCodeTwoAndLeaveTheStoreAlone) {
  StoreLevel(0);
  ASSERT_EQ(app::RunHeadless(Recorded(200, "recorded.jsonl")), 0);
  const std::string good = Slurp(dir_ / "run.hwr");
  replay::Replay r;
  std::string error;
  ASSERT_TRUE(replay::Decode(good, r, error));
  replay::Replay older = r;
  older.simulationVersion = replays::kSimulationVersion + 1;
  replay::Replay elsewhere = r;
  elsewhere.scene = "NoSuchScene";
  std::string damaged = good;
  damaged[damaged.size() - 3] ^= 0x11;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"damaged", damaged},
      {"truncated", good.substr(0, good.size() / 2)},
      {"over the cap", good + std::string(replay::kMaxFileBytes, 'x')},
      {"another simulation version", replay::Encode(older)},
      {"another scene", replay::Encode(elsewhere)},
      {"not a replay", "0 down Space\n"},
  };
  const std::string before = Slurp(dir_ / "prefs.db");
  for (const auto& c : cases) {
    std::ofstream(dir_ / "run.hwr", std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(app::RunHeadless(Replayed("replayed.jsonl")), 2) << c.name;
  }
  EXPECT_TRUE(before == Slurp(dir_ / "prefs.db"));
  std::ofstream(dir_ / "run.hwr", std::ios::binary | std::ios::trunc) << good;
  EXPECT_EQ(app::RunHeadless(Replayed("replayed.jsonl")), 0);
}

// With a kept best the ghost flies its path. The autopilot flies the same run
// again, so the craft and its ghost are drawn together, within a centimetre at
// every frame; and the ghost is seen by nothing: the run's trace is the one the run
// without a ghost gave, ring for ring and coin for coin.
TEST_F(ReplayRunTest, TheGhostFliesTheBestPathAndTouchesNothing) {
  StoreLevel(0);
  // Both runs start from the same stored values (the first banks its coins).
  namespace fs = std::filesystem;
  fs::create_directories(dir_ / "start");
  for (const char* f : {"prefs.db", "prefs.db-writelog"})
    if (fs::exists(dir_ / f)) fs::copy_file(dir_ / f, dir_ / "start" / f);
  ASSERT_EQ(app::RunHeadless(Recorded(1500, "first.jsonl")), 0);
  for (const char* f : {"prefs.db", "prefs.db-writelog"})
    if (fs::exists(dir_ / "start" / f))
      fs::copy_file(dir_ / "start" / f, dir_ / f, fs::copy_options::overwrite_existing);
  replay::Replay best;
  ASSERT_TRUE(replays::LoadBest((dir_ / "replays").string(), "_Level_1-10", 0, best));
  ASSERT_GT(best.tracks.at(0).size(), 500u);

  int framesWithGhost = 0, framesCompared = 0;
  float worst = 0.0f;
  int worstAt = -1;
  const int code = app::RunHeadless(Recorded(1500, "second.jsonl"), [&](int) {
    Ghost* ghost = World::Get().FindObjectOfType<Ghost>();
    if (!ghost) return;
    ++framesWithGhost;
    EXPECT_EQ(ghost->gameObject()->GetComponentsInChildren<PlayerController>().size(), 0u);
    if (ghost->Step() < 2 || ghost->Step() > ghost->Path().size()) return;
    // Where the craft is drawn: between its last two physics poses, as the ghost is.
    GameObject* craft = World::Get().FindByPath("Player");
    ASSERT_NE(craft, nullptr);
    const Vec3 a = ghost->transform()->position(), b = craft->GetComponent<Rigidbody>()->renderPosition();
    const float d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    if (d > worst) {
      worst = d;
      worstAt = framesCompared;
    }
    ++framesCompared;
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(framesWithGhost, 1500);
  EXPECT_GT(framesCompared, 1000);
  EXPECT_LT(worst, 0.01f) << "at compared frame " << worstAt;
  EXPECT_TRUE(Slurp(dir_ / "first.jsonl") == Slurp(dir_ / "second.jsonl")) << "the ghost changed the run";

  // The setting turns ghosts off.
  app::Options off = HeadlessOptions("_Level_1-10", "", 30);
  off.traceFile.clear();
  AddIntPref(off, "Replay_Ghosts", 0);
  bool sawGhost = false;
  ASSERT_EQ(app::RunHeadless(off, [&](int) { sawGhost = sawGhost || World::Get().FindObjectOfType<Ghost>(); }), 0);
  EXPECT_FALSE(sawGhost);
}

// Level 3 flown by the autopilot and recorded by the desktop build, played by
// whichever build runs this (the browser's too): the same score, the same coins,
// and the craft where the recording left it. When a change makes runs play out
// otherwise on purpose, raise kSimulationVersion (game/replay/replay_rules.h) and
// record the file again:
//   hoopwing --headless --scene _Level_1-10 --prefs S/p --pref LevelIndex=2 --frames 1
//   hoopwing --headless --scene _Level_1-10 --prefs S/p --autopilot --frames 3200 \
//            --record tests/game/replay/level3_autopilot.hwr
TEST_F(ReplayRunTest, ARunRecordedByTheDesktopBuildPlaysOutTheSameHere) {
  std::ofstream(dir_ / "run.hwr", std::ios::binary)
      .write(reinterpret_cast<const char*>(kLevel3Autopilot), sizeof kLevel3Autopilot);
  replay::Replay recorded;
  std::string error;
  ASSERT_TRUE(replay::ReadFile((dir_ / "run.hwr").string(), recorded, error)) << error;
  const replays::RunResult expected = replays::ResultOf(recorded);
  ASSERT_TRUE(expected.finished);
  const Vec3 last = recorded.tracks.at(0).back().Position();
  app::Options o = Replayed("replayed.jsonl");
  o.traceFile.clear();
  int score = -1, coins = -1;
  bool finished = false;
  Vec3 at{};
  ASSERT_EQ(app::RunHeadless(o,
                             [&](int) {
                               if (GameObject* craft = World::Get().FindByPath("Player")) {
                                 const PlayerController* pc = craft->GetComponent<PlayerController>();
                                 score = pc->currentScore;
                                 coins = pc->gameCoins;
                                 finished = pc->hasFinished;
                                 at = craft->GetComponent<Rigidbody>()->position();
                               }
                             }),
            0)
      << "the file was refused: was the simulation version raised without recording it again?";
  const char* again = " (the run plays out otherwise: see the comment above this test)";
  EXPECT_TRUE(finished) << again;
  EXPECT_EQ(score, expected.score) << again;
  EXPECT_EQ(coins, expected.coins) << again;
  EXPECT_NEAR(at.x, last.x, 0.01f) << again;
  EXPECT_NEAR(at.y, last.y, 0.01f) << again;
  EXPECT_NEAR(at.z, last.z, 0.01f) << again;
}

}  // namespace
}  // namespace hw
