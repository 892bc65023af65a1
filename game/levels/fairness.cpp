/*
 * Tests a level's geometry without playing it. Two checks scan vertical columns from start to
 * finish and look at the merged solids in each; the ring check runs the flight model from one ring
 * to the next; the length and checkpoint checks turn distances into seconds at cruise speed. The
 * checks share no state and can run alone or in any order, while CheckAll runs them in a fixed
 * order and puts the level's name before each fault.
 */
#include "game/levels/fairness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hw::levels {
namespace {

// Takes doubles only, so formats must use floating-point conversions; ring numbers therefore print
// with %.0f. Unused values are ignored, and text beyond 255 characters is cut.
std::string Fmt(const char* format, double a, double b = 0, double c = 0, double d = 0) {
  char buf[256];
  std::snprintf(buf, sizeof buf, format, a, b, c, d);
  return buf;
}

struct Interval {
  float y0, y1;
};

// Solids closer than this count as touching: no craft fits between them.
constexpr float kTouching = 0.05f;

// The solids crossing the column at x, merged where they touch, lowest first.
void SolidsAt(const LevelLayout& l, float x, std::vector<Interval>& out) {
  out.clear();
  for (const Box2& b : l.obstacles)
    if (b.x0 <= x && x <= b.x1) out.push_back({b.y0, b.y1});
  // The merge below compares each solid only with the last merged one, which works only when they
  // are sorted by lower edge.
  std::sort(out.begin(), out.end(), [](const Interval& a, const Interval& b) { return a.y0 < b.y0; });
  size_t w = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    // Solids 0..1 and 1.03..2 merge into 0..2, because 1.03 is within 1 + 0.05.
    if (w > 0 && out[i].y0 <= out[w - 1].y1 + kTouching) {
      // The maximum matters when a solid lies inside the one before: its lower top must not shrink
      // the merged one.
      out[w - 1].y1 = std::max(out[w - 1].y1, out[i].y1);
      continue;
    }
    out[w++] = out[i];
  }
  out.resize(w);
}

}  // namespace

float MinimumOpening(const FairnessRules& r) {
  return 2.0f * flight::TiltedHalfExtents(r.craftSizeX, r.craftSizeY, r.tuning.tiltAngle).y + r.gapMargin;
}

float LengthSeconds(const LevelLayout& l, const FairnessRules& r) {
  return (l.finishX - l.startX) / flight::CruiseSpeed(r.tuning);
}

// Flies the model twice from level cruise, once holding and once releasing throughout, and takes
// the height at dx as the two ends of the band.
ReachBand ReachAfter(float dx, const FairnessRules& r) {
  ReachBand band;
  for (bool held : {true, false}) {
    flight::CraftState s;
    s.velocity = {flight::CruiseSpeed(r.tuning), 0, 0};
    float y = 0;
    // The cap ends the loop if the craft never gets to dx; that end of the band then stays 0.
    for (int i = 0; i < 100000; ++i) {
      flight::CraftState n = flight::Step(s, held, r.tuning);
      if (n.position.x >= dx) {
        // Interpolates within the step that crosses dx: from x 9.9 to 10.1 with dx 10, t is 0.5
        // and y lies halfway. The small minimum prevents a division by zero.
        float t = (dx - s.position.x) / std::max(n.position.x - s.position.x, 1e-6f);
        y = s.position.y + (n.position.y - s.position.y) * t;
        break;
      }
      s = n;
    }
    (held ? band.up : band.down) = y;
  }
  return band;
}

bool RingReachable(float fromX, float fromY, const RingSpot& ring, const FairnessRules& r) {
  float dx = ring.x - fromX;
  if (dx <= 0) return false;
  ReachBand band = ReachAfter(dx, r);
  // With the default craft height of 0.4, a hole half-height of 1.0 leaves 0.8 of slack above and
  // below; a hole smaller than the craft gives none.
  float slack = std::max(ring.holeHalfHeight - 0.5f * r.craftSizeY, 0.0f);
  float dy = ring.y - fromY;
  return dy <= band.up + slack && dy >= band.down - slack;
}

std::vector<std::string> CheckLength(const LevelLayout& l, const FairnessRules& r) {
  std::vector<std::string> faults;
  float s = LengthSeconds(l, r);
  if (s < r.minSeconds || s > r.maxSeconds)
    faults.push_back(Fmt("length %.1f s is outside %.0f..%.0f s", s, r.minSeconds, r.maxSeconds));
  return faults;
}

std::vector<std::string> CheckRingsReachable(const LevelLayout& l, const FairnessRules& r) {
  std::vector<std::string> faults;
  float px = l.startX, py = l.startY;
  for (size_t i = 0; i < l.rings.size(); ++i) {
    const RingSpot& ring = l.rings[i];
    float dx = ring.x - px;
    // Tested here first so that a ring out of order gets its own message, since RingReachable
    // would just return false.
    if (dx <= 0) {
      faults.push_back(Fmt("ring %.0f at x %.2f is not ahead of the one before (x %.2f)", double(i + 1), ring.x, px));
    } else {
      if (!RingReachable(px, py, ring, r)) {
        ReachBand band = ReachAfter(dx, r);
        float dy = ring.y - py;
        // Built in two parts because Fmt takes at most four values.
        faults.push_back(Fmt("ring %.0f: a change of %.2f over %.2f units cannot be flown (reach %.2f..%.2f)",
                             double(i + 1), dy, dx, band.down) +
                         Fmt("/%.2f", band.up));
      }
    }
    // Moves on even after a fault, so each ring is judged from the centre of the one before, with
    // the craft level again.
    px = ring.x;
    py = ring.y;
  }
  return faults;
}

