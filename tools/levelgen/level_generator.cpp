#include "tools/levelgen/level_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/random.h"
#include "game/levels/fairness.h"
#include "game/player/flight_model.h"

namespace hw::levelgen {
namespace {

using Json = nlohmann::ordered_json;

// The same numbers on every machine and standard library.
struct Rng {
  std::uint64_t state;
  std::uint64_t Next() { return SplitMix64(state); }
  float Unit() { return static_cast<float>(Next() >> 40) / 16777216.0f; }  // 0..1
  float Uniform(float a, float b) { return a + (b - a) * Unit(); }
  bool Chance(float p) { return Unit() < p; }
};

// Two decimals, no trailing zeros, no "-0": a whole number is written as an
// integer, anything else as the double nearest its two-decimal text, which the
// JSON writer's shortest form gives back as that text.
Json Num(float v) {
  float r = std::round(v * 100.0f) / 100.0f;
  if (r == 0.0f) r = 0.0f;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(r));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  if (s.find('.') == std::string::npos) return std::strtoll(s.c_str(), nullptr, 10);
  return std::strtod(s.c_str(), nullptr);
}

// One value on one line: arrays of numbers as [a, b], objects as { "k": v },
// arrays of objects as [ {...} ].
void WriteInline(std::string& s, const Json& v) {
  if (v.is_object()) {
    s += "{ ";
    bool first = true;
    for (const auto& [key, value] : v.items()) {
      if (!first) s += ", ";
      first = false;
      s += Json(key).dump() + ": ";
      WriteInline(s, value);
    }
    s += " }";
  } else if (v.is_array()) {
    const bool objects = !v.empty() && v.front().is_object();
    s += objects ? "[ " : "[";
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) s += ", ";
      WriteInline(s, v[i]);
    }
    s += objects ? " ]" : "]";
  } else {
    s += v.dump();
  }
}

// The level file's layout: the root object open, its children one per line; a
// child with children of its own opens them one per line below it.
std::string WriteLevelFile(const Json& doc) {
  const Json& root = doc["object"];
  std::string s = "{\n  \"object\": {\n";
  for (const auto& [key, value] : root.items()) {
    if (key == "children") continue;
    s += "    " + Json(key).dump() + ": ";
    WriteInline(s, value);
    s += ",\n";
  }
  s += "    \"children\": [\n";
  const Json& children = root["children"];
  for (size_t i = 0; i < children.size(); ++i) {
    const Json& child = children[i];
    s += "      ";
    if (child.contains("children")) {
      s += "{ ";
      for (const auto& [key, value] : child.items()) {
        if (key == "children") continue;
        s += Json(key).dump() + ": ";
        WriteInline(s, value);
        s += ", ";
      }
      s += "\"children\": [";
      const Json& entries = child["children"];
      for (size_t k = 0; k < entries.size(); ++k) {
        s += k ? ",\n        " : "\n        ";
        WriteInline(s, entries[k]);
      }
      s += " ] }";
    } else {
      WriteInline(s, child);
    }
    s += i + 1 < children.size() ? ",\n" : "\n";
  }
  s += "    ]\n  }\n}\n";
  return s;
}

// The ClosingGate template: jaws 1 x 6 whose inner faces start 3.5 from its centre
// and end 1.5 from it.
constexpr float kJawWidth = 1.0f, kJawHeight = 6.0f, kJawStart = 3.5f, kJawEnd = 1.5f;

// Height of the Checkpoint and FinishLine templates.
constexpr float kTemplateGateHeight = 30.0f;

float Round2(float v) { return std::round(v * 100.0f) / 100.0f; }

// At least two digits: 7 gives "07", 100 gives "100".
std::string Name(const char* stem, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%02d", stem, n);
  return buf;
}

