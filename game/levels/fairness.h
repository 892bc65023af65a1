#pragma once
// Static fairness checks over a level's data: its length at cruise speed, rings
// the craft can reach from the ring before at the flight law's climb and dive,
// openings between solids no narrower than the craft plus a margin, rings not
// blocked, the course bounded by a floor and a ceiling. Each check returns the
// faults it found as readable lines (empty: fair).
#include <string>
#include <vector>

#include "game/levels/level_layout.h"
#include "game/player/flight_model.h"

namespace hw::levels {

struct FairnessRules {
  flight::Tuning tuning;
  float craftSizeX = 1.0f, craftSizeY = 0.4f;  // the craft's box collider
  // Openings between solids (floor and ceiling included) are at least the tilted
  // craft's height plus this margin.
  float gapMargin = 1.0f;
  float minSeconds = 40.0f, maxSeconds = 90.0f;
  float checkpointEverySeconds = 15.0f;  // no stretch without a checkpoint much longer than this
  float checkpointSlack = 5.0f;
  float columnStep = 0.1f;  // x spacing of the opening scan
};

// Narrowest opening the checks allow: the craft tilted to its full angle, plus the margin.
float MinimumOpening(const FairnessRules& r);

// Seconds from the start to the finish at cruise speed.
float LengthSeconds(const LevelLayout& l, const FairnessRules& r);

// Vertical band [down, up] a craft starting level at (0, 0) can reach after
// flying dx forward, holding or releasing throughout.
struct ReachBand {
  float down = 0, up = 0;
};
ReachBand ReachAfter(float dx, const FairnessRules& r);
// The ring's hole is within reach from (fromX, fromY): its centre within the band
// widened by the room the hole leaves around the craft.
bool RingReachable(float fromX, float fromY, const RingSpot& ring, const FairnessRules& r);

std::vector<std::string> CheckLength(const LevelLayout& l, const FairnessRules& r);
std::vector<std::string> CheckRingsReachable(const LevelLayout& l, const FairnessRules& r);
std::vector<std::string> CheckOpenings(const LevelLayout& l, const FairnessRules& r);
std::vector<std::string> CheckRingsClear(const LevelLayout& l, const FairnessRules& r);
std::vector<std::string> CheckBounded(const LevelLayout& l, const FairnessRules& r);
std::vector<std::string> CheckCheckpoints(const LevelLayout& l, const FairnessRules& r);

// All of the above.
std::vector<std::string> CheckAll(const LevelLayout& l, const FairnessRules& r);

}  // namespace hw::levels
