// A ring broken in play: the flight test level flown headless, climbing high and
// diving hard into the third ring, watched through the trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/core/paths.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/player/player_controller.h"

namespace hw::test {
namespace {

namespace fs = std::filesystem;

const std::string kRing = "Level/Rings/Ring03";

TEST(RingBreakRun, ClimbingOverTheLineAndDivingIntoTheThirdRingBreaksItAndItsPiecesFall) {
  fs::path dir = fs::path(HW_TEST_BINARY_DIR) / "ring_break_run";
  fs::remove_all(dir);
  fs::create_directories(dir);
  Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
  PlayerController::alivePlayerCount = 0;
  Input::State().ReleaseAll();
  // Start, then hold for 2.8 s (climbing well above rings 1 and 2) and let go: the
  // craft dives past the third ring's upper approach edge and on into its hole.
  std::ofstream(dir / "input.txt") << "5 down Space\n7 up Space\n100 down Space\n268 up Space\n";
  app::Options o;
  o.headless = true;
  o.scene = "FlightTest";
  o.frames = 480;
  o.dt = 1.0 / 60.0;
  o.inputFile = (dir / "input.txt").string();
  o.traceFile = (dir / "trace.jsonl").string();
  o.prefsPath = (dir / "prefs.db").string();
  o.contentDir = HW_TEST_CONTENT_DIR;
  for (const char* w : {"/Intact/Transform.activeSelf", "/Broken/Transform.activeSelf",
                        "/Broken/CrackPartsRings.releasedParts", "/Broken/Piece0/Transform.position",
                        "/Broken/Piece0/Rigidbody.mass"})
    o.watches.push_back(kRing + w);
  o.watches.push_back("Player/PlayerController.isDead");
  ASSERT_EQ(app::RunHeadless(o), 0);
  Prefs::Use(nullptr);
  Input::State().ReleaseAll();

  std::vector<nlohmann::json> frames;  // watch blocks, one per frame from frame 0
  std::vector<int> edgeHits;           // frames of the edge-touch sound
  std::ifstream in(o.traceFile);
  std::string line;
  while (std::getline(in, line)) {
    auto j = nlohmann::json::parse(line);
    if (!j.contains("log")) frames.push_back(j["watch"]);
    else if (j["log"] == "[RingSfx] Playing: RingOut - ring_edge_hit") edgeHits.push_back(j["frame"].get<int>());
  }
  auto W = [&](const nlohmann::json& w, const char* field) { return w.at(kRing + field); };
  int brokeAt = -1, releasedAt = -1;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (brokeAt < 0 && W(frames[i], "/Intact/Transform.activeSelf") == false) brokeAt = static_cast<int>(i);
    if (releasedAt < 0 && W(frames[i], "/Broken/CrackPartsRings.releasedParts").is_number() &&
        W(frames[i], "/Broken/CrackPartsRings.releasedParts").get<int>() > 0)
      releasedAt = static_cast<int>(i);
  }
  ASSERT_GE(brokeAt, 0) << "the ring never broke";
  EXPECT_EQ(W(frames[brokeAt - 1], "/Broken/Transform.activeSelf"), false);
  EXPECT_EQ(W(frames[brokeAt], "/Broken/Transform.activeSelf"), true);
  // The pass that broke it came inside the force-break window of the last edge touch:
  // after the 0.5 s red lock, before 0.6 s (frames are counted from the trace's first).
  int lastEdge = -1;
  for (int f : edgeHits)
    if (f <= brokeAt) lastEdge = f;
  ASSERT_GE(lastEdge, 0);
  const double gap = (brokeAt - lastEdge) / 60.0;
  EXPECT_GE(gap, 0.5 - 1e-6);
  EXPECT_LT(gap, 0.6 + 1.0 / 60);
  ASSERT_GE(releasedAt, 0);
  // 0.35 s to the explosion, 0.4 s of shaking: the first piece leaves about 0.75 s after the break.
  EXPECT_NEAR((releasedAt - brokeAt) / 60.0, 0.75, 0.05);
  const auto& atRelease = W(frames[releasedAt], "/Broken/Piece0/Transform.position");
  const auto& later = W(frames[releasedAt + 30], "/Broken/Piece0/Transform.position");
  EXPECT_LT(later[1].get<float>(), atRelease[1].get<float>() - 0.5f) << "falling";
  EXPECT_FLOAT_EQ(W(frames[releasedAt + 30], "/Broken/Piece0/Rigidbody.mass").get<float>(), 0.05f);
  EXPECT_TRUE(W(frames.back(), "/Broken/Piece0/Transform.position").is_null()) << "shrunk away and removed";
  EXPECT_EQ(frames.back().at("Player/PlayerController.isDead"), false);
}

}  // namespace
}  // namespace hw::test
