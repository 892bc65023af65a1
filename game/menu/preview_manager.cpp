/*
 * Draws the shop's turning craft previews. Each frame Update turns the preview objects and then
 * checks which shop panel is active; that picks the player, shows one preview, hides the other and
 * runs UpdatePreview, which switches and tints the model and renders that player's camera into its
 * texture. The skin comes from the open skin page or the preferences, the colour index from the
 * preferences or a default. Start must build the textures, cameras and images first, and the
 * update steps skip an inactive preview, so showing has to come before updating.
 */
#include "game/menu/preview_manager.h"

#include <algorithm>

#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/core/pref_keys.h"
#include "game/core/tags.h"
#include "game/menu/color_manager.h"
#include "game/menu/shop_panel_manager.h"
#include "game/menu/skin_manager.h"

namespace hw {
namespace {

GameObject* SkinsOf(GameObject* preview) {
  if (!preview) return nullptr;
  for (Transform* c : preview->transform()->children())
    if (c->gameObject()->name() == tags::kSkinsChild) return c->gameObject();
  return nullptr;
}

bool Active(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

// The colour a stored index shows: the shop's entry (index clamped to its list),
// or the player's fallback colour without a shop or with an empty list.
Color ListedColor(const ColorManager* cm, int p, int index) {
  int n = cm ? static_cast<int>(cm->colorDataArray.size()) : 0;
  // CatalogueIndex answers below zero for an empty list, which selects the fallback. With five
  // entries a stored 9 becomes 4 and a stored -2 becomes 0.
  int k = CatalogueIndex(index, n);
  return k >= 0 ? cm->colorDataArray[static_cast<size_t>(k)]._colorValue : ColorManager::GetStaticFallbackColorValue(p);
}

}  // namespace

const std::string& PreviewManager::SkinKey(int p) {
  // Slot 1 serves player 2 and slot 0 any other number. The key is built on first use, and the
  // returned reference points into this component.
  std::string& k = skinKeys_[p == 2 ? 1 : 0];
  if (k.empty()) k = keys::PlayerSkinIndex(p == 2 ? 2 : 1);
  return k;
}

const std::string& PreviewManager::ColorKey(int p) {
  std::string& k = colorKeys_[p == 2 ? 1 : 0];
  if (k.empty()) k = keys::PlayerColorIndex(p == 2 ? 2 : 1);
  return k;
}

int PreviewManager::StoredColor(int p) {
  // The default is worked out only when nothing is stored (it searches the loaded shops).
  const std::string& k = ColorKey(p);
  return Prefs::HasKey(k) ? Prefs::GetInt(k, 0) : ResolveDefaultColorIndex(p);
}

void PreviewManager::Start() {
  InitializePreviewSystem();
  UpdatePreview(1);
  UpdatePreview(2);
}

void PreviewManager::OnEnable() {
  // Before Start has run the setup there are no render targets to draw into, so an early enable
  // does nothing.
  if (!initialized_) return;
  UpdatePreview(1);
  UpdatePreview(2);
}

void PreviewManager::OnDestroy() {
  // The cameras are components of their own and may outlive this one, so they let go of the
  // textures before the manager drops its references.
  if (player1PreviewCamera) player1PreviewCamera->targetTexture = nullptr;
  if (player2PreviewCamera) player2PreviewCamera->targetTexture = nullptr;
  player1RenderTexture.reset();
  player2RenderTexture.reset();
}

void PreviewManager::InitializePreviewSystem() {
  // A configured 0 becomes 16, 256 stays and 5000 becomes 2048. The textures must exist before the
  // calls below, which hand them to the cameras and images.
  int size = std::clamp(renderTextureSize, 16, 2048);
  player1RenderTexture = std::make_shared<RenderTexture>(size, size);
  player2RenderTexture = std::make_shared<RenderTexture>(size, size);
  player1RenderTexture->name = "Preview1";
  player2RenderTexture->name = "Preview2";
  SetupPreviewCameras();
  SetupMaterials();
  SetupRawImages();
  SetAllPreviewsInactive();
  initialized_ = true;
}

void PreviewManager::SetupPreviewCameras() {
  int layer = Layers::Define("Preview");
  for (int p = 1; p <= 2; ++p) {
    Camera* cam = PreviewCamera(p);
    if (!cam) continue;
    cam->clearFlags = ClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 0};
    // The camera sees the preview layer alone, or nothing when the layer number is negative. The
    // shift is unsigned so that layer 31 stays well defined.
    cam->cullingMask = layer >= 0 ? static_cast<std::int32_t>(1u << layer) : 0;
    cam->targetTexture = p == 1 ? player1RenderTexture : player2RenderTexture;
    // Drawn on demand (UpdatePreviewUI), not by the frame's camera pass.
    cam->set_enabled(false);
  }
}

void PreviewManager::SetupMaterials() {
  // Each preview model gets its own material copy, so tinting a preview leaves
  // the shared materials of the scene alone.
  for (int p = 1; p <= 2; ++p) {
    GameObject* o = PreviewObject(p);
    if (!o) continue;
    std::vector<MeshRenderer*> rs;
    o->GetComponentsInChildren(rs, true);
    for (MeshRenderer* r : rs) r->material();
  }
}

void PreviewManager::SetupRawImages() {
  if (player1PreviewImage) player1PreviewImage->texture = player1RenderTexture;
  if (player2PreviewImage) player2PreviewImage->texture = player2RenderTexture;
}

void PreviewManager::SetAllPreviewsInactive() {
  for (GameObject* g : {player1PreviewObject.Get(), player2PreviewObject.Get()})
    if (g && g->activeSelf()) g->SetActive(false);
  for (RawImage* i : {player1PreviewImage.Get(), player2PreviewImage.Get()})
    if (i && i->gameObject()->activeSelf()) i->gameObject()->SetActive(false);
}

void PreviewManager::SetActiveShopPanel(Component* m, int p) {
  activeShopManager = m;
  activePlayerID = p;
  auto show = [](GameObject* g) { if (g && !g->activeSelf()) g->SetActive(true); };
  auto hide = [](GameObject* g) { if (g && g->activeSelf()) g->SetActive(false); };
  if (p == 1 || p == 2) {
    GameObject* mine = PreviewObject(p);
    GameObject* other = PreviewObject(p == 1 ? 2 : 1);
    RawImage* myImage = p == 1 ? player1PreviewImage.Get() : player2PreviewImage.Get();
    RawImage* otherImage = p == 1 ? player2PreviewImage.Get() : player1PreviewImage.Get();
    // Activation comes before UpdatePreview, whose steps skip an object that is not active in the
    // hierarchy.
    show(mine);
    if (myImage) show(myImage->gameObject());
    // Only one shop is open at a time: the other player's preview goes away.
    hide(other);
    if (otherImage) hide(otherImage->gameObject());
  }
  UpdatePreview(p);
}

void PreviewManager::UpdatePreview(int p) {
  if (p != 1 && p != 2) return;
  // The order matters: the colour step tints the shown model only once the skin step has activated
  // it, and the camera draws last to catch both.
  int skin = ShownSkin(p);
  int colour = StoredColor(p);
  UpdateSkinPreview(p, skin);
  UpdateColorPreview(p, colour);
  UpdatePreviewUI(p);
}

void PreviewManager::UpdateSkinPreview(int p, int i) {
  GameObject* o = PreviewObject(p == 1 ? 1 : 2);
  if (!o || !o->activeInHierarchy()) return;
  GameObject* skins = SkinsOf(o);
  if (!skins) return;
  const auto& models = skins->transform()->children();
  int count = static_cast<int>(models.size());
  if (count == 0) return;
  int shown = ShownModel(i, count);
  for (int k = 0; k < count; ++k) {
    GameObject* g = models[static_cast<size_t>(k)]->gameObject();
    if (g->activeSelf() != (k == shown)) g->SetActive(k == shown);
  }
  // OnSkinChanged does not run the colour step, so the newly shown model is tinted here; otherwise
  // it would be rendered in whatever colour it had before.
  UpdateSkinMaterial(p, models[static_cast<size_t>(shown)]->gameObject());
}

void PreviewManager::UpdateColorPreview(int p, int i) {
  int pp = p == 1 ? 1 : 2;
  GameObject* o = PreviewObject(pp);
  if (!o) return;
  ColorManager* cm = FindActiveColorManager();
  Color c = ListedColor(cm, p, i);
  GameObject* skins = SkinsOf(o);
  if (!skins || !o->activeInHierarchy()) return;
  const auto& models = skins->transform()->children();
  if (models.empty()) return;
  int shown = ShownModel(ShownSkin(p), static_cast<int>(models.size()));
  GameObject* model = models[static_cast<size_t>(shown)]->gameObject();
  if (model->activeSelf()) TintRenderers(model, c, true);
}

void PreviewManager::UpdateSkinMaterial(int p, GameObject* model) {
  if (!model || !model->GetComponentInChildren<MeshRenderer>(true)) return;
  ColorManager* cm = FindActiveColorManager();
  // Without a colour shop ListedColor ignores the index, so 0 spares the preference lookup.
  TintRenderers(model, ListedColor(cm, p, cm ? StoredColor(p) : 0), true);
}

int PreviewManager::ShownSkin(int p) {
  const Ref<GameObject>* panels[] = {&shopSingle, &shopP1, &shopP2, &shopEndless};
  const Ref<Component>* managers[] = {&shopSingleManager, &shopP1Manager, &shopP2Manager, &shopEndlessManager};
  // Entry k of both arrays belongs to the same shop, so their orders must match. A skin page
  // counts only if it serves player p and is active; if none does, the stored skin is used.
  for (size_t k = 0; k < 4; ++k) {
    if (!Active(*panels[k]) || !*managers[k]) continue;
    auto* spm = dynamic_cast<ShopPanelManager*>(managers[k]->Get());
    SkinManager* sm = spm ? spm->skinManager.Get() : nullptr;
    if (sm && sm->playerID == p && sm->gameObject()->activeInHierarchy()) return sm->currentSelectedSkinIndex;
  }
  return Prefs::GetInt(SkinKey(p), 0);
}

ColorManager* PreviewManager::FindActiveColorManager() const {
  std::pair<const Ref<GameObject>*, const Ref<Component>*> shops[] = {
      {&shopSingle, &shopSingleManager}, {&shopP1, &shopP1Manager}, {&shopP2, &shopP2Manager}, {&shopEndless, &shopEndlessManager}};
  for (auto [panel, manager] : shops) {
    if (!Active(*panel) || !*manager) continue;
    // The first active shop that has a manager settles the answer, even when that is null. Its own
    // colorManager is preferred; without one, the first ColorManager found below the manager's
    // object is taken.
    if (auto* spm = dynamic_cast<ShopPanelManager*>(manager->Get()); spm && spm->colorManager) return spm->colorManager.Get();
    std::vector<ColorManager*> cms;
    (*manager)->gameObject()->GetComponentsInChildren(cms, false);
    return cms.empty() ? nullptr : cms.front();
  }
  return nullptr;
}

void PreviewManager::UpdatePreviewUI(int p) {
  Camera* cam = PreviewCamera(p == 1 ? 1 : 2);
  GameObject* o = PreviewObject(p == 1 ? 1 : 2);
  if (!cam || !o || !o->activeInHierarchy()) return;
  cam->Render();
  ++renders_;
}

int PreviewManager::ResolveDefaultColorIndex(int p) {
  int d = ColorManager::ResolveDefaultColorIndexForPlayer(p);
  // A negative default gives way to the player's fallback index, which is itself raised to 0 if
  // negative.
  return d >= 0 ? d : std::max(0, ColorManager::GetStaticFallbackDefaultIndex(p));
}

void PreviewManager::RotatePreviewObjects() {
  float deg = rotationSpeed * Time::deltaTime();
  // At 30 degrees per second a frame of 1/60 s turns the craft by 0.5 degrees. With game time
  // stopped the scaled delta is zero, so real time keeps the craft turning.
  if (Time::timeScale() <= 0) deg = rotationSpeed * Time::unscaledDeltaTime();
  for (GameObject* g : {player1PreviewObject.Get(), player2PreviewObject.Get()})
    if (g && g->activeInHierarchy()) g->transform()->Rotate({0, deg, 0});
}

void PreviewManager::CheckPanelStatus() {
  // If several panels are active the earlier test wins, so an open P1 shop shows player 1 even
  // while the P2 shop is open too.
  if (Active(shopSingle) || Active(shopP1)) SetActiveShopPanel(nullptr, 1);
  else if (Active(shopP2)) SetActiveShopPanel(nullptr, 2);
  else if (Active(shopEndless)) SetActiveShopPanel(nullptr, 1);
  else SetAllPreviewsInactive();
}

void PreviewManager::Update() {
  // Turning first lets the render started by CheckPanelStatus show this frame's angle.
  if (autoRotate) RotatePreviewObjects();
  CheckPanelStatus();
}

void PreviewManager::OnSkinChanged(int p, int i) {
  UpdateSkinPreview(p, i);
  UpdatePreviewUI(p);
}
void PreviewManager::OnColorChanged(int p, int i) {
  // The given index is shown at once; while a shop shows this player, the next Update goes back to
  // the stored colour.
  UpdateColorPreview(p, i);
  UpdatePreviewUI(p);
}
void PreviewManager::OnPlayerSelectionChanged(int p) { UpdatePreview(p); }

}  // namespace hw
