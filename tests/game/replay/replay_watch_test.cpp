// "Watch replay" on the result screens of the shipped scenes: the run plays
// again from its recording (1x, 2x, skipped) and the game comes back to the
// very screen it left, in the very state, with nothing stored changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/headless_runner.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_text.h"
#include "game/replay/replay_rules.h"
#include "game/replay/replay_watch.h"
#include "game/replay/run_recorder.h"
#include "game/replay/watch_replay_button.h"
#include "tests/support/headless_game.h"

namespace hw {
namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a frame of the game left, by the game's own frame count.
struct Seen {
  Vec3 at{};
  int score = 0, coins = 0;
  double time = 0.0;
  bool screen = false;
  bool operator==(const Seen&) const = default;
};

GameObject* Craft() { return World::Get().FindByPath("Player"); }

Seen Look(const std::string& screen) {
  Seen s;
  if (GameObject* craft = Craft()) {
    const PlayerController* pc = craft->GetComponent<PlayerController>();
    s.score = pc->currentScore;
    s.coins = pc->gameCoins;
    s.at = craft->GetComponent<Rigidbody>()->position();
  }
  s.time = Time::timeAsDouble();
  GameObject* panel = World::Get().FindByPath("Canvas/" + screen);
  s.screen = panel && panel->activeInHierarchy();
  return s;
}

struct Case {
  const char* name;
  const char* scene;
  const char* screen;  // the result screen "watch replay" is pressed on
  bool autopilot;      // else one press at the start and a crash
  const char* keys;    // pressed during the watch, one per second: 2 for 2x, S to skip, "" for 1x
  int frames;          // room for the run, the watch and some frames after it
  const char* script = "30 down Space\n33 up Space\n";  // the player's input (no autopilot)
};

class ReplayWatchTest : public test::HeadlessGameTest, public testing::WithParamInterface<Case> {
 protected:
  ReplayWatchTest() : HeadlessGameTest("replay_watch") {}

  app::Options Run(int frames) {
    const Case& c = GetParam();
    app::Options o = HeadlessOptions(c.scene, c.autopilot ? "" : c.script, frames);
    o.autopilot = c.autopilot;
    o.traceFile.clear();
    return o;
  }

  // Runs the game; `press` (when not null) presses a key of the player's at a
  // frame it picks from what it sees. Keeps what each game frame left.
  void Play(app::Options o, std::map<int, Seen>& seen, std::function<KeyCode(int frame)> press = {}) {
    const std::string screen = GetParam().screen;
    KeyCode held = KeyCode::None;
    int hook = -1;
    ASSERT_EQ(app::RunHeadless(o,
                               [&](int frame) {
                                 if (hook < 0 && press) {
                                   // The player's keys go in at the next frame's input, as a window's do.
                                   hook = World::Get().AddHook(FrameStage::Input, [&] {
                                     if (held != KeyCode::None) Input::Live().KeyUp(held);
                                     held = KeyCode::None;
                                     if (pending_ != KeyCode::None) Input::Live().KeyDown(held = pending_);
                                     pending_ = KeyCode::None;
                                   });
                                 }
                                 if (!replays::ReplayWatch::Watching()) seen[Time::frameCount()] = Look(screen);
                                 if (press) pending_ = press(frame);
                               }),
              0);
  }

