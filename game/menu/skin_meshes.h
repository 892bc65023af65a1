#pragma once
// The craft skins of the shop: twelve distinct craft built from the mesh
// factory's shapes, nose along +X like the default craft. Body parts carry white
// vertex colours so the player's colour (the material's main colour) shows on
// them; canopies, engines and trims carry their own darker colours.
//
// RegisterSkinMeshes() puts them into the shared mesh cache under "skin/<id>"
// (scene files name them as {"mesh": "skin/dart"}), and their top-view pictures
// under the sprite name "skin/<id>" for buttons and the player selector.
#include <memory>
#include <span>
#include <string_view>

#include "engine/render/mesh.h"

namespace hw {

struct SkinShape {
  std::string_view id;    // "dart", "falcon", ...
  Mesh (*build)();
};

// In catalogue order: entry i is skin index i.
std::span<const SkinShape> SkinShapes();
Mesh BuildSkinMesh(int index);  // an empty mesh for an index outside the list

// Idempotent; cheap after the first call.
void RegisterSkinMeshes();

// A top view of a mesh (looking down -Y, nose to the right) rasterised into an
// RGBA picture of size x size pixels: vertex colours shaded by the normal's
// height, transparent where nothing is.
std::vector<unsigned char> RasterizeTopView(const Mesh& mesh, int size);

}  // namespace hw
