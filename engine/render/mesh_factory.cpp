/*
 * Generates vertex and index data for simple solids, flat sheets, ring pieces and a small plane
 * put together from them. Most shapes give AddGrid a function from (u, v) to a position and a
 * normal; the box and the flat caps push their vertices directly. Both ways end in AddTriangle,
 * which reads the normals to choose the winding, so vertices must be in the mesh before the
 * triangles that use them. Segment counts that are too small are raised to the least that still
 * gives a shape.
 */
#include "engine/render/mesh_factory.h"

#include <algorithm>

namespace hw {
namespace {

void AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
}

// Adds a triangle wound so that its face normal agrees with its vertex normals;
// generators then never have to get the winding right by hand.
void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // The cross product points to the side from which a, b, c is wound; if that opposes the summed
  // normals, swapping two corners flips it. At a sphere's pole two corners coincide, the product
  // is about zero and the sliver is kept.
  Vec3 face = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  Vec3 avg = m.normals[a] + m.normals[b] + m.normals[c];
  if (Vec3::Dot(face, avg) < 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must go round the outline in order, since the quad is split along the diagonal from
// a to c.
void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
}

// A grid of (cols + 1) x (rows + 1) vertices from f(u, v) with u, v in 0..1.
template <typename F>
void AddGrid(Mesh& m, int cols, int rows, F f) {
  // Indices are offset by the vertices already present, so a grid can be added to a mesh that is
  // not empty.
  auto base = static_cast<std::uint32_t>(m.positions.size());
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      // Both ends are included, so on a closed shape the last column repeats the first one's place
      // with u = 1 instead of 0, and the texture does not run backwards across the seam.
      float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rows;
      Vec3 p, n;
      f(u, v, p, n);
      AddVertex(m, p, n, {u, v});
    }
  // Vertices lie row by row, cols + 1 to a row: with 3 columns, at(1, 1) is base + 5.
  auto at = [&](int c, int r) { return base + static_cast<std::uint32_t>(r * (cols + 1) + c); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) AddQuad(m, at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1));
}

}  // namespace