// The reference flight, one sample per physics step, so entry i belongs to time i * kPhysicsStep.
// It must not be empty, and x must not decrease, because lookups use binary search.
struct Path {
  std::vector<float> x, y;
  // Interpolates between neighbouring samples; outside the flight the first or last height holds.
  float YAt(float px) const {
    auto it = std::lower_bound(x.begin(), x.end(), px);
    if (it == x.begin()) return y.front();
    if (it == x.end()) return y.back();
    size_t i = static_cast<size_t>(it - x.begin());
    float t = (px - x[i - 1]) / std::max(x[i] - x[i - 1], 1e-6f);
    return y[i - 1] + (y[i] - y[i - 1]) * t;
  }
  float XAtTime(float seconds) const {
    size_t i = std::min(static_cast<size_t>(std::max(seconds, 0.0f) / flight::kPhysicsStep), x.size() - 1);
    return x[i];
  }
  // Lowest and highest point of the path over [x0, x1].
  void Range(float x0, float x1, float& lo, float& hi) const {
    // The interpolated ends are taken first, since a narrow stretch may contain no sample at all.
    lo = hi = YAt(x0);
    float yb = YAt(x1);
    lo = std::min(lo, yb);
    hi = std::max(hi, yb);
    auto a = std::lower_bound(x.begin(), x.end(), x0);
    auto b = std::upper_bound(x.begin(), x.end(), x1);
    for (auto it = a; it != b; ++it) {
      float v = y[static_cast<size_t>(it - x.begin())];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
};

// In the order of the weights PickKind reads.
enum class ObstacleKind { Tower, Hang, Gate, Float, LowCeiling, ClosingGate };

ObstacleKind PickKind(Rng& rng, const LevelParams& p) {
  const float w[] = {p.towers, p.hangs, p.gates, p.floats, p.lowCeilings, p.closingGates};
  float total = 0;
  for (float v : w) total += v;
  float r = rng.Uniform(0, total);
  for (int i = 0; i < static_cast<int>(std::size(w)); ++i) {
    if (r < w[i]) return static_cast<ObstacleKind>(i);
    r -= w[i];
  }
  return ObstacleKind::Tower;
}

}  // namespace

float LessonRingSeconds(const LevelParams& p, int ring) {
  // The top of the climb comes a little after the release; the second ring a second later.
  const float top = p.lessonHoldTo + 0.3f;
  return ring == 0 ? top : top + 0.9f;
}

std::string TemplateName(int levelIndex) { return Name("Level", levelIndex + 1); }
std::string TemplateFileName(int levelIndex) { return TemplateName(levelIndex) + ".json"; }

GeneratedLevel Generate(int levelIndex, const LevelParams& p, const CourseFrame& f) {
  GeneratedLevel out;
  levels::LevelLayout& L = out.layout;
  L.name = Name("Level", levelIndex + 1);
  L.startX = f.startX;
  L.startY = f.startY;
  L.floorY = f.floorY;
  L.ceilingY = f.ceilingY;

  Rng rng{0x5EED0000ull + p.seed * 7919ull + static_cast<std::uint64_t>(levelIndex)};
  const bool lesson = p.lessonHoldTo > p.lessonHoldFrom;
  flight::Tuning tuning;
  tuning.moveSpeed = f.moveSpeed;
  const float cruise = flight::CruiseSpeed(tuning);
  L.finishX = Round2(f.startX + p.seconds * cruise);
  levels::FairnessRules rules;
  rules.tuning = tuning;
  const float minOpening = MinimumOpening(rules);

  // 1. The reference flight: a waypoint height, followed by holding below it and
  //    releasing above it (with a little hysteresis, as a player would fly).
  Path path;
  {
    flight::CraftState s;
    s.position = {f.startX, f.startY, 0};
    float target = f.startY, nextWaypoint = 2.5f;
    bool held = false;
    // The lesson's one hold is flown as it is until just past its second ring.
    const float lessonEnd = lesson ? LessonRingSeconds(p, 1) + 0.1f : 0.0f;
    for (int i = 0; s.position.x < L.finishX + 8.0f && i < 200000; ++i) {
      float t = static_cast<float>(i) * flight::kPhysicsStep;
      if (t >= nextWaypoint) {
        float lo = std::max(p.bandLow, target - p.maxRise), hi = std::min(p.bandHigh, target + p.maxRise);
        target = rng.Uniform(lo, hi);
        nextWaypoint += p.waypointEvery * rng.Uniform(0.7f, 1.3f);
      }
      float predicted = s.position.y + s.velocity.y * 0.3f;
      if (t < lessonEnd) held = t >= p.lessonHoldFrom && t < p.lessonHoldTo;
      else if (predicted < target - 0.15f) held = true;
      else if (predicted > target + 0.15f) held = false;
      path.x.push_back(s.position.x);
      path.y.push_back(s.position.y);
      s = flight::Step(s, held, tuning);
    }
  }

  // 2. Rings along it, obstacles between some of them, coins in the other gaps.
  int ringN = 0, blockN = 0, coinN = 0, gateN = 0;
  // A ring the fairness check would find out of reach from the one before (a
  // long steep dive that starts before that ring) is left out.
  auto addRing = [&](float x) {
    float y = Round2(path.YAt(x));
    x = Round2(x);
    levels::RingSpot spot{x, y, 0.9f};
    float px = L.rings.empty() ? f.startX : L.rings.back().x, py = L.rings.empty() ? f.startY : L.rings.back().y;
    if (!levels::RingReachable(px, py, spot, rules)) return;
    out.placed.push_back({Placed::Kind::Ring, Name("Ring", ++ringN), x, y});
    L.rings.push_back(spot);
  };
  auto addBlock = [&](float x0, float x1, float y0, float y1) {
    // Edges on a 0.02 grid, so the centre and the size written with two decimals
    // give back exactly these edges (a tower stands on the floor, not above it).
    auto grid = [](float v) { return std::round(v * 50.0f) / 50.0f; };
    x0 = grid(x0), x1 = grid(x1), y0 = grid(y0), y1 = grid(y1);
    out.placed.push_back({Placed::Kind::Obstacle, Name("Block", ++blockN), 0.5f * (x0 + x1), 0.5f * (y0 + y1),
                          x1 - x0, y1 - y0});
    L.obstacles.push_back({x0, x1, y0, y1});
  };
  auto addCoin = [&](float x, float y, int value) {
    if (!f.withCoins) return;
    x = Round2(x), y = Round2(y);
    out.placed.push_back({Placed::Kind::Coin, Name("Coin", ++coinN), x, y, 1, 1, value});
    L.coins.push_back({x, y, value});
  };

  const float lastRingX = L.finishX - 4.0f;
  const float ringObstacleGap = 1.0f;  // x distance from a ring to the nearest obstacle face
  // The craft's nose is half its length ahead of its centre.
  const float firstObstacleX = path.XAtTime(p.firstObstacleSeconds) + 0.5f * rules.craftSizeX;
  float x = path.XAtTime(lesson ? LessonRingSeconds(p, 0) : 2.4f);
  float sinceObstacle = p.obstacleEvery * 0.6f;  // the first obstacle comes early
  addRing(x);
  if (lesson) {
    x = path.XAtTime(LessonRingSeconds(p, 1));
    addRing(x);
  }
  while (true) {
    float gapSeconds = p.ringEvery * rng.Uniform(0.85f, 1.15f);
    float gap = gapSeconds * cruise;
    sinceObstacle += gapSeconds;
    bool obstacle = sinceObstacle >= p.obstacleEvery * rng.Uniform(0.8f, 1.2f);
    ObstacleKind kind = obstacle ? PickKind(rng, p) : ObstacleKind::Tower;
    float w = 0;
    if (obstacle) {
      w = kind == ObstacleKind::LowCeiling ? rng.Uniform(3.5f, 6.0f) : rng.Uniform(0.8f, 1.6f);
      gap = std::max(gap, w + 2.0f * ringObstacleGap);
      // Too early for the first obstacle: this gap stays open.
      if (x + 0.5f * (gap - w) < firstObstacleX) obstacle = false, gap = gapSeconds * cruise;
    }
    if (x + gap > lastRingX) break;
    if (obstacle) {
      sinceObstacle = 0;
      float cx = x + 0.5f * gap, x0 = cx - 0.5f * w, x1 = cx + 0.5f * w;
      float lo, hi;
      path.Range(x0 - 0.7f, x1 + 0.7f, lo, hi);
      float c = std::max(p.clearance * rng.Uniform(0.95f, 1.1f), 0.5f * minOpening + 0.05f);
      float towerTop = lo - c, hangBottom = hi + c;
      bool towerFits = towerTop - f.floorY >= 0.6f, hangFits = f.ceilingY - hangBottom >= 0.6f;
      if (kind == ObstacleKind::ClosingGate) {
        // The path must stay well inside the final gap across the jaws.
        float glo, ghi, gy = path.YAt(cx);
        path.Range(cx - 0.5f * kJawWidth - 0.7f, cx + 0.5f * kJawWidth + 0.7f, glo, ghi);
        float px = L.rings.empty() ? f.startX : L.rings.back().x, py = L.rings.empty() ? f.startY : L.rings.back().y;
        if (ghi - gy < kJawEnd - 0.6f && gy - glo < kJawEnd - 0.6f &&
            levels::RingReachable(px, py, {Round2(cx), Round2(gy), 0.9f}, rules)) {
          gy = Round2(gy);
          cx = Round2(cx);
          out.placed.push_back({Placed::Kind::ClosingGate, Name("Gate", ++gateN), cx, gy});
          const float x0j = cx - 0.5f * kJawWidth, x1j = cx + 0.5f * kJawWidth, move = kJawStart - kJawEnd;
          L.obstacles.push_back(
              levels::SweptBox({x0j, x1j, gy + kJawStart, gy + kJawStart + kJawHeight}, 0, -move));
          L.obstacles.push_back(
              levels::SweptBox({x0j, x1j, gy - kJawStart - kJawHeight, gy - kJawStart}, 0, move));
          // The ring in the gap stands for the next ring.
          out.placed.push_back({Placed::Kind::Ring, Name("Ring", ++ringN), cx, gy});
          L.rings.push_back({cx, gy, 0.9f});
          x = cx;
          continue;
        }
        kind = ObstacleKind::Gate;
      }
      switch (kind) {
        case ObstacleKind::ClosingGate:
        case ObstacleKind::Float: {
          float h = rng.Uniform(0.8f, 1.6f);
          float aboveTop = std::min(hangBottom + h, f.ceilingY - minOpening - 0.05f);
          float belowBottom = std::max(towerTop - h, f.floorY + minOpening + 0.05f);
          if (aboveTop - hangBottom >= 0.6f) addBlock(x0, x1, hangBottom, aboveTop);
          else if (towerTop - belowBottom >= 0.6f) addBlock(x0, x1, belowBottom, towerTop);
          else if (towerFits) addBlock(x0, x1, f.floorY, towerTop);
          else if (hangFits) addBlock(x0, x1, hangBottom, f.ceilingY);
          break;
        }
        case ObstacleKind::Gate:
          if (towerFits) addBlock(x0, x1, f.floorY, towerTop);
          if (hangFits) addBlock(x0, x1, hangBottom, f.ceilingY);
          if (towerFits && hangFits) addCoin(cx, path.YAt(cx), c < 1.3f && rng.Chance(0.35f) ? 10 : 5);
          break;
        case ObstacleKind::Tower:
          if (towerFits) addBlock(x0, x1, f.floorY, towerTop);
          else if (hangFits) addBlock(x0, x1, hangBottom, f.ceilingY);
          break;
        case ObstacleKind::Hang:
        case ObstacleKind::LowCeiling:
          if (hangFits) addBlock(x0, x1, hangBottom, f.ceilingY);
          else if (towerFits) addBlock(x0, x1, f.floorY, towerTop);
          break;
      }
    } else if (rng.Chance(p.coinLineShare)) {
      int n = gap > 7.0f ? 4 : 3;
      for (int k = 1; k <= n; ++k) {
        float cx = x + gap * static_cast<float>(k) / static_cast<float>(n + 1);
        addCoin(cx, path.YAt(cx), 1);
      }
    }
    x += gap;
    addRing(x);
  }

  // 3. Checkpoints every 15 seconds, the finish, floor and ceiling.
  for (float t = 15.0f; t < p.seconds - 4.0f; t += 15.0f) {
    float cx = Round2(f.startX + t * cruise);
    out.placed.push_back({Placed::Kind::Checkpoint, Name("Checkpoint", static_cast<int>(L.checkpoints.size()) + 1), cx,
                          0.5f * (f.floorY + f.ceilingY)});
    L.checkpoints.push_back(cx);
  }
  float x0 = f.startX - f.runIn, x1 = L.finishX + f.runOut;
  L.obstacles.push_back({x0, x1, f.floorY - 1.0f, f.floorY});
  L.obstacles.push_back({x0, x1, f.ceilingY, f.ceilingY + 1.0f});
  out.pathY = path.y;
  return out;
}

std::string TemplateJson(const GeneratedLevel& level, const CourseFrame& f) {
  const levels::LevelLayout& L = level.layout;
  const float height = f.ceilingY - f.floorY, midY = 0.5f * (f.floorY + f.ceilingY);
  auto pos = [](float x, float y) { return Json::array({Num(x), Num(y), 0}); };
  // Checkpoint and finish gates as tall as the course, no taller: their templates
  // are kTemplateGateHeight tall and get scaled down.
  const Json gateScale = Json::array({1, Num(height / kTemplateGateHeight), 1});
  auto placedAs = [](const char* tpl, const Placed& p, Json position) {
    return Json{{"template", tpl}, {"name", p.name}, {"position", std::move(position)}};
  };
  Json children = Json::array();
  // Floor and ceiling: solid bands along the whole course (drawn by the environment).
  float x0 = f.startX - f.runIn, x1 = L.finishX + f.runOut, len = x1 - x0, cx = 0.5f * (x0 + x1);
  children.push_back({{"name", "Bounds"},
                      {"children", Json::array({Json{{"template", "Floor"},
                                                     {"name", "Floor"},
                                                     {"position", pos(cx, f.floorY - 0.5f)},
                                                     {"scale", Json::array({Num(len), 1, 1})}},
                                                Json{{"template", "Ceiling"},
                                                     {"name", "Ceiling"},
                                                     {"position", pos(cx, f.ceilingY + 0.5f)},
                                                     {"scale", Json::array({Num(len), 1, 1})}}})}});
  auto group = [&](const char* name, Placed::Kind kind, auto entry) {
    Json entries = Json::array();
    for (const Placed& p : level.placed)
      if (p.kind == kind) entries.push_back(entry(p));
    children.push_back({{"name", name}, {"children", std::move(entries)}});
  };
  group("Rings", Placed::Kind::Ring, [&](const Placed& p) { return placedAs("Ring", p, pos(p.x, p.y)); });
  group("Obstacles", Placed::Kind::Obstacle, [&](const Placed& p) {
    Json e = placedAs("Obstacle", p, pos(p.x, p.y));
    e["scale"] = Json::array({Num(p.w), Num(p.h), 1});
    return e;
  });
  group("Moving", Placed::Kind::ClosingGate,
        [&](const Placed& p) { return placedAs("ClosingGate", p, pos(p.x, p.y)); });
  group("Coins", Placed::Kind::Coin, [&](const Placed& p) {
    return placedAs(p.value == 10 ? "Coin10x" : p.value == 5 ? "Coin5x" : "Coin", p, pos(p.x, p.y));
  });
  group("Checkpoints", Placed::Kind::Checkpoint, [&](const Placed& p) {
    Json e = placedAs("Checkpoint", p, pos(p.x, midY));
    e["scale"] = gateScale;
    return e;
  });
  children.push_back({{"template", "FinishLine"},
                      {"name", "FinishLine"},
                      {"position", pos(L.finishX, midY)},
                      {"scale", gateScale},
                      {"components", Json::array({Json{{"type", "FinishLineScript"}}})}});
  Json doc = {{"object",
               {{"name", L.name},
                {"comment", "Written by tools/levelgen from its parameter table; change the table and run it again."},
                {"children", std::move(children)}}}};
  return WriteLevelFile(doc);
}

}  // namespace hw::levelgen
