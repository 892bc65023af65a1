/*
 * Answers overlap, nearest-point and bounding queries for posed boxes, spheres and capsules.
 * ShapeContact picks a pair test from the two types; a capsule is reduced to a sphere centred on
 * one chosen point of its segment, so its pairs finish in SphereSphere or BoxSphere. Two boxes get
 * a separating-axis search instead. Box tests run largely in the box's own frame and turn results
 * back to world space, which relies on unit, mutually perpendicular axes. No state is kept between
 * calls.
 */
#include "engine/physics/shape.h"

#include <algorithm>
#include <cmath>

namespace hw {
namespace {

// Against a squared length this means a distance of about 1e-6.
constexpr float kEps = 1e-12f;

Vec3 ToBoxLocal(const Shape& b, Vec3 p) {
  Vec3 d = p - b.center;
  return {Vec3::Dot(d, b.axis[0]), Vec3::Dot(d, b.axis[1]), Vec3::Dot(d, b.axis[2])};
}
Vec3 FromBoxLocal(const Shape& b, Vec3 l) { return b.center + b.axis[0] * l.x + b.axis[1] * l.y + b.axis[2] * l.z; }
// Leaves the centre out, since a direction has no position.
Vec3 BoxDirToWorld(const Shape& b, Vec3 l) { return b.axis[0] * l.x + b.axis[1] * l.y + b.axis[2] * l.z; }

// Signed distance of a box-local point to an axis-aligned box of half extents h.
float BoxSdf(Vec3 h, Vec3 p) {
  float qx = std::fabs(p.x) - h.x, qy = std::fabs(p.y) - h.y, qz = std::fabs(p.z) - h.z;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f), oz = std::max(qz, 0.0f);
  float outside = std::sqrt(ox * ox + oy * oy + oz * oz);
  // Inside, the largest q is the distance to the nearest face, negated: half extents 1, 2, 3 and
  // the point (0.5, 0, 0) give q = -0.5, -2, -3 and the result -0.5. Outside, this term is zero.
  float inside = std::min(std::max(qx, std::max(qy, qz)), 0.0f);
  return outside + inside;
}

bool SphereSphere(Vec3 ca, float ra, Vec3 cb, float rb, ShapeContactInfo* out) {
  Vec3 d = cb - ca;
  float dist2 = d.SqrMagnitude();
  float rsum = ra + rb;
  // Exact touching passes and gives depth 0.
  if (dist2 > rsum * rsum) return false;
  if (out) {
    float dist = std::sqrt(dist2);
    // Coinciding centres have no direction, so up is used instead of dividing by almost zero.
    out->normal = dist > 1e-6f ? d / dist : Vec3{0, 1, 0};
    out->depth = rsum - dist;
    // Halfway through the overlap: radii 1 and 1 at distance 1.5 give depth 0.5 and a point 0.75
    // from ca.
    out->point = ca + out->normal * (ra - out->depth * 0.5f);
  }
  return true;
}

// Sphere against box; the normal points from the box to the sphere.
bool BoxSphere(const Shape& box, Vec3 c, float r, ShapeContactInfo* out) {
  Vec3 p = ToBoxLocal(box, c);
  Vec3 h = box.half;
  // The box point nearest to the centre. It equals p when the centre is inside, which makes d2
  // zero and leads to the nearest-face search below.
  Vec3 q{Clamp(p.x, -h.x, h.x), Clamp(p.y, -h.y, h.y), Clamp(p.z, -h.z, h.z)};
  Vec3 diff = p - q;
  float d2 = diff.SqrMagnitude();
  if (d2 > kEps) {
    if (d2 > r * r) return false;
    if (out) {
      float dist = std::sqrt(d2);
      out->normal = BoxDirToWorld(box, diff / dist);
      out->depth = r - dist;
      out->point = FromBoxLocal(box, q);
    }
    return true;
  }
  // Centre inside the box: leave through the nearest face.
  if (out) {
    int best = 0;
    float bestGap = h.x - std::fabs(p.x);
    for (int i = 1; i < 3; ++i) {
      float gap = h[i] - std::fabs(p[i]);
      if (gap < bestGap) {
        bestGap = gap;
        best = i;
      }
    }
    Vec3 n{};
    n[best] = p[best] >= 0 ? 1.0f : -1.0f;
    Vec3 onFace = p;
    onFace[best] = n[best] * h[best];
    out->normal = BoxDirToWorld(box, n);
    // The centre must reach the face and then clear the radius too: radius 1 with a gap of 0.5
    // gives 1.5.
    out->depth = r + bestGap;
    out->point = FromBoxLocal(box, onFace);
  }
  return true;
}

// The point of a segment (box-local a..b) deepest in, or nearest to, the box. The
// signed distance of a convex set is convex, so a golden-section search finds it.
Vec3 DeepestSegmentPoint(Vec3 h, Vec3 a, Vec3 b) {
  Vec3 d = b - a;
  if (d.SqrMagnitude() < kEps) return a;
  const float g = 0.6180339887f;
  float lo = 0.0f, hi = 1.0f;
  float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  float f1 = BoxSdf(h, a + d * x1), f2 = BoxSdf(h, a + d * x2);
  // Each step keeps 0.618 of the interval and one of the two samples, since g * g = 1 - g puts the
  // old sample where the next is needed. After 48 steps about 1e-10 of the segment is left.
  for (int i = 0; i < 48; ++i) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = BoxSdf(h, a + d * x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = BoxSdf(h, a + d * x2);
    }
  }
  float t = (lo + hi) * 0.5f;
  float ft = BoxSdf(h, a + d * t);
  // The ends are candidates too (the search never evaluates them exactly).
  float fa = BoxSdf(h, a), fb = BoxSdf(h, b);
  if (fa <= ft && fa <= fb) return a;
  if (fb <= ft) return b;
  return a + d * t;
}

