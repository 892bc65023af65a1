#pragma once
// A sprite drawn in the element's rectangle, tinted by color, optionally
// filled part-way (progress bars, radial timers). Registered for scene files
// as "Image" (hw::Image already names an RGBA picture).
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace hw {

// Sliced: nine-slice by the sprite's border (a sprite without one draws as Simple).
enum class ImageType { Simple = 0, Filled = 1, Sliced = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
enum class FillOrigin { Origin0 = 0, Origin1 = 1, Origin2 = 2, Origin3 = 3 };

class UIImage : public Graphic {
 public:
  SpriteRef sprite;  // empty: plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;  // Simple and Filled only
  bool fillCenter = true;       // Sliced: false leaves the middle empty (frames)

  void PopulateMesh(UiMesh& mesh) override;
  UiTextureRef MainTexture() const override;

  // The part of the rectangle the sprite is drawn in (preserveAspect shrinks it).
  UiRect DrawRect() const;
};

// Any texture, with the part of it to show (uvRect: 0..1, y up from the bottom).
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  UiRect uvRect{0, 0, 1, 1};

  void PopulateMesh(UiMesh& mesh) override;
  UiTextureRef MainTexture() const override;
};

}  // namespace hw
