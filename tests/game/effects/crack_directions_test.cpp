// The flight of a broken ring's pieces against worked values.
#include <gtest/gtest.h>

#include "game/effects/crack_directions.h"

namespace hw::crack {
namespace {

void ExpectVec(Vec3 got, Vec3 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

struct DirCase {
  const char* what;
  DirectionInput in;
  Vec3 want;
};

DirectionInput Fixed(int idx, bool constrain) {
  DirectionInput in;
  in.idx = idx;
  in.partCount = 4;
  in.fixedMode = true;
  in.constrainTo2D = constrain;
  return in;
}

DirectionInput Radial(Vec3 piece, Vec3 origin, bool constrain = true) {
  DirectionInput in;
  in.piecePosition = piece;
  in.origin = origin;
  in.partCount = 8;
  in.constrainTo2D = constrain;
  return in;
}

TEST(CrackDirections, WorkedValues) {
  DirCase cases[] = {
      // Four pieces in 2D: the diagonals lose their Z part and the downward bias takes the rest.
      {"fixed 0, 2D", Fixed(0, true), {0, -1, 0}},
      {"fixed 1, 2D", Fixed(1, true), {0, -1, 0}},
      {"fixed 2, 2D", Fixed(2, true), {0, -1, 0}},
      {"fixed 3, 2D", Fixed(3, true), {0, -1, 0}},
      // Without the 2D constraint the diagonals keep a little of their forward/back part.
      {"fixed 0, 3D", Fixed(0, false), {0, -0.990f, 0.141f}},
      {"fixed 1, 3D", Fixed(1, false), {0, -0.990f, -0.141f}},
      {"fixed 2, 3D", Fixed(2, false), {0, -0.9939f, -0.1102f}},
      {"fixed 3, 3D", Fixed(3, false), {0, -0.9939f, 0.1102f}},
      // A piece straight above the origin: bent 0.6 towards +X, then 0.85 towards down.
      {"radial up with both biases", Radial({0, 1, 0}, {0, 0, 0}), {0.1607f, -0.9870f, 0}},
      {"radial from an offset origin", Radial({5, 3, 0}, {5, 2, 0}), {0.1607f, -0.9870f, 0}},
  };
  for (const DirCase& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectVec(FlightDirection(c.in), c.want);
  }
}

TEST(CrackDirections, FixedModeSkipsTheDirectionalBiasAndOnlyTheFirstFourTakeDiagonals) {
  DirectionInput fifth = Fixed(4, false);
  fifth.partCount = 5;
  fifth.piecePosition = {0, -1, 0};
  fifth.downwardBias = 0;
  ExpectVec(FlightDirection(fifth), {0, -1, 0});  // its own radial direction, no bias towards +X
  DirectionInput first = Fixed(0, false);
  first.partCount = 3;  // fewer than four entries: no diagonals
  first.piecePosition = {0, 0, 1};
  first.downwardBias = 0;
  ExpectVec(FlightDirection(first), {0, 0, 1});
}

TEST(CrackDirections, APieceAtTheOriginTakesTheRandomDirection) {
  DirectionInput in = Radial({1, 1, 0}, {1, 1, 0.005f});
  in.randomUnit = {0, 1, 0};
  in.useDirectionalBias = false;
  in.downwardBias = 0;
  ExpectVec(FlightDirection(in), {0, 1, 0});
  ExpectVec(RadialDirection({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, true), {0, 0, 0});  // nothing left in the plane
}

TEST(CrackDirections, JitterTurnsAboutForwardIn2D) {
  DirectionInput in = Radial({1, 0, 0}, {0, 0, 0});
  in.jitterDegrees = 90;
  in.jitterAxis = {1, 0, 0};  // ignored in 2D
  in.useDirectionalBias = false;
  in.downwardBias = 0;
  ExpectVec(FlightDirection(in), {0, 1, 0});
}

TEST(CrackDirections, DirectionalBiasFlattensItsReferenceIn2D) {
  // A reference whose right axis points along Z has nothing left in X-Y: world right is used.
  ExpectVec(DirectionalBias({0, 1, 0}, {0, 0, 1}, 1.0f, true), {1, 0, 0});
  ExpectVec(DirectionalBias({0, 1, 0}, {0, 0, 1}, 1.0f, false), {0, 0, 1});
  ExpectVec(DirectionalBias({0, 1, 0}, {1, 0, 0}, 7.0f, true), {1, 0, 0});   // bias clamped to 1
  ExpectVec(DirectionalBias({0, 1, 0}, {1, 0, 0}, -3.0f, true), {0, 1, 0});  // and to 0
}

TEST(CrackDirections, DownwardBiasFallsBackToStraightDown) {
  ExpectVec(DownwardBias({0, 1, 0}, 0.5f, true), {0, -1, 0});  // up and down cancel: nothing left
  ExpectVec(DownwardBias({1, 0, 0}, 0.0f, true), {1, 0, 0});
  ExpectVec(DownwardBias({0, 0, 1}, 0.0f, true), {0, -1, 0});  // only Z: removed in 2D
}

TEST(CrackDirections, CappedFallKeepsTheSidewaysPart) {
  ExpectVec(CapFallSpeed({1.5f, -5.0f, 0.5f}, 2.0f), {1.5f, -2.0f, 0.5f});
  ExpectVec(CapFallSpeed({1.0f, -1.0f, 0}, 2.0f), {1.0f, -1.0f, 0});
  ExpectVec(CapFallSpeed({0, 4.0f, 0}, 2.0f), {0, 4.0f, 0});  // rising pieces are left alone
}

}  // namespace
}  // namespace hw::crack
