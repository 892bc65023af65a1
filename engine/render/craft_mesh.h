#pragma once
// The player's craft built from curved surfaces: a lofted fuselage, a revolved
// canopy, lofted wings, tailplane and fin. Nose along +X, wings along Z, fin up +Y,
// centred near the origin (about 2.4 long and 2.3 across with the defaults).
//
// Parts are marked by vertex colour so one material paints the craft: paint is
// white (it takes the material's colour), the trim is a lighter grey-white, the
// canopy glass and the exhaust are dark and stay dark under any paint. Skins vary
// the shape through CraftShape and the paint through the material.
#include "engine/render/mesh.h"

namespace hw {

struct CraftShape {
  // Fuselage
  float length = 2.4f;          // nose to tail
  float bodyWidth = 0.22f;      // largest half-width
  float bodyHeight = 0.2f;      // largest half-height above the centre line
  float bellyScale = 0.8f;      // the underside is this much flatter
  float sectionRoundness = 2.4f;  // 2 round .. 4 boxy
  // Wings (each side)
  float wingSpan = 2.3f;        // tip to tip
  float wingRootChord = 0.78f;
  float wingTipChord = 0.32f;
  float wingSweep = 0.32f;      // how far back the tip's leading edge sits
  float wingDihedral = 0.08f;   // tip height above the root
  float wingX = 0.32f;          // leading edge of the root, from the centre
  float wingY = -0.06f;
  // Tail
  float finHeight = 0.55f;
  float tailSpan = 0.95f;
  // Canopy
  float canopyLength = 0.62f;
  float canopyHeight = 0.19f;
  float canopyX = 0.38f;        // its middle, from the centre
  // Colour marks (vertex colours)
  Color paint = Color::White();
  Color trim{0.92f, 0.93f, 0.95f, 1.0f};
  Color glass{0.08f, 0.11f, 0.17f, 1.0f};
  Color exhaust{0.16f, 0.16f, 0.18f, 1.0f};
  // Smoothness: points around a section and sections along the body.
  int around = 28;
  int stations = 26;
};

Mesh BuildCraft(const CraftShape& shape = {});

}  // namespace hw
