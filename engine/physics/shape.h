#pragma once
// Collider shapes posed in world space, and the exact tests between them.
// Every collider turns itself into a Shape once per physics step; queries and the
// contact pass work only on these.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/bounds.h"

namespace hw {

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule };

struct Shape {
  ShapeType type = ShapeType::Sphere;
  Vec3 center{};                                       // box and sphere centre, capsule mid point
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};   // box axes (unit length, world)
  Vec3 half{};                                         // box half extents along axis[]
  float radius = 0.0f;                                 // sphere and capsule
  Vec3 p0{}, p1{};                                     // capsule segment ends

  void Translate(Vec3 d) {
    center += d;
    p0 += d;
    p1 += d;
  }
};

struct ShapeContactInfo {
  Vec3 normal{0, 1, 0};  // from the first shape towards the second
  float depth = 0.0f;    // how far the second must move along normal to separate
  Vec3 point{};          // a point of the touching region
};

Bounds ShapeBounds(const Shape& s);
// The point of the shape nearest to p; p itself when it is inside.
Vec3 ShapeClosestPoint(const Shape& s, Vec3 p);
// True when the shapes overlap or touch. out (optional) gets the contact.
bool ShapeContact(const Shape& a, const Shape& b, ShapeContactInfo* out);
// Smallest distance from the shape's surface inwards to its centre region; used to
// size the sub-steps of a swept body.
float ShapeInnerRadius(const Shape& s);

// Closest points of two segments (p1-q1 and p2-q2).
void ClosestPointsOfSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2);
Vec3 ClosestPointOnSegment(Vec3 a, Vec3 b, Vec3 p);

}  // namespace hw
