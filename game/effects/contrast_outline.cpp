/*
 * Builds inverted hulls from a parent's mesh and switches them with the high-contrast setting.
 * Start or a prewarm fetches the hull from a process-wide cache, and Update reapplies the look
 * when the settings version moves. Dimmed glows are remembered in a second process-wide list,
 * because several outlines may share one material.
 */
#include "game/effects/contrast_outline.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/core/assist_settings.h"

namespace hw {
namespace {

struct PosKey {
  float x, y, z;
  bool operator==(const PosKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct PosHash {
  // Positions that compare equal must hash equal, or vertices at one corner would fall into
  // separate groups and the hull would split there.
  std::size_t operator()(const PosKey& k) const {
    auto h = [](float f) { return std::hash<float>()(f); };
    return h(k.x) * 73856093u ^ h(k.y) * 19349663u ^ h(k.z) * 83492791u;
  }
};

// Built hulls by shape, scale (to a thousandth) and width.
using HullKey = std::tuple<const Mesh*, std::uint64_t, int, int, int, int>;
std::map<HullKey, std::shared_ptr<const Mesh>>& Hulls() {
  static std::map<HullKey, std::shared_ptr<const Mesh>> hulls;
  return hulls;
}

// Rounding gives the cache key whole numbers, so float noise in a scale does not build another
// hull: 1.2503 and 1.2498 both become 1250.
int Milli(float v) { return static_cast<int>(std::lround(v * 1000.0f)); }

// Shared materials whose glow the look dimmed, with the glow to give back.
struct Calm {
  // Weak, so that remembering a glow does not keep its material alive; expired entries are dropped
  // on the next CalmGlow call that gets past its first check.
  std::weak_ptr<Material> material;
  Color emission;
};
std::vector<Calm>& Calmed() {
  static std::vector<Calm> calmed;
  return calmed;
}

// A glow of 40 %: bright enough to keep the fill light, too faint to spill a halo
// over the outline.
constexpr float kCalmGlow = 0.4f;

void CalmGlow(const std::shared_ptr<Material>& m, bool calm) {
  if (!m || !m->HasProperty("_EmissionColor")) return;
  auto& calmed = Calmed();
  std::erase_if(calmed, [](const Calm& c) { return c.material.expired(); });
  auto it = std::find_if(calmed.begin(), calmed.end(), [&](const Calm& c) { return c.material.lock() == m; });
  // An entry in the list means already dimmed. Without this test a second outline on the same
  // material would dim it again, to 0.4 * 0.4 = 0.16 of its glow, and would store the dimmed
  // colour as the one to give back.
  if (calm && it == calmed.end()) {
    const Color e = m->GetColor("_EmissionColor");
    calmed.push_back({m, e});
    m->SetColor("_EmissionColor", {e.r * kCalmGlow, e.g * kCalmGlow, e.b * kCalmGlow, e.a});
  } else if (!calm && it != calmed.end()) {
    m->SetColor("_EmissionColor", it->emission);
    calmed.erase(it);
  }
}

}  // namespace

Mesh ContrastOutline::BuildHull(const Mesh& shape, Vec3 scale, float width) {
  Mesh hull;
  hull.name = shape.name + " (outline)";
  const std::size_t n = shape.positions.size();
  // Vertices at one position (a box's corner has one per face) share their move.
  std::unordered_map<PosKey, std::size_t, PosHash> groupOf;
  std::vector<std::size_t> group(n);
  std::vector<Vec3> sum;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3& p = shape.positions[i];
    auto [it, fresh] = groupOf.try_emplace(PosKey{p.x, p.y, p.z}, sum.size());
    if (fresh) sum.push_back(Vec3::Zero());
    group[i] = it->second;
    if (i < shape.normals.size()) sum[it->second] += shape.normals[i];
  }
  std::vector<Vec3> mean(sum.size());
  for (std::size_t g = 0; g < sum.size(); ++g) mean[g] = sum[g].Normalized();
  // How far along the mean normal each face around the position moves out by one.
  std::vector<float> reach(sum.size(), 1.0f);
  for (std::size_t i = 0; i < n && i < shape.normals.size(); ++i) {
    const float d = Vec3::Dot(mean[group[i]], shape.normals[i].Normalized());
    // At a box corner the mean normal meets each face normal at a dot of about 0.577, so the reach
    // is 1.732 and each face still moves out by the full width. The floor of 0.35 limits the reach
    // to about 2.86, which stops sharp points from growing long spikes.
    reach[group[i]] = std::max(reach[group[i]], 1.0f / std::max(d, 0.35f));
  }
  // The width is in world units but vertices are in local space, so the move is divided by the
  // scale: at scale 4 a width of 0.05 becomes 0.0125. An axis of scale zero gets no move instead
  // of a division by zero.
  const Vec3 inv{scale.x != 0 ? 1.0f / scale.x : 0.0f, scale.y != 0 ? 1.0f / scale.y : 0.0f,
                 scale.z != 0 ? 1.0f / scale.z : 0.0f};
  hull.positions.resize(n);
  hull.normals = shape.normals;
  hull.uvs = shape.uvs;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t g = group[i];
    const Vec3 move = mean[g] * (width * reach[g]);
    hull.positions[i] = shape.positions[i] + Vec3{move.x * inv.x, move.y * inv.y, move.z * inv.z};
  }
  hull.indices = shape.indices;
  // Triangle (0, 1, 2) becomes (0, 2, 1), which turns its face inwards.
  for (std::size_t t = 0; t + 2 < hull.indices.size(); t += 3) std::swap(hull.indices[t + 1], hull.indices[t + 2]);
  hull.MarkChanged();
  return hull;
}

bool ContrastOutline::PrepareHull() {
  MeshRenderer* own = GetComponent<MeshRenderer>();
  Transform* parent = transform()->parent();
  MeshRenderer* shapeRenderer = parent ? parent->gameObject()->GetComponent<MeshRenderer>() : nullptr;
  const Mesh* shape = shapeRenderer ? shapeRenderer->GetMesh() : nullptr;
  if (!own || !shape) return false;
  const Vec3 scale = parent->lossyScale();
  const HullKey key{shape, shape->Version(), Milli(scale.x), Milli(scale.y), Milli(scale.z), Milli(width)};
  // A new key yields an empty pointer in the map, and the reference lets the next line fill that
  // entry in place.
  std::shared_ptr<const Mesh>& hull = Hulls()[key];
  if (!hull) hull = std::make_shared<const Mesh>(BuildHull(*shape, scale, width));
  own->SetMesh(hull);
  own->castShadows = false;
  own->receiveShadows = false;
  return true;
}

void ContrastOutline::Start() {
  if (PrepareHull()) Show();
}

void ContrastOutline::OnPrewarm() { PrepareHull(); }

void ContrastOutline::OnReuse() {
  // The copy's renderer is back as built (off): the next update shows it as the
  // setting says, as Start did for the new copy.
  version_ = -1;
}

void ContrastOutline::Update() {
  // In a frame without a settings change this comparison is all the work done.
  if (version_ != assist::Version()) Show();
}

void ContrastOutline::Show() {
  version_ = assist::Version();
  const bool on = assist::Current().highContrast;
  if (MeshRenderer* own = GetComponent<MeshRenderer>(); own && own->enabled() != on) own->set_enabled(on);
  if (showShape)
    if (Transform* parent = transform()->parent())
      if (MeshRenderer* shape = parent->gameObject()->GetComponent<MeshRenderer>(); shape && shape->enabled() != on)
        shape->set_enabled(on);
  if (!calmGlow) return;
  // The shared material is used so that the stored glow belongs to the same object for every
  // outline over it.
  if (Transform* parent = transform()->parent())
    if (MeshRenderer* shape = parent->gameObject()->GetComponent<MeshRenderer>()) CalmGlow(shape->sharedMaterial(), on);
}

// Alpha is left alone: a channel of 0.6 becomes 0.1, while opacity stays as it was.
Color ContrastObstacleColor(Color c) { return {c.r / 6.0f, c.g / 6.0f, c.b / 6.0f, c.a}; }

}  // namespace hw