std::vector<std::string> CheckOpenings(const LevelLayout& l, const FairnessRules& r) {
  std::vector<std::string> faults;
  const float minOpening = MinimumOpening(r);
  std::vector<Interval> solids;
  bool inFault = false;
  // columnStep must be positive, or the scan would not end.
  for (float x = l.startX; x <= l.finishX; x += r.columnStep) {
    SolidsAt(l, x, solids);
    bool bad = false;
    // Stays infinite when the column has no gap between solids, which keeps the opening message
    // below from being written for a closed column.
    float narrowest = INFINITY;
    for (size_t i = 1; i < solids.size(); ++i) {
      float gap = solids[i].y0 - solids[i - 1].y1;
      narrowest = std::min(narrowest, gap);
      if (gap < minOpening) bad = true;
    }
    // One merged solid from floor to ceiling means no opening is left at all.
    if (solids.size() == 1 && solids[0].y0 <= l.floorY && solids[0].y1 >= l.ceilingY) {
      faults.push_back(Fmt("the course is closed at x %.2f", x));
      bad = true;
    }
    // Reports on entering a run of bad columns, so the gap given is the one at its first column,
    // not the narrowest of the run.
    if (bad && !inFault && std::isfinite(narrowest))
      faults.push_back(Fmt("an opening of %.2f at x %.2f is narrower than %.2f", narrowest, x, minOpening));
    inFault = bad;
  }
  return faults;
}

std::vector<std::string> CheckRingsClear(const LevelLayout& l, const FairnessRules& r) {
  std::vector<std::string> faults;
  for (size_t i = 0; i < l.rings.size(); ++i) {
    const RingSpot& ring = l.rings[i];
    // The area that must be free is as long as the craft and as high as the hole, centred on the
    // ring.
    Box2 hole{ring.x - 0.5f * r.craftSizeX, ring.x + 0.5f * r.craftSizeX, ring.y - ring.holeHalfHeight,
              ring.y + ring.holeHalfHeight};
    for (const Box2& b : l.obstacles)
      if (hole.Overlaps(b)) {
        faults.push_back(Fmt("ring %.0f at (%.2f, %.2f) is blocked by a solid", double(i + 1), ring.x, ring.y));
        // One blocking solid is enough; a ring is reported once.
        break;
      }
  }
  return faults;
}

std::vector<std::string> CheckBounded(const LevelLayout& l, const FairnessRules& r) {
  std::vector<std::string> faults;
  std::vector<Interval> solids;
  bool inFault = false;
  for (float x = l.startX; x <= l.finishX; x += r.columnStep) {
    SolidsAt(l, x, solids);
    // The lowest solid must span the floor line and the highest the ceiling line. Both may be the
    // same solid, so a closed column counts as bounded here and is left to CheckOpenings.
    bool bounded = !solids.empty() && solids.front().y0 <= l.floorY && solids.front().y1 >= l.floorY &&
                   solids.back().y0 <= l.ceilingY && solids.back().y1 >= l.ceilingY;
    if (!bounded && !inFault) faults.push_back(Fmt("no floor or no ceiling at x %.2f", x));
    inFault = !bounded;
  }
  return faults;
}

std::vector<std::string> CheckCheckpoints(const LevelLayout& l, const FairnessRules& r) {
  std::vector<std::string> faults;
  std::vector<float> marks = l.checkpoints;
  std::sort(marks.begin(), marks.end());
  // Start and finish act as marks, so the stretches before the first checkpoint and after the last
  // are measured too. A level without checkpoints is one stretch.
  marks.insert(marks.begin(), l.startX);
  marks.push_back(l.finishX);
  const float speed = flight::CruiseSpeed(r.tuning);
  for (size_t i = 1; i < marks.size(); ++i) {
    float s = (marks[i] - marks[i - 1]) / speed;
    // With the defaults the limit is 15 + 5 seconds: a stretch of 20 s passes, one of 21 s is a
    // fault.
    if (s > r.checkpointEverySeconds + r.checkpointSlack)
      faults.push_back(Fmt("%.1f s between x %.2f and x %.2f without a checkpoint", s, marks[i - 1], marks[i]));
  }
  return faults;
}

std::vector<std::string> CheckAll(const LevelLayout& l, const FairnessRules& r) {
  std::vector<std::string> all;
  for (auto check : {CheckLength, CheckRingsReachable, CheckOpenings, CheckRingsClear, CheckBounded, CheckCheckpoints})
    for (std::string& f : check(l, r)) all.push_back(l.name + ": " + f);
  return all;
}

}  // namespace hw::levels
