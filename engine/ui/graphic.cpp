/*
 * Builds the final mesh of a graphic and tells others when the set of enabled graphics changes.
 * BuildMesh has the graphic fill the mesh, then passes it through the object's enabled effects.
 * Shadow and Outline both work through AppendCopies, differing only in their offsets.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace hw {

namespace {
// Starts at 1 while the event system's remembered version starts at 0, so the two differ at first.
unsigned g_graphicSetVersion = 1;
}  // namespace

// An override in a subclass must call this too, or the event system misses the change.
void Graphic::OnEnable() { ++g_graphicSetVersion; }
void Graphic::OnDisable() { ++g_graphicSetVersion; }
unsigned Graphic::SetVersion() { return g_graphicSetVersion; }

Canvas* Graphic::canvas() const {
  RectTransformUI* r = rectTransform();
  return r ? r->canvas() : nullptr;
}

void Graphic::BuildMesh(UiMesh& mesh) {
  mesh.Clear();
  PopulateMesh(mesh);
  // Effects run in component order, each on the previous one's output: a quad's 4 vertices become
  // 8 after a Shadow, then 40 after an Outline.
  for (auto& c : gameObject()->components())
    if (auto* e = dynamic_cast<BaseMeshEffect*>(c.get()); e && e->enabled() && !e->IsDestroyRequested())
      e->ModifyMesh(mesh);
}

bool Graphic::Raycast(Vec2 screenPoint) const {
  RectTransformUI* r = rectTransform();
  return r && RectangleContainsScreenPoint(r, screenPoint);
}

void Shadow::AppendCopies(UiMesh& mesh, const Vec2* offsets, int count) {
  // The copies go first so the graphic itself draws over them.
  const size_t nv = mesh.vertices.size(), ni = mesh.indices.size();
  scratch_.vertices.assign(mesh.vertices.begin(), mesh.vertices.end());
  scratch_.indices.assign(mesh.indices.begin(), mesh.indices.end());
  mesh.Clear();
  for (int k = 0; k < count; ++k) {
    // Indices must be shifted past the vertices already written: for a quad with four copies the
    // bases are 0, 4, 8 and 12, and the original starts at 16.
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (size_t i = 0; i < nv; ++i) {
      UiVertex v = scratch_.vertices[i];
      v.position += offsets[k];
      float a = useGraphicAlpha ? v.color.a * effectColor.a : effectColor.a;
      v.color = {effectColor.r, effectColor.g, effectColor.b, a};
      mesh.vertices.push_back(v);
    }
    for (size_t i = 0; i < ni; ++i) mesh.indices.push_back(scratch_.indices[i] + base);
  }
  auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), scratch_.vertices.begin(), scratch_.vertices.end());
  for (size_t i = 0; i < ni; ++i) mesh.indices.push_back(scratch_.indices[i] + base);
}

void Shadow::ModifyMesh(UiMesh& mesh) { AppendCopies(mesh, &effectDistance, 1); }

void Outline::ModifyMesh(UiMesh& mesh) {
  Vec2 d = effectDistance;
  const Vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
  AppendCopies(mesh, offsets, 4);
}

}  // namespace hw
