#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/replay/recording.h"
#include "tests/support/world_fixture.h"

namespace hw::replay {
namespace {

// What the game could read of the input in one frame.
std::string Seen() {
  const InputState& s = Input::State();
  return std::to_string(s.GetKey(KeyCode::Space)) + std::to_string(s.GetKeyDown(KeyCode::Space)) +
         std::to_string(s.GetMouseButton(0)) + std::to_string(s.TouchCount()) + std::to_string(s.ControllerHeld(0)) +
         "@" + std::to_string(static_cast<int>(s.MousePosition().x)) + "," +
         std::to_string(static_cast<int>(s.MousePosition().y)) + (s.FocusLostThisFrame() ? "F" : "");
}

class RecordingTest : public test::WorldTest {};

// A run fed by a "backend" at uneven frame times is recorded, then played in a
// fresh world: every frame sees the same input and the clock runs the same.
TEST_F(RecordingTest, APlaybackSeesEveryFrameAsTheRunDid) {
  StepSeconds(0.5f);  // the run does not begin at the process's first frame
  Random::SetRunSeed(77);
  (void)Random::NextSeed();
  Recorder rec;
  rec.Begin("Test", *world, Input::State(), 16, 1);
  const std::uint32_t firstDrawn = Random::NextSeed();
  std::vector<std::string> seen;
  std::vector<double> clock;
  int frame = 0;
  const int backend = world->AddHook(FrameStage::Input, [&] {
    InputState& s = Input::State();
    switch (frame++) {
      case 1: s.KeyDown(KeyCode::Space); break;
      case 3: s.KeyDown(KeyCode::Space, /*isRepeat=*/true); break;
      case 4: s.KeyUp(KeyCode::Space); break;
      case 6:
        s.PointerMove(30, 40);
        s.PointerDown(31, 41);
        break;
      case 8:
        s.PointerUp(32, 42);
        s.TouchDown(7, 5, 6);
        break;
      case 9:
        s.TouchMove(7, 8, 9);
        s.ControllerAdded(3, "pad");
        s.ControllerButton(3, true);
        break;
      case 11:
        s.ReleaseAll();
        s.FocusLost();
        break;
      default: break;
    }
  });
  const int watch = world->AddHook(FrameStage::Tweens, [&] {
    seen.push_back(Seen());
    clock.push_back(Time::unscaledTimeAsDouble());
  });
  const float dts[] = {0.016f, 0.021f, 0.009f, 0.033f, 0.016f, 0.017f, 0.05f,
                       0.016f, 0.012f, 0.02f,  0.016f, 0.016f, 0.016f};
  for (float dt : dts) world->RunFrame(dt);
  rec.End();
  world->RemoveHook(backend);
  world->RemoveHook(watch);
  const Replay r = rec.replay();
  ASSERT_EQ(r.frameTimes.size(), std::size(dts));
  EXPECT_EQ(r.frameTimes[3], 0.033f);
  EXPECT_EQ(
      r.events.size(),
      12u);  // where the pointer was, then the events; the repeat is no event; ReleaseAll's own key releases neither

  // Played again from the same point, in a new world, from the file's bytes.
  Replay played;
  std::string error;
  ASSERT_TRUE(Decode(Encode(r), played, error)) << error;
  NewWorld("Test");
  Input::State().ReleaseAll();
  Random::SetRunSeed(1);
  RestoreStart(played);
  EXPECT_EQ(Random::NextSeed(), firstDrawn);
  RestoreStart(played);
  Playback pb;
  pb.Begin(played, *world, Input::State());
  std::vector<std::string> again;
  std::vector<double> clockAgain;
  world->AddHook(FrameStage::Tweens, [&] {
    again.push_back(Seen());
    clockAgain.push_back(Time::unscaledTimeAsDouble());
  });
  for (std::size_t i = 0; i < pb.Frames(); ++i) world->RunFrame(pb.FrameTime(i));
  EXPECT_EQ(again, seen);
  EXPECT_EQ(clockAgain, clock);
}

TEST_F(RecordingTest, PosesGoToTheirTracksAndNothingIsHeardAfterTheEnd) {
  Recorder rec;
  rec.Begin("Test", *world, Input::State(), 4, 2);
  rec.AddPose(0, {1, 2, 3}, Quat::Identity());
  rec.AddPose(1, {4, 5, 6}, Quat::Identity());
  rec.AddPose(5, {7, 8, 9}, Quat::Identity());  // no such craft
  Step();
  rec.End();
  Input::State().KeyDown(KeyCode::W);
  Step();
  ASSERT_EQ(rec.replay().tracks.size(), 2u);
  EXPECT_EQ(rec.replay().tracks[1][0].Position().y, 5.0f);
  // Only the input the run began with (at least where the pointer was).
  EXPECT_GE(rec.replay().startEvents, 1u);
  EXPECT_EQ(rec.replay().events.size(), rec.replay().startEvents);
  EXPECT_EQ(rec.replay().frameTimes.size(), 1u);
}

// A run that begins with a key held, a controller's button down, a finger on the
// screen and the pointer elsewhere plays back into a fresh input state that
// holds all of them from its first frame, without a press of any.
TEST_F(RecordingTest, TheInputARunBeganWithIsHeldWithoutAPress) {
  InputState& live = Input::State();
  live.ReleaseAll();
  live.ControllerAdded(4, "pad");
  live.ControllerButton(4, true);
  live.KeyDown(KeyCode::Space);
  live.TouchDown(9, 100, 200);
  live.PointerMove(300, 150);
  Step();  // the presses are in an earlier frame than the run's first
  // (Controllers an earlier test connected stay connected: compare by index.)
  const std::vector<std::string> pads = live.GetJoystickNames();
  std::vector<bool> padsHeld;
  for (std::size_t i = 0; i < pads.size(); ++i) padsHeld.push_back(live.ControllerHeld(static_cast<int>(i)));
  Recorder rec;
  rec.Begin("Test", *world, live, 8, 1);
  std::vector<std::string> seen;
  const int look = world->AddHook(FrameStage::Tweens, [&] { seen.push_back(Seen()); });
  for (int i = 0; i < 3; ++i) Step();
  rec.End();
  live.ReleaseAll();
  const Replay played = rec.replay();
  EXPECT_GE(played.startEvents, 4u);

  InputState fresh;
  Playback pb;
  pb.Begin(played, *world, fresh);
  // The run's input as the playback's state now holds it, before any frame.
  EXPECT_TRUE(fresh.GetKey(KeyCode::Space));
  ASSERT_EQ(fresh.GetJoystickNames().size(), pads.size());
  for (std::size_t i = 0; i < pads.size(); ++i) EXPECT_EQ(fresh.ControllerHeld(static_cast<int>(i)), padsHeld[i]) << i;
  EXPECT_NE(std::find(padsHeld.begin(), padsHeld.end(), true), padsHeld.end());
  EXPECT_EQ(fresh.TouchCount(), 1);
  EXPECT_EQ(fresh.MousePosition().x, 300.0f);
  std::vector<std::string> again;
  world->RemoveHook(look);
  Input::SetGameState(&fresh);
  world->AddHook(FrameStage::Tweens, [&] { again.push_back(Seen()); });
  for (std::size_t i = 0; i < pb.Frames(); ++i) world->RunFrame(pb.FrameTime(i));
  Input::SetGameState(nullptr);
  pb.End();
  EXPECT_EQ(again, seen);
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again[0].substr(0, 2), "10") << "Space held, not pressed, in the first frame";
}

}  // namespace
}  // namespace hw::replay
