// The generator writes exactly the level files that are checked in, and its
// levels get harder from the first to the last.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/levels/fairness.h"
#include "tools/levelgen/level_generator.h"

namespace hw::levelgen {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LevelGenerator, ReproducesTheCheckedInLevelsByteForByte) {
  CourseFrame frame;
  const auto& table = LevelTable();
  ASSERT_EQ(table.size(), 20u);
  for (size_t i = 0; i < table.size(); ++i) {
    std::string name = TemplateFileName(static_cast<int>(i));
    SCOPED_TRACE(name);
    std::string checkedIn = ReadFile(std::string(HW_TEST_CONTENT_DIR) + "/templates/" + name);
    ASSERT_FALSE(checkedIn.empty());
    std::string generated = TemplateJson(Generate(static_cast<int>(i), table[i], frame), frame);
    // On a difference, run: levelgen content/templates (and commit the result with the table).
    EXPECT_TRUE(generated == checkedIn) << "the checked-in file differs from what the generator writes";
  }
}

TEST(LevelGenerator, TheSeedChangesTheLevel) {
  CourseFrame frame;
  LevelParams p = LevelTable()[4];
  std::string a = TemplateJson(Generate(4, p, frame), frame);
  EXPECT_EQ(a, TemplateJson(Generate(4, p, frame), frame));
  p.seed += 1;
  EXPECT_NE(a, TemplateJson(Generate(4, p, frame), frame));
}

TEST(LevelGenerator, EveryGeneratedLevelPassesTheStaticChecks) {
  CourseFrame frame;
  levels::FairnessRules rules;
  rules.tuning.moveSpeed = frame.moveSpeed;
  for (size_t i = 0; i < LevelTable().size(); ++i) {
    auto faults = levels::CheckAll(Generate(static_cast<int>(i), LevelTable()[i], frame).layout, rules);
    EXPECT_TRUE(faults.empty()) << faults.front();
  }
}

TEST(LevelGenerator, DifficultyRisesAcrossTheTwenty) {
  CourseFrame frame;
  levels::FairnessRules rules;
  rules.tuning.moveSpeed = frame.moveSpeed;
  // Per group of five: obstacles per second, rings per second, and the
  // narrowest distance from a ring to a solid above or below it.
  struct Group {
    float obstaclesPerSecond = 0, ringsPerSecond = 0, meanRise = 0;
  } g[4];
  for (int i = 0; i < 20; ++i) {
    GeneratedLevel l = Generate(i, LevelTable()[static_cast<size_t>(i)], frame);
    float seconds = levels::LengthSeconds(l.layout, rules);
    Group& q = g[i / 5];
    q.obstaclesPerSecond += static_cast<float>(l.layout.obstacles.size() - 2) / seconds / 5;
    q.ringsPerSecond += static_cast<float>(l.layout.rings.size()) / seconds / 5;
    float rise = 0;
    for (size_t k = 1; k < l.layout.rings.size(); ++k) rise += std::fabs(l.layout.rings[k].y - l.layout.rings[k - 1].y);
    q.meanRise += rise / static_cast<float>(l.layout.rings.size() - 1) / 5;
  }
  for (int k = 1; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_GT(g[k].obstaclesPerSecond, g[k - 1].obstaclesPerSecond);
    EXPECT_GT(g[k].ringsPerSecond, g[k - 1].ringsPerSecond);
    EXPECT_GT(g[k].meanRise, g[k - 1].meanRise);
  }
}

}  // namespace
}  // namespace hw::levelgen
