/*
 * Checks which material and mesh a renderer draws with, and when it leaves the shared material for
 * a copy of its own. Reading sharedMaterial changes nothing, while calling material or materials
 * swaps copies into the slots and keeps them. Tests give two renderers the same material, write
 * through one side and read the other. The last tests cover meshes built from a spec and the
 * static list of enabled renderers.
 */
#include "engine/scene_render/mesh_renderer.h"

#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace hw::test {
namespace {

class MeshRendererTest : public WorldTest {
 protected:
  MeshRenderer* MakeRenderer(const char* name, std::shared_ptr<Material> m) {
    auto* r = Make(name)->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(std::move(m));
    return r;
  }
};

TEST_F(MeshRendererTest, OwnMaterialLeavesOtherUsersAlone) {
  auto shared = Material::Create("Standard");
  shared->SetColor("_Color", {1, 1, 1, 1});
  MeshRenderer* a = MakeRenderer("A", shared);
  MeshRenderer* b = MakeRenderer("B", shared);

  // Asking for the material is what makes the copy, so this call must come before the write that
  // should stay private to A.
  Material* own = a->material();
  ASSERT_NE(own, shared.get());
  EXPECT_EQ(a->material(), own);  // made once, then kept
  EXPECT_EQ(own->name, shared->name + " (Instance)");
  own->SetColor("_Color", {1, 0, 0, 1});
  EXPECT_EQ(shared->GetColor("_Color"), (Color{1, 1, 1, 1}));
  EXPECT_EQ(b->sharedMaterial()->GetColor("_Color"), (Color{1, 1, 1, 1}));
  EXPECT_EQ(a->sharedMaterial().get(), own);  // the renderer now draws with its copy

  // Recolouring the shared material reaches every renderer still holding it.
  shared->SetColor("_Color", {0, 0, 1, 1});
  EXPECT_EQ(b->sharedMaterial()->GetColor("_Color"), (Color{0, 0, 1, 1}));
  EXPECT_EQ(a->material()->GetColor("_Color"), (Color{1, 0, 0, 1}));

  // Assigning a shared material again drops the copy: the next own copy starts from
  // the shared colour, not the old copy's red (addresses may be reused, colours not).
  a->set_sharedMaterial(shared);
  EXPECT_EQ(a->sharedMaterial().get(), shared.get());
  // Blue proves a fresh copy: a kept one would still be red from the write above.
  EXPECT_EQ(a->material()->GetColor("_Color"), (Color{0, 0, 1, 1}));
}

TEST_F(MeshRendererTest, MaterialsListCopiesEverySlotOnce) {
  auto m1 = Material::Create("Standard");
  auto m2 = Material::Create("Unlit/Color");
  MeshRenderer* a = Make("A")->AddComponent<MeshRenderer>();
  a->set_sharedMaterials({m1, m2});
  const auto& own = a->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], m1);
  EXPECT_NE(own[1], m2);
  // A copy keeps its source's shader, so slot 1 must not fall back to the first slot's shader.
  EXPECT_EQ(own[1]->GetShader().name, "Unlit/Color");
  Material* firstCopy = own[0].get();
  EXPECT_EQ(a->materials()[0].get(), firstCopy);
  // The single-material call and slot 0 of the list share one copy; making a second would split
  // later writes between two materials.
  EXPECT_EQ(a->material(), firstCopy);
}

