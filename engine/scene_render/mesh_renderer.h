#pragma once
// Draws a mesh with its object's transform. The mesh is a built-in shape (or a
// named mesh) given as scene data; the materials are shared until asked for
// through material()/materials(), which give this renderer its own copies.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene_render/render_codecs.h"
#include "engine/scene_render/enabled_list.h"

namespace hw {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;

  // --- Mesh
  const MeshSpec& meshSpec() const { return mesh_; }
  void SetMeshSpec(const MeshSpec& desc);
  // A mesh made in code; replaces the desc's mesh.
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  // The mesh to draw, built from the desc (and cached) on first use; nullptr when a
  // named mesh is not in the cache.
  const Mesh* GetMesh();

  // --- Shadows of the sun (graphics quality permitting)
  bool castShadows = true;
  bool receiveShadows = true;

  // --- Materials
  // The first material as assigned (shared with every renderer that was given it).
  std::shared_ptr<Material> sharedMaterial() const;
  void set_sharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void set_sharedMaterials(std::vector<std::shared_ptr<Material>> list);
  // This renderer's own copy of its first material, made on first access (a renderer
  // without materials gets a fresh default one). Changing it leaves other renderers alone.
  Material* material();
  // Every material, each replaced by this renderer's own copy on first access.
  const std::vector<std::shared_ptr<Material>>& materials();
  // Makes the copies material()/materials() will give now, without using them yet:
  // the renderer keeps drawing its shared materials, and the first access then
  // fills these copies from them instead of allocating (see Material::CloneInto).
  void PrepareOwnCopies();
  int materialCount() const { return static_cast<int>(materials_.size()); }

  // Layers in camera culling masks come from the object; the renderer adds nothing.
  void OnEnable() override;
  void OnDisable() override;
  // A kept copy used again: the shared materials it was built with come back, and
  // the copies it made are kept as the spares its next copies are filled into.
  void OnReuse() override;

  // Enabled renderers of every world, in the order they were enabled.
  static const std::vector<MeshRenderer*>& All();

 private:
  MeshSpec mesh_;
  std::shared_ptr<const Mesh> meshData_;
  bool meshResolved_ = false;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> instanced_;  // per slot: already this renderer's own copy
  std::vector<std::shared_ptr<Material>> spares_;  // per slot: a prepared copy, or empty
  std::vector<std::shared_ptr<Material>> built_;   // per slot: the shared material an own copy replaced
  std::shared_ptr<Material> OwnCopyOf(std::size_t slot);
  EnabledList<MeshRenderer> listing_;
};

}  // namespace hw
