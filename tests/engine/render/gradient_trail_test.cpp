/*
 * Checks gradient and curve lookup, the point list a trail keeps, and the ribbon mesh built from
 * it. The trail tests pass explicit clock times to Update, so ageing doesn't depend on real time.
 * Each Update may drop a point, move the head and retire old points; BuildMesh and WidthAt then
 * read that state. The order and times of the Update calls are therefore part of what is expected.
 */
#include <gtest/gtest.h>

#include "engine/render/gradient.h"
#include "engine/render/trail.h"

namespace hw {
namespace {

void ExpectColor(Color a, Color b, float tol = 1e-5f) {
  EXPECT_NEAR(a.r, b.r, tol);
  EXPECT_NEAR(a.g, b.g, tol);
  EXPECT_NEAR(a.b, b.b, tol);
  EXPECT_NEAR(a.a, b.a, tol);
}

TEST(GradientEvaluate, BlendsColourAndAlphaKeysSeparately) {
  Gradient g;
  // Keys given out of order on purpose.
  g.SetKeys({{{0, 0, 1, 1}, 1.0f}, {{1, 0, 0, 1}, 0.0f}, {{0, 1, 0, 1}, 0.5f}}, {{1.0f, 0.0f}, {0.0f, 0.8f}});
  struct Case { float t; Color expected; };
  const Case cases[] = {
      {0.0f, {1, 0, 0, 1}},
      {0.25f, {0.5f, 0.5f, 0, 1 - 0.25f / 0.8f}},
      {0.5f, {0, 1, 0, 1 - 0.5f / 0.8f}},
      {0.9f, {0, 0.2f, 0.8f, 0}},
      {-3.0f, {1, 0, 0, 1}},  // clamped
      {7.0f, {0, 0, 1, 0}},
  };
  // Colour and alpha are looked up on their own key lists. At 0.25 the colour is halfway from red
  // (0) to green (0.5), while alpha is 0.25 / 0.8 of the way down, giving 0.6875. At 0.9 alpha is
  // past its last key and holds 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectColor(g.Evaluate(c.t), c.expected);
  }
}

TEST(GradientEvaluate, EdgeCases) {
  Gradient empty;
  // Without keys the result is white, so an unset gradient leaves a multiplied colour unchanged.
  ExpectColor(empty.Evaluate(0.3f), Color::White());
  Gradient one;
  one.SetKeys({{{0.2f, 0.3f, 0.4f, 1}, 0.6f}}, {{0.5f, 0.2f}});
  ExpectColor(one.Evaluate(0.0f), {0.2f, 0.3f, 0.4f, 0.5f});
  ExpectColor(one.Evaluate(1.0f), {0.2f, 0.3f, 0.4f, 0.5f});
  Gradient fixed = Gradient::FromTo({1, 0, 0, 1}, {0, 0, 1, 0});
  fixed.mode = GradientMode::Fixed;
  // Fixed mode doesn't blend: between two keys it gives the later one, alpha included.
  ExpectColor(fixed.Evaluate(0.5f), {0, 0, 1, 0});
  ExpectColor(Gradient::FromTo({1, 0, 0, 1}, {0, 0, 1, 0}).Evaluate(0.5f), {0.5f, 0, 0.5f, 0.5f});
  // NaN fails ordinary comparisons, so it needs a defined result: the first key.
  ExpectColor(Gradient::FromTo(Color::Red(), Color::Black()).Evaluate(std::nanf("")), Color::Red());
}

TEST(LinearCurveEvaluate, InterpolatesAndHoldsAtTheEnds) {
  LinearCurve c({{0.5f, 2.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}});
  // Keys are sorted first: 0.25 is halfway from 0 to 2, and 0.75 is halfway from 2 to 1.
  EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 1.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 1.0f);
  // A curve without keys gives 1, not 0.
  EXPECT_FLOAT_EQ(LinearCurve().Evaluate(0.3f), 1.0f);
}