TEST_F(MeshRendererTest, PreparedCopiesWaitUntilFirstAccessAndStartFromTheSharedValuesThen) {
  auto m1 = Material::Create("Standard");
  auto m2 = Material::Create("Unlit/Color");
  m1->SetColor("_Color", {1, 1, 1, 1});
  MeshRenderer* a = Make("A")->AddComponent<MeshRenderer>();
  // B holds m1 too, so it shows whether A's copies disturb another user.
  MeshRenderer* b = MakeRenderer("B", m1);
  a->set_sharedMaterials({m1, m2});
  a->PrepareOwnCopies();
  EXPECT_EQ(a->sharedMaterials()[0], m1) << "still drawing the shared materials";
  EXPECT_EQ(a->sharedMaterials()[1], m2);
  // Copies prepared above were made from white. Finding green in own[0] below means the values are
  // taken at first access, not at preparation.
  m1->SetColor("_Color", {0, 1, 0, 1});  // after the copies were prepared
  const auto& own = a->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], m1);
  EXPECT_NE(own[1], m2);
  EXPECT_EQ(own[0]->GetColor("_Color"), (Color{0, 1, 0, 1}));
  EXPECT_EQ(own[1]->GetShader().name, "Unlit/Color");
  own[0]->SetColor("_Color", {1, 0, 0, 1});
  EXPECT_EQ(b->sharedMaterial(), m1);
  EXPECT_EQ(m1->GetColor("_Color"), (Color{0, 1, 0, 1}));
  Material* first = own[0].get();
  a->PrepareOwnCopies();  // already own copies: nothing changes
  EXPECT_EQ(a->materials()[0].get(), first);
  EXPECT_EQ(a->material(), first);
}

TEST_F(MeshRendererTest, RendererWithoutMaterialGetsADefaultOwnOne) {
  MeshRenderer* a = Make("A")->AddComponent<MeshRenderer>();
  EXPECT_EQ(a->sharedMaterial(), nullptr);
  // With no material set, this call fills the empty list with one slot, so materialCount reads 1
  // afterwards.
  Material* m = a->material();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetShader().name, "Standard");
  EXPECT_EQ(a->materialCount(), 1);
}

TEST_F(MeshRendererTest, MeshComesFromTheSpecAndIsShared) {
  MeshRenderer* a = Make("A")->AddComponent<MeshRenderer>();
  MeshRenderer* b = Make("B")->AddComponent<MeshRenderer>();
  MeshSpec torus = MeshSpec::Of(PrimitiveType::Torus);
  torus.majorRadius = 1.25f;
  a->SetMeshSpec(torus);
  b->SetMeshSpec(torus);
  const Mesh* ma = a->GetMesh();
  ASSERT_NE(ma, nullptr);
  // Equal specs give the same mesh pointer, so two renderers with one shape do not hold two
  // meshes.
  EXPECT_EQ(ma, b->GetMesh());
  Bounds bounds = ma->ComputeBounds();
  EXPECT_NEAR(bounds.max().y, 1.25f + 0.15f, 1e-3);  // the hole faces X: thin along X
  // Across the hole the ring is two tube radii thick: 2 * 0.15 = 0.30, just under the limit.
  EXPECT_LT(bounds.size().x, 0.31f);
  MeshSpec named;
  named.meshName = "NotThere";
  // A name that matches no mesh replaces the torus with null; the earlier mesh is not kept.
  a->SetMeshSpec(named);
  EXPECT_EQ(a->GetMesh(), nullptr);
}

TEST_F(MeshRendererTest, OnlyEnabledRenderersAreListed) {
  MeshRenderer* a = Make("A")->AddComponent<MeshRenderer>();
  MeshRenderer* b = Make("B")->AddComponent<MeshRenderer>();
  // Reads the list afresh on each call, since enabling, disabling and destroying change it.
  auto listed = [](MeshRenderer* r) {
    for (MeshRenderer* x : MeshRenderer::All())
      if (x == r) return true;
    return false;
  };
  EXPECT_TRUE(listed(a));
  a->set_enabled(false);
  EXPECT_FALSE(listed(a));
  b->gameObject()->SetActive(false);
  EXPECT_FALSE(listed(b));
  b->gameObject()->SetActive(true);
  EXPECT_TRUE(listed(b));
  world->Destroy(b->gameObject());
  // The destroyed renderer is looked for only after a frame has run, because destruction is
  // completed by the frame.
  Step(1);
  EXPECT_FALSE(listed(b));
}

}  // namespace
}  // namespace hw::test
