/*
 * Builds surfaces from cross-sections. Loft joins sections of equal length with triangles and can
 * cap the ends; Revolve turns a profile into rings and hands them to Loft, while SuperEllipse and
 * Airfoil each make one section that can be passed to it. Loft settles the outward normals first
 * and winds the triangles to match them, so sections may run either way round.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace hw {
namespace {

// Unit length for any non-zero vector, however short (Vec3::Normalized gives zero
// below 1e-5, and the tip of a closing section is that small).
Vec3 Unit(Vec3 v, Vec3 fallback) {
  // Summed in double, because the square of a float such as 1e-25 would underflow to zero.
  double m = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y + static_cast<double>(v.z) * v.z);
  // Negated so that a NaN length takes the fallback too.
  if (!(m > 1e-30)) return fallback;
  return {static_cast<float>(v.x / m), static_cast<float>(v.y / m), static_cast<float>(v.z / m)};
}

Vec3 Centroid(const Section& s) {
  Vec3 c{};
  for (const Vec3& p : s) c = c + p;
  return c * (1.0f / static_cast<float>(s.size()));
}

}  // namespace

Mesh Loft(std::span<const Section> sections, const LoftOptions& o) {
  Mesh m;
  m.name = "Loft";
  size_t rows = sections.size();
  if (rows < 2) return m;
  size_t n = sections[0].size();
  if (n < 3) return m;
  // P reads each section with the same n, so a shorter one would be read past its end.
  for (const Section& s : sections)
    if (s.size() != n) return Mesh{};
  const bool closed = o.closedSections;
  const size_t cols = closed ? n + 1 : n;  // a closed section repeats its first point for the UVs
  auto P = [&](long r, long c) -> const Vec3& {
    r = std::clamp<long>(r, 0, static_cast<long>(rows) - 1);
    long nn = static_cast<long>(n);
    // The second % handles negative columns: with n = 8, column -1 becomes (-1 + 8) % 8 = 7. Rows
    // and open sections clamp instead, so differences at an edge become one-sided.
    c = closed ? ((c % nn) + nn) % nn : std::clamp<long>(c, 0, nn - 1);
    return sections[static_cast<size_t>(r)][static_cast<size_t>(c)];
  };
  // Which way is out: away from each section's centre, decided once for the whole
  // surface so that thin or pinched parts cannot flip it locally.
  float orientation = 0.0f;
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < n; ++c) {
      Vec3 du = P(static_cast<long>(r), static_cast<long>(c) + 1) - P(static_cast<long>(r), static_cast<long>(c) - 1);
      Vec3 dv = P(static_cast<long>(r) + 1, static_cast<long>(c)) - P(static_cast<long>(r) - 1, static_cast<long>(c));
      Vec3 cen = Centroid(sections[r]);
      // The products are not normalised, so large, wide parts outweigh pinched ones in the vote.
      orientation += Vec3::Dot(Vec3::Cross(du, dv), sections[r][c] - cen);
    }
  float sign = orientation < 0.0f ? -1.0f : 1.0f;

  m.positions.reserve(rows * cols);
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < cols; ++c) {
      long rr = static_cast<long>(r), cc = static_cast<long>(c);
      // Slopes come from the neighbours on both sides. Column n of a closed section wraps to
      // column 0, so both copies of the seam get the same normal and no crease shows.
      Vec3 du = P(rr, cc + 1) - P(rr, cc - 1);
      Vec3 dv = P(rr + 1, cc) - P(rr - 1, cc);
      Vec3 nrm = Vec3::Cross(du, dv) * sign;
      // This is a squared length, so it catches cross products shorter than 1e-12.
      if (nrm.SqrMagnitude() < 1e-24f) {
        // A section shrunk to a point: face along the loft, away from the next section.
        Vec3 along = r == 0 ? P(0, cc) - Centroid(sections[1]) : P(rr, cc) - Centroid(sections[r - 1]);
        nrm = along;
      }
      m.positions.push_back(P(rr, cc));
      m.normals.push_back(Unit(nrm, Vec3::Up()));
      m.uvs.push_back({static_cast<float>(c) / static_cast<float>(cols - 1), static_cast<float>(r) / static_cast<float>(rows - 1)});
    }
  }
  auto at = [&](size_t r, size_t c) { return static_cast<std::uint32_t>(r * cols + c); };
  auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The vertex normals already point outwards, so a triangle facing against their sum has two
    // corners swapped. The caps rely on this as well.
    Vec3 face = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    Vec3 avg = m.normals[a] + m.normals[b] + m.normals[c];
    if (Vec3::Dot(face, avg) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  };
  for (size_t r = 0; r + 1 < rows; ++r)
    for (size_t c = 0; c + 1 < cols; ++c) {
      tri(at(r, c), at(r, c + 1), at(r + 1, c + 1));
      tri(at(r, c), at(r + 1, c + 1), at(r + 1, c));
    }
  // Caps: flat fans, facing away from the neighbouring section.
  for (int end = 0; end < 2; ++end) {
    if (!(end == 0 ? o.capStart : o.capEnd)) continue;
    const Section& s = end == 0 ? sections.front() : sections.back();
    const Section& next = end == 0 ? sections[1] : sections[rows - 2];
    Vec3 cen = Centroid(s);
    Vec3 out = (cen - Centroid(next));
    // With both centres in one place there is no outward direction, so the cap is left out.
    if (out.SqrMagnitude() < 1e-24f) continue;
    out = Unit(out, Vec3::Up());
    // The cap gets its own copy of the rim, because sharing the side's vertices would spoil its
    // flat normal.
    auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.push_back(cen);
    m.normals.push_back(out);
    m.uvs.push_back({0.5f, end == 0 ? 0.0f : 1.0f});
    for (size_t c = 0; c < n; ++c) {
      m.positions.push_back(s[c]);
      m.normals.push_back(out);
      m.uvs.push_back({static_cast<float>(c) / static_cast<float>(n), end == 0 ? 0.0f : 1.0f});
    }
    // A closed rim of 8 points makes 8 triangles, the last joining point 7 to point 0. An open one
    // makes 7.
    size_t last = closed ? n : n - 1;
    for (size_t c = 0; c < last; ++c)
      tri(base, base + 1 + static_cast<std::uint32_t>(c), base + 1 + static_cast<std::uint32_t>((c + 1) % n));
  }
  m.MarkChanged();
  return m;
}

Mesh Revolve(std::span<const Vec2> profile, Vec3 origin, Vec3 axis, int segments) {
  segments = std::max(3, segments);
  Vec3 ax = axis.SqrMagnitude() > 0.0f ? axis.Normalized() : Vec3::Up();
  // The helper must not lie close to the axis, or the cross product below would shrink towards
  // zero.
  Vec3 helper = std::fabs(ax.y) > 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  Vec3 a = Vec3::Cross(helper, ax).Normalized();
  Vec3 b = Vec3::Cross(ax, a);
  std::vector<Section> sections;
  sections.reserve(profile.size());
  for (const Vec2& p : profile) {
    Section s;
    s.reserve(static_cast<size_t>(segments));
    // A point on the axis still gets a full ring so every section has the same count.
    float r = p.y > 0.0f ? p.y : 0.0f;  // NaN and negatives close the surface
    // Stops one step short of the full turn: 4 segments give 0, 90, 180 and 270 degrees.
    for (int i = 0; i < segments; ++i) {
      float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      s.push_back(origin + ax * p.x + (a * std::cos(t) + b * std::sin(t)) * r);
    }
    sections.push_back(std::move(s));
  }
  // A profile with fewer than two points comes back as an empty mesh.
  Mesh m = Loft(sections);
  m.name = "Revolve";
  return m;
}

Section SuperEllipse(Vec3 center, Vec3 a, Vec3 b, float ra, float rb, float exponent, int points, float bottomScale) {
  points = std::max(3, points);
  // The floor keeps 2 / e finite when the exponent is zero.
  float e = std::max(exponent, 0.1f);
  Section s;
  s.reserve(static_cast<size_t>(points));
  for (int i = 0; i < points; ++i) {
    float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(points);
    float c = std::cos(t), sn = std::sin(t);
    // pow gives NaN for a negative base with a fractional power, so the sign is put back
    // afterwards. Exponent 2 gives an ellipse; exponent 4 at 45 degrees reaches 0.84 of each
    // radius, not 0.71, which fills out the corners.
    float x = std::copysign(std::pow(std::fabs(c), 2.0f / e), c) * ra;
    float y = std::copysign(std::pow(std::fabs(sn), 2.0f / e), sn) * rb;
    if (y < 0.0f) y *= bottomScale;
    s.push_back(center + a * x + b * y);
  }
  return s;
}

Section Airfoil(Vec3 leadingEdge, Vec3 chordDir, Vec3 thicknessDir, float chord, float thickness, int points) {
  // Odd counts round up so that top and bottom get equal halves: 7 becomes 8.
  points = std::max(6, points + (points & 1));
  int half = points / 2;
  // Half thickness as a fraction of the chord, by the NACA four-digit formula. The coefficients
  // sum to zero at x = 1, so both sides meet at the trailing edge.
  auto yt = [&](float x) {
    return 5.0f * thickness *
           (0.2969f * std::sqrt(x) - 0.1260f * x - 0.3516f * x * x + 0.2843f * x * x * x - 0.1036f * x * x * x * x);
  };
  Section s;
  s.reserve(static_cast<size_t>(points));
  // Over the top from the trailing edge (x = 1) to the nose (x = 0), then back underneath.
  for (int i = 0; i < half; ++i) {
    // Cosine spacing crowds points at nose and tail. With half = 4, x runs 1, 0.85, 0.5, 0.15; the
    // next loop supplies the nose at 0, so neither end is doubled.
    float x = 0.5f * (1.0f + std::cos(kPi * static_cast<float>(i) / static_cast<float>(half)));
    s.push_back(leadingEdge + chordDir * (x * chord) + thicknessDir * (yt(x) * chord));
  }
  for (int i = 0; i < half; ++i) {
    float x = 0.5f * (1.0f - std::cos(kPi * static_cast<float>(i) / static_cast<float>(half)));
    s.push_back(leadingEdge + chordDir * (x * chord) - thicknessDir * (yt(x) * chord));
  }
  return s;
}

float SmoothCurve(std::span<const float> keys, float t) {
  if (keys.empty()) return 0.0f;
  if (keys.size() == 1) return keys[0];
  float f = Clamp01(t) * static_cast<float>(keys.size() - 1);
  // Keeps t = 1 inside the last span: with 4 keys, f = 3 gives i = 2 and u = 1.
  long i = std::min<long>(static_cast<long>(f), static_cast<long>(keys.size()) - 2);
  float u = f - static_cast<float>(i);
  auto k = [&](long j) { return keys[static_cast<size_t>(std::clamp<long>(j, 0, static_cast<long>(keys.size()) - 1))]; };
  float p0 = k(i - 1), p1 = k(i), p2 = k(i + 1), p3 = k(i + 2);
  // A Catmull-Rom spline: it passes through the keys but can overshoot between them. Keys 0, 1, 1,
  // 0 give 1.125 halfway.
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u * u +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u * u * u);
}

void Paint(Mesh& mesh, Color c) {
  // Vertices added after this need a colour too, or IsValid rejects the mesh.
  mesh.colors.assign(mesh.positions.size(), c);
  mesh.MarkChanged();
}

}  // namespace hw