TEST(TrailPoints, DroppedByDistanceAndAgedOut) {
  Trail t;
  t.time = 1.0f;
  t.minVertexDistance = 0.5f;
  t.Update({0, 0, 0}, 0.0f);
  t.Update({0.2f, 0, 0}, 0.1f);  // too close for a new point; it is the head
  // One dropped point plus the moving head.
  EXPECT_EQ(t.PositionCount(), 2);
  t.Update({0.6f, 0, 0}, 0.2f);
  t.Update({1.2f, 0, 0}, 0.3f);
  // Points lie at 0, 0.6 and 1.2. The head coincides with the newest point and isn't counted
  // twice.
  EXPECT_EQ(t.PositionCount(), 3);
  EXPECT_EQ(t.GetPosition(0), Vec3(0, 0, 0));
  EXPECT_EQ(t.GetPosition(2), Vec3(1.2f, 0, 0));
  // At 1.1 the first point (time 0) is older than `time`; the others are not.
  t.Update({1.3f, 0, 0}, 1.1f);
  EXPECT_EQ(t.GetPosition(0), Vec3(0.6f, 0, 0));
  // Not emitting: no new points and no head, the rest ages out to nothing.
  t.emitting = false;
  t.Update({5, 0, 0}, 1.15f);
  // The remaining points are 0.95 and 0.85 old, still under the limit of 1.
  ASSERT_EQ(t.PositionCount(), 2);
  EXPECT_EQ(t.GetPosition(1), Vec3(1.2f, 0, 0));
  t.Update({6, 0, 0}, 3.0f);
  EXPECT_EQ(t.PositionCount(), 0);
}

TEST(TrailPoints, ClearStartsFreshAtTheHead) {
  Trail t;
  t.minVertexDistance = 0.1f;
  for (int i = 0; i < 5; ++i) t.Update({static_cast<float>(i), 0, 0}, i * 0.1f);
  t.Clear();
  EXPECT_EQ(t.PositionCount(), 0);
  t.Update({10, 0, 0}, 0.6f);
  // The first Update drops a point at the head itself, so there is one position, not two.
  EXPECT_EQ(t.PositionCount(), 1);
  EXPECT_EQ(t.GetPosition(0), Vec3(10, 0, 0));
}

TEST(TrailMesh, StripFacesTheCameraWithWidthAndColourAlongIt) {
  Trail t;
  t.minVertexDistance = 0.1f;
  t.startWidth = 1.0f;
  t.endWidth = 0.0f;
  t.colorGradient = Gradient::FromTo({1, 0, 0, 1}, {0, 0, 1, 0});
  for (int i = 0; i < 5; ++i) t.Update({static_cast<float>(i), 0, 0}, i * 0.1f);
  Mesh m;
  Vec3 cam{2, 0, -10};
  t.BuildMesh(m, cam);
  ASSERT_TRUE(m.IsValid());
  // Five positions give a vertex pair each, and four segments of two triangles join them.
  EXPECT_EQ(m.VertexCount(), 10u);
  EXPECT_EQ(m.TriangleCount(), 8u);
  // Head (last pair) is full width and the gradient's start colour; the tail is a point.
  EXPECT_NEAR(Vec3::Distance(m.positions[8], m.positions[9]), 1.0f, 1e-4f);
  EXPECT_NEAR(Vec3::Distance(m.positions[0], m.positions[1]), 0.0f, 1e-4f);
  EXPECT_EQ(m.colors[9], Color(1, 0, 0, 1));
  EXPECT_NEAR(m.colors[0].a, 0.0f, 1e-5f);
  // The strip spreads across the view (along Y here), not towards the camera.
  EXPECT_NEAR(m.positions[8].z, 0.0f, 1e-4f);
  for (size_t i = 0; i < m.TriangleCount(); ++i) {
    Vec3 a = m.positions[m.indices[i * 3]], b = m.positions[m.indices[i * 3 + 1]], c = m.positions[m.indices[i * 3 + 2]];
    Vec3 face = Vec3::Cross(b - a, c - a);
    // The zero-width tail collapses a triangle, which then has no facing to test.
    if (face.SqrMagnitude() < 1e-10f) continue;
    EXPECT_GT(Vec3::Dot(face, cam - a), 0.0f) << "triangle " << i;
  }
  Trail single;
  single.Update({0, 0, 0}, 0.0f);
  single.BuildMesh(m, cam);
  // The mesh is reused, so this also shows that stale geometry is removed when one point can't
  // form a strip.
  EXPECT_EQ(m.VertexCount(), 0u);
}

TEST(TrailMesh, WidthCurveOverridesStartAndEnd) {
  Trail t;
  t.widthCurve = LinearCurve({{0, 0.5f}, {1, 0.5f}});
  t.widthMultiplier = 4.0f;
  // The curve's 0.5 times the multiplier 4 gives 2; startWidth and endWidth play no part.
  EXPECT_FLOAT_EQ(t.WidthAt(0.0f), 2.0f);
  EXPECT_FLOAT_EQ(t.WidthAt(1.0f), 2.0f);
}

}  // namespace
}  // namespace hw