bool BoxCapsule(const Shape& box, const Shape& cap, ShapeContactInfo* out) {
  Vec3 a = ToBoxLocal(box, cap.p0), b = ToBoxLocal(box, cap.p1);
  Vec3 l = DeepestSegmentPoint(box.half, a, b);
  return BoxSphere(box, FromBoxLocal(box, l), cap.radius, out);
}

// Boxes are apart exactly when their projections miss each other on one of 15 axes: three face
// axes of each box and nine edge cross products. The axis of least overlap gives the normal. Depth
// is written during the search, so out is meaningful only when the result is true.
bool BoxBox(const Shape& A, const Shape& B, ShapeContactInfo* out) {
  Vec3 t = B.center - A.center;
  float bestOverlap = 1e30f;
  Vec3 bestAxis{0, 1, 0};
  auto test = [&](Vec3 L, bool edge) {
    float len2 = L.SqrMagnitude();
    if (len2 < 1e-8f) return true;  // parallel edges: covered by the face axes
    L = L / std::sqrt(len2);
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += A.half[i] * std::fabs(Vec3::Dot(A.axis[i], L));
      rb += B.half[i] * std::fabs(Vec3::Dot(B.axis[i], L));
    }
    float dist = Vec3::Dot(t, L);
    float overlap = ra + rb - std::fabs(dist);
    if (overlap < 0) return false;
    // Face axes win ties so resting boxes push out along a face.
    float ranked = edge ? overlap * 1.0001f + 1e-6f : overlap;
    if (ranked < bestOverlap) {
      bestOverlap = ranked;
      // An axis has no preferred sign, so it is turned to point from A to B.
      bestAxis = dist >= 0 ? L : -L;
      if (out) out->depth = overlap;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!test(A.axis[i], false)) return false;
  for (int i = 0; i < 3; ++i)
    if (!test(B.axis[i], false)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!test(Vec3::Cross(A.axis[i], B.axis[j]), true)) return false;
  if (out) {
    out->normal = bestAxis;
    Vec3 pa = ShapeClosestPoint(A, B.center), pb = ShapeClosestPoint(B, A.center);
    out->point = (pa + pb) * 0.5f;
  }
  return true;
}

void Flip(ShapeContactInfo* out) {
  if (out) out->normal = -out->normal;
}

}  // namespace

Vec3 ClosestPointOnSegment(Vec3 a, Vec3 b, Vec3 p) {
  Vec3 d = b - a;
  float len2 = d.SqrMagnitude();
  if (len2 < kEps) return a;
  float t = Clamp01(Vec3::Dot(p - a, d) / len2);
  return a + d * t;
}

void ClosestPointsOfSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Vec3::Dot(d1, d1), e = Vec3::Dot(d2, d2), f = Vec3::Dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) {
    c1 = p1;
    c2 = p2;
    return;
  }
  if (a <= kEps) {
    t = Clamp01(f / e);
  } else {
    float c = Vec3::Dot(d1, r);
    if (e <= kEps) {
      s = Clamp01(-c / a);
    } else {
      float b = Vec3::Dot(d1, d2);
      float denom = a * e - b * b;
      // Parallel segments bring denom to zero; s = 0 then serves as a start and t follows from it.
      s = denom > kEps ? Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      // A t outside its segment is pinned to the end and s is solved again for that end. Parallel
      // (0,0,0)-(2,0,0) and (3,1,0)-(5,1,0) start with s = 0, t = -1.5, then become t = 0, s = 1,
      // giving (2,0,0) and (3,1,0).
      if (t < 0) {
        t = 0;
        s = Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Clamp01((b - c) / a);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

Bounds ShapeBounds(const Shape& s) {
  switch (s.type) {
    case ShapeType::Box: {
      // Each world extent sums the reach of all three axes: half extents of 1 turned 45 degrees
      // about z give 0.707 + 0.707 = 1.414 in x.
      Vec3 e{};
      for (int i = 0; i < 3; ++i)
        e += Vec3{std::fabs(s.axis[i].x), std::fabs(s.axis[i].y), std::fabs(s.axis[i].z)} * s.half[i];
      Bounds b;
      b.center = s.center;
      b.extents = e;
      return b;
    }
    case ShapeType::Sphere: {
      Bounds b;
      b.center = s.center;
      b.extents = {s.radius, s.radius, s.radius};
      return b;
    }
    case ShapeType::Capsule: {
      Vec3 r{s.radius, s.radius, s.radius};
      Vec3 mn{std::min(s.p0.x, s.p1.x), std::min(s.p0.y, s.p1.y), std::min(s.p0.z, s.p1.z)};
      Vec3 mx{std::max(s.p0.x, s.p1.x), std::max(s.p0.y, s.p1.y), std::max(s.p0.z, s.p1.z)};
      return Bounds::FromMinMax(mn - r, mx + r);
    }
  }
  return {};
}

Vec3 ShapeClosestPoint(const Shape& s, Vec3 p) {
  switch (s.type) {
    case ShapeType::Box: {
      Vec3 l = ToBoxLocal(s, p);
      Vec3 q{Clamp(l.x, -s.half.x, s.half.x), Clamp(l.y, -s.half.y, s.half.y), Clamp(l.z, -s.half.z, s.half.z)};
      if ((l - q).SqrMagnitude() <= kEps) return p;
      return FromBoxLocal(s, q);
    }
    case ShapeType::Sphere:
    case ShapeType::Capsule: {
      Vec3 c = s.type == ShapeType::Sphere ? s.center : ClosestPointOnSegment(s.p0, s.p1, p);
      Vec3 d = p - c;
      float d2 = d.SqrMagnitude();
      if (d2 <= s.radius * s.radius) return p;
      // d2 exceeds the squared radius here, so the root cannot be zero.
      return c + d * (s.radius / std::sqrt(d2));
    }
  }
  return p;
}

float ShapeInnerRadius(const Shape& s) {
  if (s.type == ShapeType::Box) return std::min(s.half.x, std::min(s.half.y, s.half.z));
  return s.radius;
}

bool ShapeContact(const Shape& a, const Shape& b, ShapeContactInfo* out) {
  using T = ShapeType;
  switch (a.type) {
    case T::Sphere:
      switch (b.type) {
        case T::Sphere: return SphereSphere(a.center, a.radius, b.center, b.radius, out);
        case T::Box: {
          bool hit = BoxSphere(b, a.center, a.radius, out);
          // BoxSphere's normal runs from the box, which is the second shape here, so it is
          // reversed to run from a to b.
          Flip(out);
          return hit;
        }
        case T::Capsule: {
          Vec3 q = ClosestPointOnSegment(b.p0, b.p1, a.center);
          return SphereSphere(a.center, a.radius, q, b.radius, out);
        }
      }
      break;
    case T::Box:
      switch (b.type) {
        case T::Sphere: return BoxSphere(a, b.center, b.radius, out);
        case T::Box: return BoxBox(a, b, out);
        case T::Capsule: return BoxCapsule(a, b, out);
      }
      break;
    case T::Capsule:
      switch (b.type) {
        case T::Sphere: {
          Vec3 q = ClosestPointOnSegment(a.p0, a.p1, b.center);
          return SphereSphere(q, a.radius, b.center, b.radius, out);
        }
        case T::Box: {
          bool hit = BoxCapsule(b, a, out);
          Flip(out);
          return hit;
        }
        case T::Capsule: {
          Vec3 c1, c2;
          ClosestPointsOfSegments(a.p0, a.p1, b.p0, b.p1, c1, c2);
          return SphereSphere(c1, a.radius, c2, b.radius, out);
        }
      }
      break;
  }
  return false;
}

}  // namespace hw
