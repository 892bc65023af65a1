#pragma once
// The flight of a broken ring's piece as plain functions, so the explosion's
// routine stays a thin wrapper and the directions can be checked by hand.
// Random draws are passed in; nothing here keeps state.
#include "engine/core/math.h"

namespace hw::crack {

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kDown{0, -1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

// v divided by its length when that exceeds 0.00001, else the zero vector.
Vec3 Normalize(Vec3 v);

// From the origin out to the piece, unit length. A piece (almost) at the origin
// takes randomUnit instead. constrainTo2D drops the Z part.
Vec3 RadialDirection(Vec3 piecePosition, Vec3 origin, Vec3 randomUnit, bool constrainTo2D);

// d turned by angleDegrees about axis (unit).
Vec3 Turn(Vec3 d, float angleDegrees, Vec3 axis);

// The fixed diagonal of piece 0..3: up+forward, up+back, back-up, forward-up (normalized).
Vec3 FixedDiagonal(int idx);

// d bent towards the reference's right axis by bias (clamped 0..1). In 2D the
// axis is flattened to X-Y first (world right when nothing is left of it).
Vec3 DirectionalBias(Vec3 d, Vec3 referenceRight, float bias, bool constrainTo2D);

// d bent towards straight down by bias (clamped 0..1), Z removed in 2D; straight
// down when nothing is left.
Vec3 DownwardBias(Vec3 d, float bias, bool constrainTo2D);

// The capped fall: a downward speed above maxFallSpeed is cut to it; the sideways
// part of the velocity is kept.
Vec3 CapFallSpeed(Vec3 velocity, float maxFallSpeed);

// Everything that shapes one piece's direction, in the order it is applied.
struct DirectionInput {
  Vec3 piecePosition{};
  Vec3 origin{};
  int idx = 0;
  int partCount = 0;
  bool fixedMode = false;
  bool constrainTo2D = true;
  float jitterDegrees = 0;        // the drawn angle (0 for none)
  Vec3 jitterAxis = kForward;     // forward in 2D, a random unit axis otherwise
  Vec3 randomUnit = kUp;          // used when the piece sits at the origin
  bool useDirectionalBias = true;
  Vec3 biasRight = kRight;        // right axis of the bias reference
  float directionalBias = 0.6f;
  float downwardBias = 0.85f;
};

// Radial direction, jitter, fixed diagonal, directional bias, downward bias.
Vec3 FlightDirection(const DirectionInput& in);

}  // namespace hw::crack
