#pragma once
// Meshes built in code. All are centred on the origin unless said otherwise.
// Axes follow the camera convention: +X right, +Y up, +Z away from a default camera.
#include "engine/render/mesh.h"

namespace hw {

Mesh MakeBox(Vec3 size = Vec3::One());
// UV sphere: `slices` around Y, `stacks` from pole to pole.
Mesh MakeSphere(float radius = 0.5f, int slices = 24, int stacks = 16);
// Cylinder along Y with capped ends; different radii make a cone or frustum.
Mesh MakeCylinder(float radius = 0.5f, float height = 2.0f, int slices = 24, float topRadius = -1.0f);
// Ring whose hole looks along X, so an unrotated ring faces a craft flying along +X.
// Outer radius is major + minor; the tube is `minor` thick on each side of the centre line.
Mesh MakeTorus(float majorRadius = 1.0f, float minorRadius = 0.15f, int ringSegments = 48, int tubeSegments = 12);
// Ring segments first .. first + count - 1 of MakeTorus(major, minor, ringSegments,
// tubeSegments), closed by flat caps at both cut ends. The vertices are the torus's
// own, moved by -TorusSegmentCentre(...): a segment placed at its centre covers
// exactly that stretch of the whole ring. Cutting a ring into pieces (the breakable
// rings) uses one segment mesh per piece.
Mesh MakeTorusSegment(float majorRadius, float minorRadius, int first, int count, int ringSegments = 48,
                      int tubeSegments = 12);
// Where a segment's mesh origin sits on the whole ring: the middle of its arc on the
// centre line of the tube.
Vec3 TorusSegmentCentre(float majorRadius, int first, int count, int ringSegments = 48);
// Capsule along Y; `height` is the full length including both caps (at least 2 * radius).
Mesh MakeCapsule(float radius = 0.5f, float height = 2.0f, int slices = 24, int capStacks = 8);
// Flat plane in XZ facing +Y, split into `subdivisions` squares per side.
Mesh MakePlane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
// Quad in XY facing -Z (towards a default camera).
Mesh MakeQuad(float width = 1.0f, float height = 1.0f);
// A small stylised plane: nose along +X, wings along Z, fin up +Y; about 2.1 long and 2.2 wide.
Mesh MakeCraft();

}  // namespace hw