Mesh MakeBox(Vec3 size) {
  Mesh m;
  m.name = "Box";
  Vec3 h = size * 0.5f;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Any axis not parallel to the normal will do to span the face: Y, or X for the top and
    // bottom. The faces share no vertices, which keeps the edges hard.
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 v = Vec3::Cross(n, u);
    auto base = static_cast<std::uint32_t>(m.positions.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      // This is a corner of a cube reaching from -1 to 1, which Scale then stretches by the half
      // size. For size (2, 4, 6) the corner (1, 1, 1) lands on (1, 2, 3).
      Vec3 p = n + u * c[0] + v * c[1];
      AddVertex(m, Vec3::Scale(p, h), n, {(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
    }
    AddQuad(m, base, base + 1, base + 2, base + 3);
  }
  return m;
}

Mesh MakeSphere(float radius, int slices, int stacks) {
  Mesh m;
  m.name = "Sphere";
  slices = std::max(3, slices);
  // Two stacks are the minimum: with one, both rows would be poles and the sphere would have no
  // surface.
  stacks = std::max(2, stacks);
  AddGrid(m, slices, stacks, [&](float u, float v, Vec3& p, Vec3& n) {
    // Theta runs from the bottom pole at v = 0 to the top pole at v = 1, phi once round Y.
    float theta = v * kPi, phi = u * 2.0f * kPi;
    n = {std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi)};
    p = n * radius;
  });
  return m;
}

Mesh MakeCylinder(float radius, float height, int slices, float topRadius) {
  Mesh m;
  m.name = "Cylinder";
  slices = std::max(3, slices);
  // A negative top radius means the same as the bottom one, while 0 makes a pointed cone.
  float rb = radius, rt = topRadius < 0.0f ? radius : topRadius;
  float hh = height * 0.5f;
  // The side normal leans up as the shape narrows: from radius 1 to 0 over height 1 the slope is
  // 1, a tilt of 45 degrees.
  float slope = height > 0.0f ? (rb - rt) / height : 0.0f;
  AddGrid(m, slices, 1, [&](float u, float v, Vec3& p, Vec3& n) {
    float phi = u * 2.0f * kPi;
    float r = rb + (rt - rb) * v;
    p = {r * std::cos(phi), -hh + v * height, r * std::sin(phi)};
    n = Vec3{std::cos(phi), slope, std::sin(phi)}.Normalized();
  });
  for (int cap = 0; cap < 2; ++cap) {
    float r = cap == 0 ? rb : rt;
    // A pointed end has no disc to close.
    if (r <= 0.0f) continue;
    float y = cap == 0 ? -hh : hh;
    Vec3 n{0, cap == 0 ? -1.0f : 1.0f, 0};
    auto center = static_cast<std::uint32_t>(m.positions.size());
    AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    // The rim is added again rather than shared with the side, because the cap needs its own flat
    // normal. The repeated last point lets the fan close without wrapping its indices.
    for (int i = 0; i <= slices; ++i) {
      float phi = 2.0f * kPi * i / slices;
      AddVertex(m, {r * std::cos(phi), y, r * std::sin(phi)}, n, {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    for (int i = 0; i < slices; ++i)
      AddTriangle(m, center, center + 1 + static_cast<std::uint32_t>(i), center + 2 + static_cast<std::uint32_t>(i));
  }
  return m;
}

Mesh MakeTorus(float majorRadius, float minorRadius, int ringSegments, int tubeSegments) {
  Mesh m;
  m.name = "Torus";
  ringSegments = std::max(3, ringSegments);
  tubeSegments = std::max(3, tubeSegments);
  AddGrid(m, ringSegments, tubeSegments, [&](float u, float v, Vec3& p, Vec3& n) {
    float a = u * 2.0f * kPi, b = v * 2.0f * kPi;
    // The ring runs round the X axis in the YZ plane.
    Vec3 radial{0, std::cos(a), std::sin(a)};
    // At b = 0 the normal points straight away from the ring's axis, and a quarter turn later
    // along +X.
    n = radial * std::cos(b) + Vec3{1, 0, 0} * std::sin(b);
    p = radial * majorRadius + n * minorRadius;
  });
  return m;
}

Vec3 TorusSegmentCentre(float majorRadius, int first, int count, int ringSegments) {
  ringSegments = std::max(3, ringSegments);
  // The middle of the arc as an angle: first 0 and count 12 of 48 give 6 / 48 of a turn, 45
  // degrees.
  float mid = (static_cast<float>(first) + 0.5f * static_cast<float>(count)) / ringSegments * 2.0f * kPi;
  return Vec3{0, std::cos(mid), std::sin(mid)} * majorRadius;
}

Mesh MakeTorusSegment(float majorRadius, float minorRadius, int first, int count, int ringSegments, int tubeSegments) {
  Mesh m;
  m.name = "TorusSegment";
  ringSegments = std::max(3, ringSegments);
  tubeSegments = std::max(3, tubeSegments);
  // Clamped before the centre is taken from it, so a caller placing the piece with
  // TorusSegmentCentre must pass a count within 1..ringSegments to get the same point.
  count = std::clamp(count, 1, ringSegments);
  const Vec3 centre = TorusSegmentCentre(majorRadius, first, count, ringSegments);
  // The same angle of each column as MakeTorus computes it (u = column / ringSegments),
  // so the cut pieces of a ring meet its vertices.
  auto point = [&](int column, int row, Vec3& p, Vec3& n) {
    float a = static_cast<float>(column) / ringSegments * 2.0f * kPi;
    float b = static_cast<float>(row) / tubeSegments * 2.0f * kPi;
    Vec3 radial{0, std::cos(a), std::sin(a)};
    n = radial * std::cos(b) + Vec3{1, 0, 0} * std::sin(b);
    p = radial * majorRadius + n * minorRadius;
  };
  auto base = static_cast<std::uint32_t>(m.positions.size());
  for (int r = 0; r <= tubeSegments; ++r)
    for (int c = 0; c <= count; ++c) {
      Vec3 p, n;
      point(first + c, r, p, n);
      // The u coordinate stays that of the whole ring, so a texture runs on from one piece to the
      // next.
      AddVertex(m, p - centre, n, {static_cast<float>(first + c) / ringSegments, static_cast<float>(r) / tubeSegments});
    }
  auto at = [&](int c, int r) { return base + static_cast<std::uint32_t>(r * (count + 1) + c); };
  for (int r = 0; r < tubeSegments; ++r)
    for (int c = 0; c < count; ++c) AddQuad(m, at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1));
  // Flat caps where the ring was cut; each faces away from the segment along the ring.
  for (int end = 0; end < 2; ++end) {
    int column = first + (end == 0 ? 0 : count);
    float a = static_cast<float>(column) / ringSegments * 2.0f * kPi;
    // The direction in which the angle grows. The end cap faces along it and the start cap against
    // it: at angle 0 the start cap faces -Z.
    Vec3 tangent{0, -std::sin(a), std::cos(a)};
    Vec3 capNormal = end == 0 ? tangent * -1.0f : tangent;
    Vec3 radial{0, std::cos(a), std::sin(a)};
    auto hub = static_cast<std::uint32_t>(m.positions.size());
    AddVertex(m, radial * majorRadius - centre, capNormal, {0.5f, 0.5f});
    for (int r = 0; r <= tubeSegments; ++r) {
      Vec3 p, n;
      point(column, r, p, n);
      float b = static_cast<float>(r) / tubeSegments * 2.0f * kPi;
      AddVertex(m, p - centre, capNormal, {0.5f + 0.5f * std::cos(b), 0.5f + 0.5f * std::sin(b)});
    }
    for (int r = 0; r < tubeSegments; ++r)
      AddTriangle(m, hub, hub + 1 + static_cast<std::uint32_t>(r), hub + 2 + static_cast<std::uint32_t>(r));
  }
  return m;
}

Mesh MakeCapsule(float radius, float height, int slices, int capStacks) {
  Mesh m;
  m.name = "Capsule";
  slices = std::max(3, slices);
  capStacks = std::max(1, capStacks);
  // A height below twice the radius leaves no straight part, and the result is a sphere of the
  // given radius.
  float half = std::max(0.0f, height * 0.5f - radius);  // half length of the straight part
  int rows = capStacks * 2 + 1;
  AddGrid(m, slices, rows, [&](float u, float v, Vec3& p, Vec3& n) {
    float phi = u * 2.0f * kPi;
    // The row number is recovered from v by rounding, since v * rows can come out just under a
    // whole number and truncation would pick the row below.
    int row = static_cast<int>(std::lround(v * rows));
    // Rows 0..capStacks: bottom cap; capStacks+1..rows: top cap; the band between is straight.
    float theta, yOff;
    if (row <= capStacks) {
      theta = kPi * 0.5f * static_cast<float>(row) / capStacks;  // 0 at bottom pole
      yOff = -half;
    } else {
      // The equator appears twice: with 8 cap stacks, rows 8 and 9 both have theta at 90 degrees,
      // one at -half and one at +half, and the quads between them form the straight side.
      theta = kPi * 0.5f + kPi * 0.5f * static_cast<float>(row - capStacks - 1) / capStacks;
      yOff = half;
    }
    n = {std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi)};
    p = n * radius + Vec3{0, yOff, 0};
  });
  return m;
}

Mesh MakePlane(float width, float depth, int subdivisions) {
  Mesh m;
  m.name = "Plane";
  subdivisions = std::max(1, subdivisions);
  AddGrid(m, subdivisions, subdivisions, [&](float u, float v, Vec3& p, Vec3& n) {
    p = {(u - 0.5f) * width, 0, (v - 0.5f) * depth};
    n = {0, 1, 0};
  });
  return m;
}

Mesh MakeQuad(float width, float height) {
  Mesh m;
  m.name = "Quad";
  AddGrid(m, 1, 1, [&](float u, float v, Vec3& p, Vec3& n) {
    p = {(u - 0.5f) * width, (v - 0.5f) * height, 0};
    n = {0, 0, -1};
  });
  return m;
}

Mesh MakeCraft() {
  Mesh m;
  m.name = "Craft";
  Quat alongX = Quat::AngleAxis(-90.0f, {0, 0, 1});  // turns the Y-axis primitives to point along +X
  // Turned the opposite way to the nose, so the narrow end points to the tail and the 0.22 end
  // lies at x = 0.75, where the nose cone (0.55 long, centred on 1.025) begins with the same
  // radius.
  m.Append(MakeCylinder(0.22f, 1.5f, 16, 0.16f), Mat4::TRS({0.0f, 0, 0}, Quat::AngleAxis(90.0f, {0, 0, 1}), Vec3::One()));
  m.Append(MakeCylinder(0.22f, 0.55f, 16, 0.02f), Mat4::TRS({1.025f, 0, 0}, alongX, Vec3::One()));
  m.Append(MakeSphere(0.16f, 12, 8), Mat4::TRS({0.3f, 0.17f, 0}, Quat::Identity(), {1.8f, 1.0f, 1.0f}));
  m.Append(MakeBox({0.55f, 0.05f, 2.2f}), Mat4::TRS({0.1f, -0.02f, 0}, Quat::Identity(), Vec3::One()));
  m.Append(MakeBox({0.32f, 0.04f, 0.9f}), Mat4::TRS({-0.62f, 0.04f, 0}, Quat::Identity(), Vec3::One()));
  m.Append(MakeBox({0.34f, 0.5f, 0.05f}), Mat4::TRS({-0.62f, 0.3f, 0}, Quat::AngleAxis(-12.0f, {0, 0, 1}), Vec3::One()));
  m.name = "Craft";
  return m;
}

}  // namespace hw
