/*
 * Holds a renderer's mesh and materials, resolving the mesh on first use and copying shared
 * materials only when a caller asks for its own. The arrays materials_, instanced_, built_ and
 * spares_ go by slot: instanced_ marks a slot holding its own copy, built_ keeps the material it
 * replaced, and spares_ keeps a copy for later use. PrepareOwnCopies fills the spares ahead, and
 * OnReuse puts the replaced materials back.
 */
#include "engine/scene_render/mesh_renderer.h"

#include <algorithm>

#include "engine/render/mesh_cache.h"

namespace hw {
const std::vector<MeshRenderer*>& MeshRenderer::All() { return EnabledList<MeshRenderer>::All(); }

void MeshRenderer::OnEnable() { listing_.Add(this); }

void MeshRenderer::OnDisable() { listing_.Remove(); }

void MeshRenderer::SetMeshSpec(const MeshSpec& desc) {
  mesh_ = desc;
  meshData_.reset();
  meshResolved_ = false;
}

// Counts as resolved even when null, so GetMesh does not fall back to the spec.
void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  meshData_ = std::move(mesh);
  meshResolved_ = true;
}

const Mesh* MeshRenderer::GetMesh() {
  if (!meshResolved_) {
    // Set before the lookup, so a mesh that is not found is not searched for again until the spec
    // changes.
    meshResolved_ = true;
    meshData_ = mesh_.meshName.empty() ? MeshCache::Shared().Get(mesh_.ToDesc()) : MeshCache::Shared().Find(mesh_.meshName);
  }
  return meshData_.get();
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::set_sharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    instanced_.push_back(false);
  } else {
    materials_.front() = std::move(m);
    // The slot is shared again, so the next material() call makes a fresh copy and leaves the
    // given material untouched.
    instanced_.front() = false;
  }
}

void MeshRenderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> list) {
  materials_ = std::move(list);
  instanced_.assign(materials_.size(), false);
}

Material* MeshRenderer::material() {
  if (materials_.empty()) {
    materials_.push_back(std::make_shared<Material>());
    instanced_.push_back(true);
  }
  if (!instanced_.front()) {
    materials_.front() = OwnCopyOf(0);
    instanced_.front() = true;
  }
  return materials_.front().get();
}

// An empty slot gets a new default material, and its null entry in built_ makes OnReuse leave that
// material in place.
std::shared_ptr<Material> MeshRenderer::OwnCopyOf(std::size_t slot) {
  // Room is made ahead by PrepareOwnCopies, or with the first copy (which allocates anyway).
  if (built_.size() < materials_.size()) built_.resize(materials_.size());
  built_[slot] = materials_[slot];
  std::shared_ptr<Material> none;
  std::shared_ptr<Material>& spare = slot < spares_.size() ? spares_[slot] : none;
  if (!materials_[slot]) return std::make_shared<Material>();
  return materials_[slot]->CloneInto(spare);
}

void MeshRenderer::PrepareOwnCopies() {
  if (spares_.size() < materials_.size()) spares_.resize(materials_.size());
  if (built_.size() < materials_.size()) built_.resize(materials_.size());
  for (std::size_t i = 0; i < materials_.size(); ++i)
    if (!instanced_[i] && materials_[i] && !spares_[i]) spares_[i] = materials_[i]->Clone();
}

// Example: slot 0 held shared S and material() put copy C there. S returns to the slot, C becomes
// the spare, and the next material() call passes C to CloneInto.
void MeshRenderer::OnReuse() {
  for (std::size_t i = 0; i < materials_.size() && i < built_.size(); ++i) {
    if (!instanced_[i] || !built_[i]) continue;
    if (spares_.size() < materials_.size()) spares_.resize(materials_.size());
    spares_[i] = std::move(materials_[i]);
    materials_[i] = std::move(built_[i]);
    instanced_[i] = false;
  }
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) {
    if (instanced_[i]) continue;
    materials_[i] = OwnCopyOf(i);
    instanced_[i] = true;
  }
  return materials_;
}

}  // namespace hw