  KeyCode pending_ = KeyCode::None;
};

TEST_P(ReplayWatchTest, TheRunPlaysAgainAndTheGameComesBackToTheSameScreen) {
  const Case& c = GetParam();
  const int frames = c.frames;
  // The run as it goes without watching.
  std::map<int, Seen> alone;
  Play(Run(frames), alone);
  const std::string storeAlone = Slurp(dir_ / "prefs.db");
  int shown = -1;
  for (const auto& [frame, s] : alone)
    if (s.screen && shown < 0) shown = frame;
  ASSERT_GT(shown, 0) << "the run never reached " << c.screen;

  // The same run, "watch replay" pressed a second after the screen came up.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  std::map<int, Seen> watched;
  int pressedAt = -1, watchFrames = 0, keysLeft = static_cast<int>(std::string(c.keys).size());
  bool sawBar = false, storeOpenWhileWatching = false;
  const PrefStore* playerStore = nullptr;
  Play(Run(frames), watched, [&](int) {
    if (replays::ReplayWatch::Watching()) {
      ++watchFrames;
      sawBar = sawBar || World::Get().FindByPath("ReplayWatchBar");
      if (replays::ReplayWatch::Get()->Played() > 0)
        storeOpenWhileWatching = storeOpenWhileWatching || &Prefs::Current() == playerStore;
      if (keysLeft > 0 && watchFrames % 60 == 0) {
        const char k = c.keys[std::string(c.keys).size() - static_cast<std::size_t>(keysLeft--)];
        return k == '2' ? KeyCode::Alpha2 : KeyCode::S;
      }
      return KeyCode::None;
    }
    if (pressedAt < 0 && Time::frameCount() == shown + 60) {
      pressedAt = Time::frameCount() + 1;  // the press is taken in the next frame
      playerStore = &Prefs::Current();
      return KeyCode::V;
    }
    return KeyCode::None;
  });
  ASSERT_GT(pressedAt, 0);
  EXPECT_TRUE(sawBar) << "no bar over the replay";
  EXPECT_FALSE(storeOpenWhileWatching) << "the replay ran on the player's store";
  EXPECT_GT(watchFrames, 0) << "nothing was watched";
  EXPECT_FALSE(replays::ReplayWatch::Watching()) << "the replay never ended";
  if (std::string(c.keys).empty()) EXPECT_GE(watchFrames, pressedAt - 10) << "1x plays every frame in real time";
  if (std::string(c.keys).find('S') != std::string::npos) EXPECT_LT(watchFrames, pressedAt / 2) << "a skip skips";

  // Every frame the game played after the watch is the frame it played without one.
  int compared = 0;
  for (const auto& [frame, s] : watched) {
    if (frame <= pressedAt) continue;
    auto it = alone.find(frame);
    if (it == alone.end()) continue;
    ++compared;
    ASSERT_TRUE(s == it->second) << "frame " << frame << ": at " << s.at.x << "," << s.at.y << " score " << s.score
                                 << " coins " << s.coins << " screen " << s.screen << "; without watching at "
                                 << it->second.at.x << "," << it->second.at.y << " score " << it->second.score
                                 << " coins " << it->second.coins << " screen " << it->second.screen;
  }
  EXPECT_GT(compared, 30) << "too few frames after the watch to compare";
  EXPECT_TRUE(watched.rbegin()->second.screen) << "the game is not back on " << c.screen;
  // Nothing stored changed: the store ends as the run without watching left it.
  EXPECT_TRUE(Slurp(dir_ / "prefs.db") == storeAlone) << "watching changed the store";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ReplayWatchTest,
    testing::Values(Case{"LevelCompletedAtOneSpeed", "_Level_1-10", "CompletedScreen", true, "", 5600},
                    Case{"LevelCompletedAtTwiceThenSkipped", "_Level_1-10", "CompletedScreen", true, "2S", 3600},
                    Case{"LevelFailedAtTwice", "_Level_1-10", "FailScreen", false, "2", 1600},
                    Case{"EndlessFailedSkipped", "Endless", "FailScreen", false, "S", 1600},
                    Case{"TwoPlayersFailedSkipped", "TwoPlayer", "FailScreen", false, "S", 1600},
                    // Through the menu (Play, level 1, start): the run begins with a scene load
                    // from the menu through the loading overlay.
                    Case{"LevelFromTheMenuFailedSkipped", "", "FailScreen", false, "S", 2200,
                         "5 click 640 202\n20 click 392 240\n40 click 827 315\n400 down Space\n403 up Space\n"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A run recorded by another simulation version is not played: the screen says so.
class OlderReplayTest : public test::HeadlessGameTest {
 protected:
  OlderReplayTest() : HeadlessGameTest("replay_watch_older") {}
};

TEST_F(OlderReplayTest, ARunOfAnOlderVersionSaysSoInsteadOfPlaying) {
  app::Options o = HeadlessOptions("_Level_1-10", "30 down Space\n33 up Space\n", 900);
  o.traceFile.clear();
  bool tried = false, watched = false, said = false;
  std::string shown;
  ASSERT_EQ(app::RunHeadless(o,
                             [&](int) {
                               watched = watched || replays::ReplayWatch::Watching();
                               GameObject* panel = World::Get().FindByPath("Canvas/FailScreen");
                               if (!panel || !panel->activeInHierarchy()) return;
                               auto* button = panel->GetComponent<WatchReplayButton>();
                               ASSERT_NE(button, nullptr);
                               if (!tried) {
                                 tried = true;
                                 EXPECT_TRUE(button->button->activeInHierarchy()) << "no button to press";
                                 replay::Replay older = replays::RunRecorder::Get()->Current();
                                 older.simulationVersion = replays::kSimulationVersion + 1;
                                 button->WatchRun(older);
                               }
                               if (Text* t = button->notice.Get(); t && t->gameObject()->activeInHierarchy()) {
                                 said = true;
                                 shown = t->text;
                               }
                             }),
            0);
  ASSERT_TRUE(tried) << "the fail screen never came up";
  EXPECT_FALSE(watched);
  EXPECT_TRUE(said);
  EXPECT_NE(shown.find("OLDER VERSION"), std::string::npos) << shown;
}

}  // namespace
}  // namespace hw
