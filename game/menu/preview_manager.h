#pragma once
// The rotating 3D previews of the shop: one preview craft per player (its child
// "Skins" holds one model per skin, in skin order), drawn by that player's
// preview camera into a 256 x 256 render target that a raw image shows on the
// shop panel. While a shop is open the shown player's preview is rebuilt and
// rendered every frame; with no shop open both previews are hidden.
//
// A stored skin or colour index outside the catalogue is clamped to it (the last
// entry for a too-large one, the first for a negative one: CatalogueIndex), as
// the player selector and the play scenes' craft do; without an active colour
// shop the player's fallback colour is shown.
//
// A locked skin clicked in the open shop is tried on: the preview shows it while
// that shop's skin page is open, although the stored index ("Player{p}_SkinIndex")
// still names the equipped skin; the stored index changes only when a skin is
// bought or equipped.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "engine/scene_render/camera.h"
#include "engine/ui/ui_image.h"
#include "game/menu/shop_data.h"

namespace hw {

class ColorManager;
class MeshRenderer;

class PreviewManager : public Component {
 public:
  Ref<GameObject> player1PreviewObject;
  Ref<GameObject> player2PreviewObject;
  Ref<Camera> player1PreviewCamera;
  Ref<Camera> player2PreviewCamera;
  Ref<RawImage> player1PreviewImage;
  Ref<RawImage> player2PreviewImage;
  Ref<Component> shopSingleManager;
  Ref<Component> shopP1Manager;
  Ref<Component> shopP2Manager;
  Ref<Component> shopEndlessManager;
  Ref<GameObject> shopSingle;
  Ref<GameObject> shopP1;
  Ref<GameObject> shopP2;
  Ref<GameObject> shopEndless;
  float rotationSpeed = 30.0f;
  bool autoRotate = true;
  // Pixel size of the render targets.
  int renderTextureSize = 256;

  std::shared_ptr<RenderTexture> player1RenderTexture;
  std::shared_ptr<RenderTexture> player2RenderTexture;
  Ref<Component> activeShopManager;
  int activePlayerID = 1;

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  void InitializePreviewSystem();
  void SetupPreviewCameras();
  void SetupMaterials();
  void SetupRawImages();
  void SetAllPreviewsInactive();
  void SetActiveShopPanel(Component* shopManager, int playerID);
  void SetActiveShopPanelOp(int playerID) { SetActiveShopPanel(nullptr, playerID); }
  void UpdatePreview(int playerID);
  void UpdateSkinPreview(int playerID, int skinIndex);
  void UpdateColorPreview(int playerID, int colorIndex);
  void UpdateSkinMaterial(int playerID, GameObject* skinObject);
  ColorManager* FindActiveColorManager() const;
  void UpdatePreviewUI(int playerID);
  static int ResolveDefaultColorIndex(int playerId);
  void RotatePreviewObjects();
  void CheckPanelStatus();
  void OnSkinChanged(int playerID, int skinIndex);
  void OnColorChanged(int playerID, int colorIndex);
  void OnPlayerSelectionChanged(int playerID);
  void TestPlayer1Preview() { SetActiveShopPanel(nullptr, 1); }
  void TestPlayer2Preview() { SetActiveShopPanel(nullptr, 2); }

  // How many preview renders ran (for checks and benchmarks).
  int RenderCount() const { return renders_; }

 private:
  GameObject* PreviewObject(int p) const { return p == 1 ? player1PreviewObject.Get() : player2PreviewObject.Get(); }
  Camera* PreviewCamera(int p) const { return p == 1 ? player1PreviewCamera.Get() : player2PreviewCamera.Get(); }
  // The model the stored index shows (clamped to the models).
  static int ShownModel(int index, int count) { return CatalogueIndex(index, count); }
  // The preference keys of players 1 and 2, made once (the previews read them every frame).
  const std::string& SkinKey(int p);
  // The skin shown for player p: while an open shop's skin page serves p, the skin
  // clicked there (a locked one is tried on); otherwise the stored, equipped one.
  int ShownSkin(int p);
  const std::string& ColorKey(int p);
  int StoredColor(int p);
  std::string skinKeys_[2], colorKeys_[2];
  bool initialized_ = false;
  int renders_ = 0;
};

}  // namespace hw
