#pragma once
// The high-contrast outline of a ring, a coin or an obstacle: an object of its own
// under the shape's renderer, drawing an inverted hull of the shape (the surface
// pushed out by `width` world units, its triangles turned inside out, so only the
// rim around the shape shows) in one flat colour. The hull is drawn while the
// high-contrast setting is on and switched off (not drawn at all) while it is off;
// the setting is followed as it changes, in a paused run too.
//
// The hull is built once per shape, size and width (a cache shared by every copy:
// the rings of a level share one) when the outline starts; nothing is built or
// allocated per frame.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace hw {

class ContrastOutline : public Component {
 public:
  float width = 0.05f;  // world units around the shape
  // The shape's own glow (its shared material's emission) is dimmed in the
  // high-contrast look, so no halo blurs the outline; it comes back with the look off.
  bool calmGlow = false;
  // The shape itself is drawn in the high-contrast look only (its renderer is
  // switched on and off with the outline): for a solid that the environment
  // draws otherwise, such as the course's floor and ceiling.
  bool showShape = false;

  void Start() override;
  void Update() override;
  // A kept copy (an endless piece) builds its hull ahead, and is shown again as the
  // setting says when used again.
  void OnPrewarm() override;
  void OnReuse() override;

  // The hull of `shape` drawn at `scale` (the shape's world scale, so a stretched
  // block keeps an even rim): each vertex moves along the mean normal of the
  // vertices at its position, far enough that every face it belongs to moves out
  // by `width`; the winding is reversed.
  static Mesh BuildHull(const Mesh& shape, Vec3 scale, float width);

 private:
  void Show();
  // The hull of the shape below, from the shared cache (built there when missing); false without one.
  bool PrepareHull();
  int version_ = -1;
};

// The obstacles' fill in the high-contrast look: the level's colour at a sixth of
// its brightness, dark against the sky and the rings' bright gold under every
// common colour-vision deficiency.
Color ContrastObstacleColor(Color c);

}  // namespace hw
