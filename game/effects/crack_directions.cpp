/*
 * Shapes a piece's direction as a chain of vector steps without state, run in order by
 * FlightDirection. The two bias steps blend in a straight line towards a target axis and normalize
 * again, so the strength of one does not depend on the length left by another. A direction that
 * shrinks to nothing on the way ends as straight down.
 */
#include "game/effects/crack_directions.h"

#include <algorithm>
#include <cmath>

namespace hw::crack {

Vec3 Normalize(Vec3 v) {
  float len = v.Magnitude();
  return len > 0.00001f ? v / len : Vec3{};
}

Vec3 RadialDirection(Vec3 piecePosition, Vec3 origin, Vec3 randomUnit, bool constrainTo2D) {
  Vec3 d = piecePosition - origin;
  // The threshold is on the squared length, so it catches pieces closer than 0.01 to the origin.
  if (d.SqrMagnitude() < 0.0001f) d = randomUnit * 0.5f;
  d = Normalize(d);
  if (constrainTo2D) d = Normalize({d.x, d.y, 0});
  return d;
}

Vec3 Turn(Vec3 d, float angleDegrees, Vec3 axis) { return Quat::AngleAxis(angleDegrees, axis) * d; }

Vec3 FixedDiagonal(int idx) {
  switch (idx) {
    case 0: return Normalize(kUp + kForward);
    case 1: return Normalize(kUp - kForward);
    case 2: return Normalize((kForward * -1.0f) - kUp);
    default: return Normalize(kForward - kUp);
  }
}

Vec3 DirectionalBias(Vec3 d, Vec3 referenceRight, float bias, bool constrainTo2D) {
  Vec3 r = referenceRight;
  if (constrainTo2D) {
    r = {r.x, r.y, 0};
    r = r.SqrMagnitude() > 0.0001f ? Normalize(r) : kRight;
  }
  r = Normalize(r);
  float t = std::clamp(bias, 0.0f, 1.0f);
  return Normalize(d + (r - d) * t);
}

Vec3 DownwardBias(Vec3 d, float bias, bool constrainTo2D) {
  float t = std::clamp(bias, 0.0f, 1.0f);
  // With d = (1, 0, 0) and a bias of 0.85 this gives (0.15, -0.85, 0), about 10 degrees off
  // straight down.
  Vec3 f = d + (kDown - d) * t;
  if (constrainTo2D) f.z = 0;
  return f.SqrMagnitude() > 0.0001f ? Normalize(f) : kDown;
}

Vec3 CapFallSpeed(Vec3 velocity, float maxFallSpeed) {
  float s = Vec3::Dot(velocity, kDown);
  if (s <= maxFallSpeed) return velocity;
  // Removes the whole downward part, then adds the capped one: (3, -10, 0) with a limit of 4
  // becomes (3, -4, 0).
  return velocity - kDown * s + kDown * maxFallSpeed;
}

Vec3 FlightDirection(const DirectionInput& in) {
  Vec3 d = RadialDirection(in.piecePosition, in.origin, in.randomUnit, in.constrainTo2D);
  if (in.jitterDegrees != 0.0f) d = Turn(d, in.jitterDegrees, in.constrainTo2D ? kForward : in.jitterAxis);
  // Replaces d outright, so pieces 0 to 3 lose their radial direction and jitter; a fifth piece
  // keeps them.
  if (in.fixedMode && in.partCount >= 4 && in.idx >= 0 && in.idx <= 3) d = FixedDiagonal(in.idx);
  if (in.useDirectionalBias && !in.fixedMode) d = DirectionalBias(d, in.biasRight, in.directionalBias, in.constrainTo2D);
  return DownwardBias(d, in.downwardBias, in.constrainTo2D);
}

}  // namespace hw::crack
