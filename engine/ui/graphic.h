#pragma once
// Something a canvas draws: it fills a UiMesh in its rectangle's space and
// names the texture to draw it with. Effects on the same object (Shadow,
// Outline) then alter the vertices. The colour a Selectable's transition sets
// is a separate tint multiplied in, so designers' colours are never lost.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"  // defines the GetComponent template used inline below
#include "engine/core/math.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_rect.h"

namespace hw {

class Texture;
class Canvas;

// What a batch binds: an RGBA texture, or a coverage page of the glyph atlas.
struct UiTextureRef {
  const Texture* texture = nullptr;  // nullptr with atlasPage < 0: plain white
  int atlasPage = -1;
  bool operator==(const UiTextureRef&) const = default;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransformUI* rectTransform() const { return GetComponent<RectTransformUI>(); }
  Canvas* canvas() const;

  // Tint from a colour transition (multiplied with color when drawing).
  Color tint() const { return tint_; }
  void set_tint(Color c) { tint_ = c; }

  // Fills the mesh in local space with vertex colours of color (alpha and tint
  // are applied by the batch). Effects run afterwards, see ModifyMesh.
  virtual void PopulateMesh(UiMesh& mesh) = 0;
  virtual UiTextureRef MainTexture() const { return {}; }
  // The vertices after the object's mesh effects.
  void BuildMesh(UiMesh& mesh);

  // Whether the pointer at this screen point hits the graphic.
  virtual bool Raycast(Vec2 screenPoint) const;

  void OnEnable() override;
  void OnDisable() override;
  // Changes whenever a graphic is enabled or disabled anywhere (objects shown,
  // hidden, created or destroyed): the event system hit-tests again then.
  static unsigned SetVersion();

 private:
  Color tint_ = Color::White();
};

// Alters a graphic's generated vertices (Shadow, Outline, ...).
class BaseMeshEffect : public Component {
 public:
  virtual void ModifyMesh(UiMesh& mesh) = 0;
};

// A copy of the vertices under the graphic, moved by effectDistance and drawn in effectColor.
class Shadow : public BaseMeshEffect {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};
  bool useGraphicAlpha = true;
  void ModifyMesh(UiMesh& mesh) override;

 protected:
  // Rebuilds the mesh as `count` tinted copies at the offsets, then the original.
  void AppendCopies(UiMesh& mesh, const Vec2* offsets, int count);

 private:
  UiMesh scratch_;
};

// Four shadow copies around the graphic.
class Outline : public Shadow {
 public:
  Outline() { effectDistance = {1, -1}; }
  void ModifyMesh(UiMesh& mesh) override;
};

}  // namespace hw
