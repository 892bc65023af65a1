#pragma once
// The vertices a graphic generates, in its own rectangle's space. Quads are
// four vertices (bottom-left, top-left, top-right, bottom-right) and six
// indices; effects may append more before the batch maps them to the screen.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace hw {

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
  int page = -1;  // glyph atlas page for text; -1: the graphic's own texture
};

class UiMesh {
 public:
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  void AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(bl);
    vertices.push_back(tl);
    vertices.push_back(tr);
    vertices.push_back(br);
    for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(base + i);
  }
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    for (std::uint32_t i : {0u, 1u, 2u}) indices.push_back(base + i);
  }
  int QuadCount() const { return static_cast<int>(indices.size() / 6); }
};

}  // namespace hw
