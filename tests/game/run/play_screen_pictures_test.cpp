// The play screens as a player sees them, at a phone's and a desktop's sizes, in
// English and in Arabic: the level waiting for its first input, the fail screen
// after a crash whose offer ran out, and the completed screen at the finish. Each
// picture is kept in the build folder (play_screen_pictures/) to be looked at; the
// checks are loose: each screen's own layer is seen over the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/image/image.h"
#include "level01_course.h"
#include "tests/support/drawn_run.h"
#include "tests/support/headless_game.h"
#include "tests/support/picture_measure.h"

namespace hw::test {
namespace {

struct Size {
  int w, h;
};

class PlayScreenPictures : public HeadlessGameTest, public testing::WithParamInterface<std::tuple<Size, const char*>> {
 protected:
  PlayScreenPictures() : HeadlessGameTest("play_screen_pictures") {}

  Size size() const { return std::get<0>(GetParam()); }
  std::string language() const { return std::get<1>(GetParam()); }

  // A run of level 1 in this test's language, drawn at this test's size (in a
  // process that has drawn at another size already, at that one).
  app::Options Level(const std::string& script) {
    std::ofstream(dir_ / "language") << language() << "\n";
    return HeadlessOptions("_Level_1-10", script, -1);
  }

  // The share of the box [x0, x1) x [y0, y1) (fractions of the picture, top row
  // first) that `layer` changes: the picture with it against the picture without.
  static double Covered(DrawnRun& run, const Image& with, const char* layer, double x0, double y0, double x1, double y1) {
    GameObject* go = run.world().FindByPath(layer);
    if (!go) return -1.0;
    go->SetActive(false);
    const Image without = run.Redraw();
    go->SetActive(true);
    const int ax = static_cast<int>(x0 * with.width), bx = static_cast<int>(x1 * with.width);
    const int ay = static_cast<int>(y0 * with.height), by = static_cast<int>(y1 * with.height);
    return static_cast<double>(Differing(with, without, ax, ay, bx, by)) / std::max(1, (bx - ax) * (by - ay));
  }

  void Keep(const Image& picture, const std::string& screen) {
    const std::filesystem::path out = dir_.parent_path() / (screen + "_" + std::to_string(size().w) + "x" +
                                                            std::to_string(size().h) + "_" + language() + ".png");
    WritePng(out.string(), picture, nullptr);
  }
};

TEST_P(PlayScreenPictures, TheLevelWaitingTheFailScreenAndTheCompletedScreen) {
  {
    SCOPED_TRACE("waiting for the first input, then the fail screen");
    // A tap at frame 10 dives the craft into the floor (195), the offer opens at 226
    // and runs out three seconds later into the fail screen.
    DrawnRun run(Level("10 down Space\n11 up Space\n"), size().w, size().h);
    if (!run.ok()) GTEST_SKIP() << run.why();
    run.RunTo(6, 3);
    const Image waiting = run.Picture();
    Keep(waiting, "waiting");
    // The HUD along the top and the start hint in the middle, over the world.
    EXPECT_GT(Covered(run, waiting, "Canvas", 0.0, 0.0, 1.0, 0.2), 0.02);
    run.RunTo(440, 436);
    ASSERT_TRUE(run.world().FindByPath("Canvas/FailScreen")->activeSelf()) << "no fail screen at frame 440";
    const Image failed = run.Picture();
    Keep(failed, "fail");
    EXPECT_GT(Covered(run, failed, "Canvas/FailScreen", 0.3, 0.35, 0.7, 0.65), 0.3);
  }
  {
    SCOPED_TRACE("the completed screen");
    const std::string course = (dir_ / "course.txt").string();
    std::ofstream(course) << kLevel01Course;
    app::Options o = Level("");
    o.inputFile = course;
    DrawnRun run(o, size().w, size().h);
    ASSERT_TRUE(run.ok()) << run.why();
    run.RunTo(2660, 2656);  // the course's finish opens the completed screen at 2621
    ASSERT_TRUE(run.world().FindByPath("Canvas/CompletedScreen")->activeSelf()) << "no completed screen at frame 2660";
    const Image completed = run.Picture();
    Keep(completed, "completed");
    EXPECT_GT(Covered(run, completed, "Canvas/CompletedScreen", 0.3, 0.35, 0.7, 0.65), 0.3);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayScreenPictures,
                         testing::Combine(testing::Values(Size{1280, 720}, Size{720, 1280}, Size{390, 844}),
                                          testing::Values("en", "ar")),
                         [](const auto& info) {
                           const Size s = std::get<0>(info.param);
                           return std::to_string(s.w) + "x" + std::to_string(s.h) + "_" + std::get<1>(info.param);
                         });

}  // namespace
}  // namespace hw::test
