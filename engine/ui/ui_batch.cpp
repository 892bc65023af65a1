/*
 * Flattens the graphics of each canvas, in draw order, into shared vertex, index and batch arrays.
 * Build collects one canvas's elements at a time, and AddGraphic transforms and tints their
 * vertices, then adds triangles to the last batch or opens a new one. Both use elements_ and mesh_
 * as scratch, so one batcher cannot run two builds at once.
 */
#include "engine/ui/ui_batch.h"

#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace hw {

void UiBatcher::Build(UiDrawList& out, bool suspendedOnly) {
  // Cleared before the early return, so without a UI system the list is empty, not last frame's.
  out.Clear();
  UiSystem* ui = UiSystem::Find();
  if (!ui) return;
  for (Canvas* c : ui->CanvasesInDrawOrder()) {
    if (suspendedOnly && !c->drawnWhileSuspended) continue;
    elements_.clear();
    CollectGraphics(c, elements_);
    bool scissor = !c->IsOverlay();
    UiRect clip = c->PixelRect();
    for (const UiElement& e : elements_) AddGraphic(e, out, scissor, clip);
  }
}

void UiBatcher::AddGraphic(const UiElement& e, UiDrawList& out, bool scissor, const UiRect& clip) {
  float alpha = e.group.alpha;
  if (alpha <= 0.0f) return;
  RectTransformUI* rt = e.graphic->rectTransform();
  if (!rt) return;
  mesh_.Clear();
  e.graphic->BuildMesh(mesh_);
  if (mesh_.indices.empty()) return;
  Affine2 m = rt->LocalToScreen();
  Color tint = e.graphic->tint();
  tint.a *= alpha;
  UiTextureRef main = e.graphic->MainTexture();
  auto base = static_cast<std::uint32_t>(out.vertices.size());
  for (const UiVertex& v : mesh_.vertices) {
    UiVertex s = v;
    s.position = m.Apply(v.position);
    s.color = v.color * tint;
    out.vertices.push_back(s);
  }
  for (size_t i = 0; i + 2 < mesh_.indices.size(); i += 3) {
    // Text triangles name their atlas page; everything else uses the graphic's texture.
    int page = mesh_.vertices[mesh_.indices[i]].page;
    UiTextureRef tex = page >= 0 ? UiTextureRef{nullptr, page} : UiTextureRef{main.texture, -1};
    // Only the last batch may grow: adding to an earlier one with the same texture would break the
    // draw order.
    if (out.batches.empty() || !(out.batches.back().texture == tex) || out.batches.back().scissor != scissor ||
        (scissor && (out.batches.back().clip.x != clip.x || out.batches.back().clip.y != clip.y ||
                     out.batches.back().clip.width != clip.width || out.batches.back().clip.height != clip.height))) {
      UiBatch b;
      b.texture = tex;
      b.firstIndex = static_cast<std::uint32_t>(out.indices.size());
      b.scissor = scissor;
      b.clip = clip;
      out.batches.push_back(b);
    }
    // Mesh indices count from the graphic's own first vertex: with base 8, index 2 becomes 10.
    for (int k = 0; k < 3; ++k) out.indices.push_back(base + mesh_.indices[i + static_cast<size_t>(k)]);
    out.batches.back().indexCount += 3;
  }
}

}  // namespace hw
