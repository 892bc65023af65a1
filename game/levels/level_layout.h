#pragma once
// A level as plain data in the craft's XY plane: what the fairness checks, the
// level generator and the autopilot reason about. It is read from a built level
// (LevelLayoutOf in level_survey.h) or written by the generator.
#include <string>
#include <vector>

namespace hw::levels {

// An axis-aligned box in the XY plane.
struct Box2 {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  bool Overlaps(const Box2& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Every place a box takes while it moves by (dx, dy) along a straight line, with a
// tenth of the move more at either end for easings that overshoot.
inline Box2 SweptBox(const Box2& b, float dx, float dy) {
  float lo = -0.1f, hi = 1.1f;
  auto span = [&](float v0, float v1, float d, float& outLo, float& outHi) {
    float a = d * lo, c = d * hi;
    outLo = v0 + (a < c ? a : c);
    outHi = v1 + (a < c ? c : a);
  };
  Box2 r;
  span(b.x0, b.x1, dx, r.x0, r.x1);
  span(b.y0, b.y1, dy, r.y0, r.y1);
  return r;
}

struct RingSpot {
  float x = 0, y = 0;
  float holeHalfHeight = 0.9f;  // half the height of the scoring volume
};

struct CoinSpot {
  float x = 0, y = 0;
  int value = 1;
};

struct LevelLayout {
  std::string name;
  float startX = 0, startY = 0;    // where the craft waits
  float floorY = 0, ceilingY = 0;  // top of the floor, underside of the ceiling
  float finishX = 0;
  std::vector<RingSpot> rings;     // by x
  std::vector<Box2> obstacles;     // every solid on the obstacle layer, floor and ceiling included;
                                   // a moving one as every place it passes through (SweptBox)
  std::vector<CoinSpot> coins;
  std::vector<float> checkpoints;  // x of each checkpoint gate
};

}  // namespace hw::levels
