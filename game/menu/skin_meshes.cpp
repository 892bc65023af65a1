/*
 * Builds the craft meshes out of primitive shapes and turns them into named meshes and button
 * pictures. A builder starts from an empty mesh, adds pieces with Part or Wings, and hands the
 * result to Named. kShapes lists the builders by skin index, which is how BuildSkinMesh finds one.
 * RegisterSkinMeshes walks the same list once per process, stores the mesh, then passes it to
 * RasterizeTopView and registers the pixels as a sprite under the mesh's cache name.
 */
#include "game/menu/skin_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string>

#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

namespace hw {
namespace {

const Color kBody = Color::White();
const Color kCanopy{0.15f, 0.22f, 0.35f, 1};
const Color kMetal{0.55f, 0.57f, 0.62f, 1};
const Color kDark{0.12f, 0.12f, 0.14f, 1};
const Color kGlow{1.0f, 0.75f, 0.3f, 1};

// Y-axis shapes of the factory turned to point along +X.
const Quat kAlongX = Quat::AngleAxis(-90.0f, {0, 0, 1});
const Quat kAlongZ = Quat::AngleAxis(90.0f, {1, 0, 0});

// Appends a piece and paints it in one colour. The colour array is kept as long as the position
// array, because RasterizeTopView looks colours up by vertex index.
void Part(Mesh& m, const Mesh& part, Vec3 at, Quat q, Vec3 s, Color c) {
  // The vertex count before the append marks where the new piece begins, so pieces added earlier
  // keep their colours.
  size_t from = m.positions.size();
  m.Append(part, Mat4::TRS(at, q, s));
  m.colors.resize(m.positions.size(), Color::White());
  for (size_t i = from; i < m.colors.size(); ++i) m.colors[i] = c;
}
void Part(Mesh& m, const Mesh& part, Vec3 at, Color c) { Part(m, part, at, Quat::Identity(), Vec3::One(), c); }

// A wing pair: one flat box per side, swept back by `sweep` degrees and tipped up by `dihedral`.
void Wings(Mesh& m, Vec3 root, float span, float chord, float thick, float sweep, float dihedral, Color c) {
  // Both angles are multiplied by side, so one wing mirrors the other.
  for (int side : {-1, 1}) {
    Quat q = Quat::AngleAxis(side * sweep, {0, 1, 0}) * Quat::AngleAxis(-side * dihedral, {1, 0, 0});
    // Half the span along the rotated Z puts the inner end at root: with span 1.3 the box centre
    // lies 0.65 out and the wing reaches from 0 to 1.3 along its own axis.
    Vec3 at = root + q * Vec3{0, 0, side * span * 0.5f};
    Part(m, MakeBox({chord, thick, span}), at, q, Vec3::One(), c);
  }
}

// Takes the mesh by value so callers can move it in. The name is spelled by hand to match the key
// RegisterSkinMeshes makes from the id; nothing derives one from the other.
Mesh Named(Mesh m, const char* name) {
  m.name = name;
  return m;
}

Mesh Dart() {  // the default craft, as everyone knows it
  Mesh m;
  Part(m, MakeCraft(), {0, 0, 0}, kBody);
  return Named(std::move(m), "skin/dart");
}

Mesh Falcon() {  // swept wings, long nose, twin fins
  Mesh m;
  // This quarter turn is opposite to kAlongX, so the narrow end of 0.12 points to the tail. Length
  // 1.6 around x = -0.1 covers -0.9 to 0.7, and the nose cone below starts at 0.7 with the same
  // radius 0.2.
  Part(m, MakeCylinder(0.2f, 1.6f, 16, 0.12f), {-0.1f, 0, 0}, Quat::AngleAxis(90.0f, {0, 0, 1}), Vec3::One(), kBody);
  Part(m, MakeCylinder(0.2f, 0.8f, 16, 0.01f), {1.1f, 0, 0}, kAlongX, Vec3::One(), kBody);
  Part(m, MakeSphere(0.15f, 12, 8), {0.45f, 0.15f, 0}, Quat::Identity(), {2.2f, 0.9f, 1}, kCanopy);
  Wings(m, {0.0f, -0.03f, 0}, 1.3f, 0.5f, 0.05f, 35.0f, 4.0f, kBody);
  for (int side : {-1, 1})
    Part(m, MakeBox({0.35f, 0.45f, 0.04f}), {-0.75f, 0.25f, side * 0.22f}, Quat::AngleAxis(-20.0f, {0, 0, 1}), Vec3::One(), kMetal);
  return Named(std::move(m), "skin/falcon");
}

Mesh Hornet() {  // stubby body with a ring-shaped engine cowl
  Mesh m;
  Part(m, MakeSphere(0.35f, 16, 12), {0, 0, 0}, Quat::Identity(), {2.4f, 1.0f, 1.0f}, kBody);
  Part(m, MakeSphere(0.2f, 12, 8), {0.35f, 0.22f, 0}, Quat::Identity(), {1.6f, 0.8f, 0.9f}, kCanopy);
  Part(m, MakeTorus(0.32f, 0.07f, 24, 8), {-0.8f, 0, 0}, kMetal);
  Wings(m, {-0.1f, 0, 0}, 0.9f, 0.45f, 0.06f, 10.0f, 0.0f, kBody);
  Part(m, MakeBox({0.3f, 0.4f, 0.05f}), {-0.7f, 0.3f, 0}, kBody);
  return Named(std::move(m), "skin/hornet");
}

Mesh Manta() {  // a flat flying wing
  Mesh m;
  for (int side : {-1, 1}) {
    Quat q = Quat::AngleAxis(side * 28.0f, {0, 1, 0});
    // The box is 1.2 wide but its centre is 0.55 out, so its inner edge passes 0.05 beyond the
    // middle and the two halves overlap instead of leaving a slit.
    Part(m, MakeBox({0.9f, 0.08f, 1.2f}), q * Vec3{0, 0, side * 0.55f}, q, Vec3::One(), kBody);
  }
  Part(m, MakeSphere(0.3f, 16, 10), {0.15f, 0.04f, 0}, Quat::Identity(), {2.2f, 0.5f, 1.2f}, kBody);
  Part(m, MakeSphere(0.14f, 12, 8), {0.4f, 0.13f, 0}, Quat::Identity(), {1.5f, 0.7f, 1}, kCanopy);
  for (int side : {-1, 1}) Part(m, MakeCylinder(0.07f, 0.3f, 10), {-0.5f, 0, side * 0.3f}, kAlongX, Vec3::One(), kGlow);
  return Named(std::move(m), "skin/manta");
}

Mesh Biplane() {  // two stacked wings with struts
  Mesh m;
  Part(m, MakeCylinder(0.2f, 1.4f, 14, 0.14f), {-0.1f, 0, 0}, Quat::AngleAxis(90.0f, {0, 0, 1}), Vec3::One(), kBody);
  Part(m, MakeCylinder(0.22f, 0.12f, 14), {0.65f, 0, 0}, kAlongX, Vec3::One(), kDark);
  Part(m, MakeBox({0.05f, 0.9f, 0.08f}), {0.73f, 0, 0}, kMetal);  // propeller
  Part(m, MakeBox({0.45f, 0.05f, 2.0f}), {0.15f, -0.15f, 0}, kBody);
  Part(m, MakeBox({0.45f, 0.05f, 2.0f}), {0.2f, 0.35f, 0}, kBody);
  // The struts stand upright without a turn. Length 0.5 around y = 0.1 spans -0.15 to 0.35, the
  // heights of the two wings, so moving a wing means changing this too.
  for (int side : {-1, 1})
    for (float z : {0.35f, 0.85f}) Part(m, MakeCylinder(0.02f, 0.5f, 6), {0.17f, 0.1f, side * z}, kDark);
  Part(m, MakeBox({0.3f, 0.04f, 0.7f}), {-0.7f, 0.05f, 0}, kBody);
  Part(m, MakeBox({0.3f, 0.35f, 0.04f}), {-0.72f, 0.2f, 0}, kBody);
  return Named(std::move(m), "skin/biplane");
}

Mesh Rocket() {  // a finned rocket
  Mesh m;
  Part(m, MakeCylinder(0.22f, 1.4f, 18), {-0.2f, 0, 0}, kAlongX, Vec3::One(), kBody);
  Part(m, MakeCylinder(0.22f, 0.6f, 18, 0.0f), {0.8f, 0, 0}, kAlongX, Vec3::One(), kBody);
  Part(m, MakeCylinder(0.16f, 0.2f, 14, 0.22f), {-1.0f, 0, 0}, kAlongX, Vec3::One(), kDark);
  Part(m, MakeSphere(0.1f, 10, 8), {0.2f, 0.0f, 0.2f}, kCanopy);
  Part(m, MakeSphere(0.1f, 10, 8), {0.2f, 0.0f, -0.2f}, kCanopy);
  for (int i = 0; i < 4; ++i) {
    // The offset places the fins at 45, 135, 225 and 315 degrees. Centred 0.35 from the axis and
    // 0.35 wide, they start at 0.175, inside the hull's radius of 0.22.
    Quat q = Quat::AngleAxis(i * 90.0f + 45.0f, {1, 0, 0});
    Part(m, MakeBox({0.45f, 0.04f, 0.35f}), Vec3{-0.75f, 0, 0} + q * Vec3{0, 0, 0.35f}, q, Vec3::One(), kMetal);
  }
  return Named(std::move(m), "skin/rocket");
}

Mesh Saucer() {  // a disc with a dome
  Mesh m;
  // Two tapered discs share a rim: this one covers y -0.07 to 0.07, the lower one -0.19 to -0.07,
  // and both have radius 0.85 where they meet.
  Part(m, MakeCylinder(0.85f, 0.14f, 28, 0.5f), {0, 0, 0}, kBody);
  Part(m, MakeCylinder(0.5f, 0.12f, 28, 0.85f), {0, -0.13f, 0}, kMetal);
  Part(m, MakeSphere(0.35f, 18, 10), {0, 0.12f, 0}, Quat::Identity(), {1, 0.8f, 1}, kCanopy);
  for (int i = 0; i < 6; ++i) {
    Quat q = Quat::AngleAxis(i * 60.0f, {0, 1, 0});
    Part(m, MakeSphere(0.06f, 8, 6), q * Vec3{0.68f, -0.05f, 0}, kGlow);
  }
  return Named(std::move(m), "skin/saucer");
}

Mesh Glider() {  // very long thin wings, slim body, T-tail
  Mesh m;
  Part(m, MakeCylinder(0.13f, 1.8f, 12, 0.06f), {-0.1f, 0, 0}, Quat::AngleAxis(90.0f, {0, 0, 1}), Vec3::One(), kBody);
  Part(m, MakeSphere(0.13f, 12, 8), {0.85f, 0, 0}, Quat::Identity(), {1.6f, 1, 1}, kBody);
  Part(m, MakeSphere(0.1f, 10, 8), {0.55f, 0.1f, 0}, Quat::Identity(), {2.0f, 0.8f, 0.9f}, kCanopy);
  Wings(m, {0.2f, 0.05f, 0}, 1.6f, 0.28f, 0.03f, 3.0f, 5.0f, kBody);
  Part(m, MakeBox({0.25f, 0.45f, 0.03f}), {-0.95f, 0.22f, 0}, kBody);
  Part(m, MakeBox({0.2f, 0.03f, 0.7f}), {-1.0f, 0.45f, 0}, kBody);
  return Named(std::move(m), "skin/glider");
}

Mesh Twinboom() {  // two tail booms around a short pod
  Mesh m;
  Part(m, MakeCapsule(0.22f, 1.1f, 14, 6), {0.2f, 0, 0}, Quat::AngleAxis(90.0f, {0, 0, 1}), Vec3::One(), kBody);
  Part(m, MakeSphere(0.15f, 12, 8), {0.45f, 0.15f, 0}, Quat::Identity(), {1.6f, 0.8f, 0.9f}, kCanopy);
  Part(m, MakeBox({0.45f, 0.05f, 1.9f}), {0.1f, 0, 0}, kBody);
  for (int side : {-1, 1}) {
    Part(m, MakeCylinder(0.06f, 1.1f, 10), {-0.45f, 0, side * 0.45f}, kAlongX, Vec3::One(), kMetal);
    Part(m, MakeBox({0.25f, 0.3f, 0.03f}), {-0.95f, 0.15f, side * 0.45f}, kBody);
  }
  Part(m, MakeBox({0.2f, 0.03f, 0.95f}), {-1.0f, 0.28f, 0}, kBody);
  return Named(std::move(m), "skin/twinboom");
}

Mesh Arrowhead() {  // a delta of stacked boxes, jagged like a paper plane
  Mesh m;
  for (int i = 0; i < 5; ++i) {
    // Widths grow 0.3, 0.68, 1.06, 1.44, 1.82 towards the tail. The boxes are 0.32 long at a
    // spacing of 0.3, so neighbours overlap by 0.02 and leave no gap.
    float w = 0.3f + i * 0.38f;
    Part(m, MakeBox({0.32f, 0.06f, w}), {0.7f - i * 0.3f, 0, 0}, kBody);
  }
  Part(m, MakeBox({1.4f, 0.16f, 0.2f}), {0.1f, 0.08f, 0}, kBody);
  Part(m, MakeSphere(0.12f, 10, 8), {0.35f, 0.17f, 0}, Quat::Identity(), {2, 0.8f, 1}, kCanopy);
  Part(m, MakeBox({0.4f, 0.5f, 0.04f}), {-0.55f, 0.3f, 0}, Quat::AngleAxis(-25.0f, {0, 0, 1}), Vec3::One(), kMetal);
  Part(m, MakeCylinder(0.09f, 0.15f, 10), {-0.65f, 0.05f, 0}, kAlongX, Vec3::One(), kGlow);
  return Named(std::move(m), "skin/arrowhead");
}

Mesh Ringwing() {  // a body inside a ring wing
  Mesh m;
  Part(m, MakeCylinder(0.18f, 1.3f, 14, 0.1f), {0.05f, 0, 0}, Quat::AngleAxis(90.0f, {0, 0, 1}), Vec3::One(), kBody);
  Part(m, MakeCylinder(0.18f, 0.4f, 14, 0.01f), {0.9f, 0, 0}, kAlongX, Vec3::One(), kBody);
  Part(m, MakeTorus(0.6f, 0.05f, 36, 8), {-0.45f, 0, 0}, Quat::Identity(), {1, 1, 1}, kBody);
  for (int i = 0; i < 4; ++i) {
    Quat q = Quat::AngleAxis(i * 90.0f, {1, 0, 0});
    Part(m, MakeBox({0.2f, 0.03f, 0.45f}), Vec3{-0.45f, 0, 0} + q * Vec3{0, 0, 0.35f}, q, Vec3::One(), kMetal);
  }
  Part(m, MakeSphere(0.12f, 10, 8), {0.35f, 0.13f, 0}, Quat::Identity(), {1.8f, 0.8f, 0.9f}, kCanopy);
  return Named(std::move(m), "skin/ringwing");
}

Mesh Dragonfly() {  // two pairs of wings along a thin tail
  Mesh m;
  Part(m, MakeSphere(0.22f, 14, 10), {0.55f, 0, 0}, Quat::Identity(), {1.3f, 1, 1}, kBody);
  Part(m, MakeSphere(0.13f, 10, 8), {0.85f, 0.05f, 0}, kCanopy);
  Part(m, MakeCylinder(0.07f, 1.4f, 10, 0.03f), {-0.3f, 0, 0}, Quat::AngleAxis(90.0f, {0, 0, 1}), Vec3::One(), kBody);
  Wings(m, {0.45f, 0.08f, 0}, 1.1f, 0.22f, 0.02f, -12.0f, 3.0f, kBody);
  Wings(m, {0.15f, 0.08f, 0}, 1.0f, 0.2f, 0.02f, 18.0f, 3.0f, kBody);
  Part(m, MakeSphere(0.05f, 8, 6), {-1.0f, 0, 0}, kGlow);
  return Named(std::move(m), "skin/dragonfly");
}

// The player's choice is stored as an index, so reordering or inserting in the middle would change
// which craft a stored choice means. With fewer than 12 entries the remaining ones would hold null
// builders.
constexpr std::array<SkinShape, 12> kShapes = {{
    {"dart", &Dart},         {"falcon", &Falcon},   {"hornet", &Hornet},   {"manta", &Manta},
    {"biplane", &Biplane},   {"rocket", &Rocket},   {"saucer", &Saucer},   {"glider", &Glider},
    {"twinboom", &Twinboom}, {"arrowhead", &Arrowhead}, {"ringwing", &Ringwing}, {"dragonfly", &Dragonfly},
}};

// Twice the signed area of triangle a, b, p: the sign tells the side of line a-b, and 0 means on
// it. For a (0,0), b (4,0), p (1,2) it is 4 * 2 = 8.
float EdgeFn(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

}  // namespace

std::span<const SkinShape> SkinShapes() { return kShapes; }

Mesh BuildSkinMesh(int index) {
  if (index < 0 || index >= static_cast<int>(kShapes.size())) return {};
  return kShapes[static_cast<size_t>(index)].build();
}

std::vector<unsigned char> RasterizeTopView(const Mesh& mesh, int size) {
  std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4, 0);
  if (size <= 0 || mesh.positions.empty()) return rgba;
  std::vector<float> depth(static_cast<size_t>(size) * size, -1e9f);
  Bounds b = mesh.ComputeBounds();
  Vec3 mn = b.min(), mx = b.max();
  // One scale for both axes keeps the proportions. The factor 1.08 leaves a margin: at 96 pixels
  // the longer side takes about 89, with some 3.5 free at either end.
  float extent = std::max(mx.x - mn.x, mx.z - mn.z) * 1.08f;
  if (extent <= 0) return rgba;
  Vec3 c = (mn + mx) * 0.5f;
  // Nose (+X) to the right, +Z (the right wing seen from above) downwards.
  auto toPix = [&](Vec3 p) { return Vec2{(p.x - c.x) / extent * size + size * 0.5f, (p.z - c.z) / extent * size + size * 0.5f}; };
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    std::uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
    Vec2 a = toPix(mesh.positions[i0]), bb = toPix(mesh.positions[i1]), cc = toPix(mesh.positions[i2]);
    float area = EdgeFn(a, bb, cc);
    if (std::fabs(area) < 1e-6f) continue;
    // The first vertex stands for the whole triangle in normal and colour, so shading is flat; a
    // missing normal counts as straight up.
    Vec3 n = mesh.normals.size() > i0 ? mesh.normals[i0] : Vec3::Up();
    if (n.y < 0.05f) continue;  // only surfaces that face up
    Color col = mesh.colors.size() > i0 ? mesh.colors[i0] : Color::White();
    // A level surface keeps its full colour; at the n.y limit of 0.05 a steep one drops to about
    // 0.57 of it.
    float shade = 0.55f + 0.45f * n.y;
    // One average height serves the whole triangle, so overlaps are decided per triangle and not
    // per pixel.
    float h = (mesh.positions[i0].y + mesh.positions[i1].y + mesh.positions[i2].y) / 3.0f;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, bb.x, cc.x}))));
    int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, bb.x, cc.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, bb.y, cc.y}))));
    int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, bb.y, cc.y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        Vec2 p{x + 0.5f, y + 0.5f};
        float w0 = EdgeFn(bb, cc, p), w1 = EdgeFn(cc, a, p), w2 = EdgeFn(a, bb, p);
        // Either winding is accepted, since the sign of area follows the vertex order; facing was
        // settled by the normal above.
        bool inside = area > 0 ? (w0 >= 0 && w1 >= 0 && w2 >= 0) : (w0 <= 0 && w1 <= 0 && w2 <= 0);
        if (!inside) continue;
        size_t k = static_cast<size_t>(y) * size + x;
        // At equal heights the later triangle overwrites, so a piece appended later shows over an
        // earlier one.
        if (h < depth[k]) continue;
        depth[k] = h;
        rgba[k * 4 + 0] = static_cast<unsigned char>(std::clamp(col.r * shade, 0.0f, 1.0f) * 255);
        rgba[k * 4 + 1] = static_cast<unsigned char>(std::clamp(col.g * shade, 0.0f, 1.0f) * 255);
        rgba[k * 4 + 2] = static_cast<unsigned char>(std::clamp(col.b * shade, 0.0f, 1.0f) * 255);
        rgba[k * 4 + 3] = 255;
      }
  }
  return rgba;
}

void RegisterSkinMeshes() {
  static std::once_flag once;
  // Callers arriving while the first is still building wait for it, so the meshes are registered
  // when they return.
  std::call_once(once, [] {
    for (const SkinShape& s : kShapes) {
      auto mesh = std::make_shared<Mesh>(s.build());
      std::string name = "skin/" + std::string(s.id);
      MeshCache::Shared().Add(name, mesh);
      constexpr int kIcon = 96;
      std::vector<unsigned char> px = RasterizeTopView(*mesh, kIcon);
      auto tex = Texture::FromPixels(kIcon, kIcon, std::vector<std::uint8_t>(px.begin(), px.end()));
      // If no texture could be made, the mesh stays registered and just the picture is missing.
      if (tex) Sprite::RegisterNamed(name, Sprite::FromTexture(tex, name));
    }
  });
}

}  // namespace hw
