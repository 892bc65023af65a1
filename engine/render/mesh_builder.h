#pragma once
// Curved surfaces built in code: lofts through cross-sections, surfaces of
// revolution, and the cross-section curves they are made of. The craft and its
// skins are built from these; any smooth shape made in code can be.
//
// Winding and normals follow mesh.h: triangles face the way their normals point,
// and normals point out of the surface. Normals come from the surface itself
// (central differences across the grid, wrapping around closed sections), so a
// closed section shades without a seam even though its first vertex is repeated
// for the texture coordinates.
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace hw {

// A closed curve as points in order (the first is not repeated at the end).
using Section = std::vector<Vec3>;

struct LoftOptions {
  bool capStart = false;  // close the first section with a fan to its centre
  bool capEnd = false;
  // A surface that is not closed around (open sections, e.g. a sheet).
  bool closedSections = true;
};

// The surface through `sections` in order, all with the same number of points
// (at least 3; at least 2 sections). u runs around a section, v along the loft.
// Returns an empty mesh when the sections do not agree.
Mesh Loft(std::span<const Section> sections, const LoftOptions& options = {});

// The surface swept by a profile turning about an axis. Each profile point is
// (distance along the axis, distance from it); a point at distance 0 closes the
// surface there. `segments` points around.
Mesh Revolve(std::span<const Vec2> profile, Vec3 origin, Vec3 axis, int segments);

// Superellipse around `center` in the plane spanned by `a` and `b` (unit vectors):
// |x/ra|^e + |y/rb|^e = 1, starting along +a and turning towards +b. e = 2 is an
// ellipse; larger values are boxier. `bottomScale` squashes the half towards -b
// (a flatter belly).
Section SuperEllipse(Vec3 center, Vec3 a, Vec3 b, float ra, float rb, float exponent, int points,
                     float bottomScale = 1.0f);

// A symmetric four-digit NACA wing section: leading edge at `leadingEdge`, the chord
// running along `chordDir`, thickness along `thicknessDir`, `thickness` a fraction
// of the chord (0.12 = 12 %). Points run from the trailing edge over the top to the
// leading edge and back underneath, closer together at the nose.
Section Airfoil(Vec3 leadingEdge, Vec3 chordDir, Vec3 thicknessDir, float chord, float thickness, int points);

// Catmull-Rom through `keys` (at least 2) at parameter t in 0..1, keys evenly spaced.
float SmoothCurve(std::span<const float> keys, float t);

// Every vertex colour set to `c` (the part's paint or glass mark).
void Paint(Mesh& mesh, Color c);

}  // namespace hw
