#pragma once
// The level generator: a reference flight through the flight model, rings and
// coins laid on it, obstacles kept a clearance away from it, checkpoints every
// 15 seconds, the finish, and a floor and a ceiling. Everything comes from the
// parameter row of the level and a seeded generator of our own, so the same
// table writes the same files byte for byte.
#include <cstdint>
#include <string>
#include <vector>

#include "game/levels/level_layout.h"

namespace hw::levelgen {

struct LevelParams {
  std::uint32_t seed = 1;
  float seconds = 45;           // flight time from the start to the finish at cruise speed
  float ringEvery = 1.6f;       // seconds between rings
  float waypointEvery = 2.5f;   // seconds between changes of the reference height
  float maxRise = 2.0f;         // largest change of height between waypoints
  float bandLow = 2.0f, bandHigh = 7.0f;  // the reference path stays within
  float obstacleEvery = 4.0f;   // seconds between obstacles
  float clearance = 1.8f;       // from the reference path to any solid
  // Shares of the obstacle kinds (towers from the floor, blocks hanging from the
  // ceiling, gates of both, floating blocks beside the path, long low ceilings).
  float towers = 1, hangs = 1, gates = 0, floats = 0, lowCeilings = 0;
  float coinLineShare = 0.5f;   // of the ring gaps without an obstacle
  float closingGates = 0;       // share of gates whose jaws close as the craft comes (a ring in the gap)
  // A first flight that teaches the one input: the reference flight holds once, from
  // lessonHoldFrom to lessonHoldTo seconds after the start, and lets go; the first two
  // rings lie on that flight (one at the top of the climb, one in the dive after it).
  // lessonHoldTo <= lessonHoldFrom: no lesson, the first ring comes at 2.4 s.
  float lessonHoldFrom = 0, lessonHoldTo = 0;
  // No obstacle (floor and ceiling aside) reaches the craft earlier than this many
  // seconds of flight.
  float firstObstacleSeconds = 0;
};

// What the level template holds, in emission order.
struct Placed {
  enum class Kind { Ring, Obstacle, Coin, Checkpoint, ClosingGate } kind = Kind::Ring;
  std::string name;
  float x = 0, y = 0, w = 1, h = 1;  // centre and size (obstacles)
  int value = 1;                     // coins
};

struct GeneratedLevel {
  levels::LevelLayout layout;
  std::vector<Placed> placed;
  std::vector<float> pathY;  // the reference path, one sample per physics step
};

// Seconds after the start of the lesson's two rings (the top of the climb and the dive).
float LessonRingSeconds(const LevelParams& p, int ring);

// The world the levels are made for: cruise input, course height, where the craft waits.
struct CourseFrame {
  float moveSpeed = 5.0f;
  float floorY = 0.0f, ceilingY = 9.0f;
  float startX = 0.0f, startY = 4.0f;
  float runOut = 30.0f;  // floor and ceiling go on past the finish for the glide
  float runIn = 10.0f;   // and start before the craft
  bool withCoins = true;  // coins of value 1, 5 and 10 on the line
};

const std::vector<LevelParams>& LevelTable();  // the twenty levels
GeneratedLevel Generate(int levelIndex, const LevelParams& p, const CourseFrame& frame);
// The template file text ("LevelNN.json").
std::string TemplateJson(const GeneratedLevel& level, const CourseFrame& frame);
std::string TemplateName(int levelIndex);      // "Level01" for index 0
std::string TemplateFileName(int levelIndex);  // "Level01.json" for index 0

}  // namespace hw::levelgen
