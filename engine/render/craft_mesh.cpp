#include "engine/render/craft_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_builder.h"

namespace hw {
namespace {

// The fuselage's half-width, half-height and centre-line height along its length,
// s = 0 at the tail and 1 at the nose (keys evenly spaced in s).
constexpr float kWidthKeys[] = {0.28f, 0.42f, 0.58f, 0.75f, 0.9f, 1.0f, 0.98f, 0.86f, 0.6f};
constexpr float kHeightKeys[] = {0.3f, 0.42f, 0.58f, 0.76f, 0.92f, 1.0f, 0.96f, 0.8f, 0.55f};
constexpr float kLiftKeys[] = {0.09f, 0.06f, 0.03f, 0.01f, 0.0f, 0.0f, -0.01f, -0.03f, -0.05f};

// A lifting surface from its root to its tip: airfoil sections between two
// leading-edge points, the chord running back along -X.
Mesh Surface(Vec3 rootLe, Vec3 tipLe, float rootChord, float tipChord, float rootThick, float tipThick,
             Vec3 thicknessDir, int sections, int points) {
  std::vector<Section> list;
  for (int i = 0; i <= sections; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(sections);
    // A rounded tip: the last sections close up quickly.
    float tipRound = i == sections ? 0.55f : 1.0f;
    Vec3 le = rootLe + (tipLe - rootLe) * t;
    float chord = (rootChord + (tipChord - rootChord) * t) * tipRound;
    if (i == sections) le = le + Vec3{-(rootChord + (tipChord - rootChord) * t) * (1.0f - tipRound) * 0.5f, 0, 0};
    float thick = rootThick + (tipThick - rootThick) * t;
    list.push_back(Airfoil(le, {-1, 0, 0}, thicknessDir, chord, thick * tipRound, points));
  }
  LoftOptions o;
  o.capEnd = true;
  return Loft(list, o);
}

}  // namespace

Mesh BuildCraft(const CraftShape& c) {
  Mesh m;
  const float nose = c.length * 0.5f + 0.1f, tail = -c.length * 0.5f + 0.1f;
  const int stations = std::max(8, c.stations), around = std::max(8, c.around);

  // Fuselage: superellipse sections, denser at the ends where it curves most.
  std::vector<Section> body;
  std::vector<float> stationX, stationTop;
  for (int i = 0; i <= stations; ++i) {
    float u = static_cast<float>(i) / static_cast<float>(stations);
    float s = 0.5f - 0.5f * std::cos(kPi * u);  // 0 tail .. 1 nose
    float x = tail + (nose - tail) * s;
    float w = c.bodyWidth * SmoothCurve(kWidthKeys, s);
    float h = c.bodyHeight * SmoothCurve(kHeightKeys, s);
    float y = c.bodyHeight * SmoothCurve(kLiftKeys, s) * 2.0f;
    // The nose closes to a rounded point.
    if (s > 0.86f) {
      float k = std::sqrt(std::max(0.0f, 1.0f - std::pow((s - 0.86f) / 0.14f, 2.0f)));
      w *= k;
      h *= k;
    }
    w = std::max(w, 0.0005f);
    h = std::max(h, 0.0005f);
    body.push_back(SuperEllipse({x, y, 0}, {0, 0, 1}, {0, 1, 0}, w, h, c.sectionRoundness, around, c.bellyScale));
    stationX.push_back(x);
    stationTop.push_back(y + h);
  }
  LoftOptions bodyOpts;
  bodyOpts.capStart = true;
  Mesh fuselage = Loft(body, bodyOpts);
  Paint(fuselage, c.paint);
  m.Append(fuselage, Mat4::Identity());

  auto topAt = [&](float x) {
    for (size_t i = 1; i < stationX.size(); ++i)
      if (stationX[i] >= x) {
        float t = (x - stationX[i - 1]) / std::max(1e-6f, stationX[i] - stationX[i - 1]);
        return stationTop[i - 1] + (stationTop[i] - stationTop[i - 1]) * t;
      }
    return stationTop.back();
  };

  // Exhaust: a dark ring set into the tail.
  Mesh nozzle = Revolve(std::vector<Vec2>{{0.0f, c.bodyWidth * 0.24f}, {0.05f, c.bodyWidth * 0.2f}, {0.05f, 0.0f}},
                        {tail - 0.02f, c.bodyHeight * kLiftKeys[0] * 2.0f, 0}, {1, 0, 0}, 16);
  Paint(nozzle, c.exhaust);
  m.Append(nozzle, Mat4::Identity());

  // Canopy: a teardrop turned about the body's axis, squashed to a bubble on top.
  {
    std::vector<Vec2> profile;
    const int n = 14;
    for (int i = 0; i <= n; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(n);  // 0 rear .. 1 front
      float r = std::pow(std::max(0.0f, std::sin(kPi * t)), 0.75f) * (0.75f + 0.25f * t);
      profile.push_back({(t - 0.5f) * c.canopyLength, r});
    }
    Mesh bubble = Revolve(profile, {0, 0, 0}, {1, 0, 0}, 20);
    float seat = topAt(c.canopyX) - c.canopyHeight * 0.4f;
    Mat4 place = Mat4::TRS({c.canopyX, seat, 0}, Quat::Identity(), {1.0f, c.canopyHeight, c.bodyWidth * 0.72f});
    Paint(bubble, c.glass);
    m.Append(bubble, place);
  }

  // Wings: swept, tapered, with dihedral; the root sits inside the body.
  float half = c.wingSpan * 0.5f;
  for (int side = -1; side <= 1; side += 2) {
    float zs = static_cast<float>(side);
    Vec3 root{c.wingX, c.wingY, zs * c.bodyWidth * 0.5f};
    Vec3 tip{c.wingX - c.wingSweep, c.wingY + c.wingDihedral, zs * half};
    Mesh wing = Surface(root, tip, c.wingRootChord, c.wingTipChord, 0.13f, 0.09f, {0, 1, 0}, 8, 22);
    Paint(wing, c.paint);
    // The outer quarter is trim.
    for (size_t i = 0; i < wing.positions.size(); ++i)
      if (std::fabs(wing.positions[i].z) > half * 0.78f) wing.colors[i] = c.trim;
    m.Append(wing, Mat4::Identity());

    Vec3 tRoot{tail + 0.42f, c.bodyHeight * 0.25f, zs * c.bodyWidth * 0.25f};
    Vec3 tTip{tail + 0.24f, c.bodyHeight * 0.35f, zs * c.tailSpan * 0.5f};
    Mesh tailplane = Surface(tRoot, tTip, 0.36f, 0.18f, 0.1f, 0.08f, {0, 1, 0}, 4, 16);
    Paint(tailplane, c.paint);
    m.Append(tailplane, Mat4::Identity());
  }

  // Fin: from inside the top of the tail, swept back.
  {
    float rootY = topAt(tail + 0.3f) - 0.05f;
    Vec3 root{tail + 0.55f, rootY, 0};
    Vec3 tip{tail + 0.2f, rootY + c.finHeight, 0};
    Mesh fin = Surface(root, tip, 0.5f, 0.22f, 0.1f, 0.08f, {0, 0, 1}, 5, 18);
    Paint(fin, c.paint);
    for (size_t i = 0; i < fin.positions.size(); ++i)
      if (fin.positions[i].y > rootY + c.finHeight * 0.72f) fin.colors[i] = c.trim;
    m.Append(fin, Mat4::Identity());
  }
  m.name = "Craft";
  return m;
}

}  // namespace hw
