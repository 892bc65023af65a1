/*
 * Turns a click on a colour button into a stored index, a tinted preview craft and refreshed menu
 * swatches. Start fills the colour list first, because the range checks and default lookups depend
 * on its size. Two indices carry the state: currentSelectedColorIndex is the pick on screen and
 * currentColorIndex the one last stored, and the action buttons show whether they agree. The
 * default lookup for a player is static, so it can be asked for without holding a manager.
 */
#include "game/menu/color_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/registry.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/core/pref_keys.h"
#include "game/menu/menu_manager.h"

namespace hw {

// A null root does nothing, so callers can pass an unset reference. Clearing the shared list first
// keeps renderer pointers from an earlier call out of this one.
void TintRenderers(GameObject* root, Color c, bool includeInactive) {
  if (!root) return;
  // Reused between calls (the previews tint every frame; everything runs on the main thread).
  static std::vector<MeshRenderer*> rs;
  rs.clear();
  root->GetComponentsInChildren(rs, includeInactive);
  for (MeshRenderer* r : rs)
    if (Material* m = r->material()) m->SetMainColor(c);
}

void ColorManager::Start() {
  InitializeColors();
  LoadColorFromPreferences();
  // The lambda copies i, so each button keeps its own colour index. An empty slot is skipped but
  // still uses up its index, which keeps buttons and colours aligned.
  for (size_t i = 0; i < colorButtons.size(); ++i)
    if (Button* b = colorButtons[i].Get()) b->onClick.AddListener(this, [this, i] { SelectColor(static_cast<int>(i)); });
  if (selectButton)
    selectButton->onClick.AddListener(this, [this] {
      SelectCurrentColor();
      UpdateColorButtons();
      UpdateActionButtonsForSelectedColor();
    });
  UpdateColorButtons();
  UpdateActionButtonsForSelectedColor();
}

// A list that already has entries is kept. Otherwise 12 entries are built whose names count from 1
// and indices from 0: entry 9 is named "10" and gets {1, 0.5, 0}.
void ColorManager::InitializeColors() {
  if (!colorDataArray.empty()) return;
  colorDataArray.resize(12);
  for (int i = 0; i < 12; ++i) {
    ColorData& c = colorDataArray[static_cast<size_t>(i)];
    c.colorName = std::to_string(i + 1);
    c.colorIndex = i;
    c._colorValue = GetDefaultColor(i);
    c.isDefaultColor = (i == 0);
  }
}

Color ColorManager::GetDefaultColor(int index) {
  static const Color table[12] = {
      {1, 0, 0, 1}, {0, 0, 1, 1},   {0, 1, 0, 1}, {1, 0.92156863f, 0.015686275f, 1}, {0, 1, 1, 1},     {1, 0, 1, 1},
      {1, 1, 1, 1}, {0, 0, 0, 1},   {0.5f, 0.5f, 0.5f, 1}, {1, 0.5f, 0, 1},          {0.5f, 0, 1, 1}, {0, 1, 0.5f, 1}};
  return index >= 0 && index < 12 ? table[index] : Color{1, 1, 1, 1};
}

int ColorManager::GetStaticFallbackDefaultIndex(int id) {
  return id == 2 ? keys::kFallbackColorIndexPlayer2 : keys::kFallbackColorIndexPlayer1;
}

Color ColorManager::GetStaticFallbackColorValue(int id) {
  return id == 2 ? Color{0, 0, 1, 1} : Color{1, 0.92156863f, 0.015686275f, 1};
}

// An id other than 1 or 2 gives -1, and so does a default outside a filled list: index 10 passes
// with 12 colours but gives -1 with 8. While the list is empty there is no range to test, so the
// configured index is returned as it is.
int ColorManager::GetPlayerDefaultColorIndex(int id) const {
  if (id != 1 && id != 2) return -1;
  int idx = id == 2 ? player2DefaultColorIndex : player1DefaultColorIndex;
  if (!colorDataArray.empty()) return ValidIndex(idx) ? idx : -1;
  return idx;
}

int ColorManager::ValidateColorIndex(int index) const {
  if (colorDataArray.empty()) return index;
  return ValidIndex(index) ? index : -1;
}

int ColorManager::FindDefaultColorIndex() const {
  for (size_t i = 0; i < colorDataArray.size(); ++i)
    if (colorDataArray[i].isDefaultColor) return static_cast<int>(i);
  return -1;
}

// A stored index is taken without a range check. With nothing stored, the order is the player's
// own default, then the first entry flagged as default, then 0. The result is written back, so
// later readers of the key find the same index.
void ColorManager::LoadColorFromPreferences() {
  std::string key = keys::PlayerColorIndex(playerID);
  if (Prefs::HasKey(key)) {
    currentColorIndex = currentSelectedColorIndex = Prefs::GetInt(key, 0);
    return;
  }
  int d = GetPlayerDefaultColorIndex(playerID);
  if (d < 0) d = FindDefaultColorIndex();
  if (d < 0) d = 0;
  currentColorIndex = currentSelectedColorIndex = d;
  Prefs::SetInt(key, d);
  Prefs::Flush();
}

// Inactive managers are asked too, since a shop panel may be closed. The first usable answer wins,
// and the fixed fallback covers a scene without managers.
int ColorManager::ResolveDefaultColorIndexForPlayer(int p) {
  for (ColorManager* c : FindObjectsOfType<ColorManager>(true)) {
    int d = c->GetPlayerDefaultColorIndex(p);
    if (d >= 0) return d;
  }
  return GetStaticFallbackDefaultIndex(p);
}

void ColorManager::SelectColor(int i) {
  if (!ValidIndex(i)) return;
  currentSelectedColorIndex = i;
  UpdateColorButtons();
  UpdateActionButtonsForSelectedColor();
  UpdatePreviewMaterial(i);
  UpdatePreviewForCurrentPlayer();
  SelectCurrentColor();
  UpdateColorButtons();
  UpdateActionButtonsForSelectedColor();
  // Must follow SelectCurrentColor: the menu reads the colour index back from Prefs and would
  // otherwise draw the previous choice.
  NotifyMenuPreview();
}

void ColorManager::ConfirmColorSelection() {
  if (ValidIndex(currentSelectedColorIndex)) SelectCurrentColor();
}

// Makes the two indices equal before the buttons are refreshed, so selectedButton replaces
// selectButton.
void ColorManager::SelectCurrentColor() {
  currentColorIndex = currentSelectedColorIndex;
  Prefs::SetInt(keys::PlayerColorIndex(playerID), currentColorIndex);
  Prefs::Flush();
  UpdateColorButtons();
  UpdateActionButtonsForSelectedColor();
  UpdatePreviewMaterial(currentColorIndex);
  UpdatePreviewForCurrentPlayer();
}

void ColorManager::UpdateColorButtons() {
  for (size_t i = 0; i < colorButtons.size() && i < colorDataArray.size(); ++i) {
    Button* b = colorButtons[i].Get();
    if (!b) continue;
    for (Transform* c : b->transform()->children())
      if (c->gameObject()->name() == "Selected") c->gameObject()->SetActive(static_cast<int>(i) == currentSelectedColorIndex);
  }
}

// Both buttons are hidden before one is shown, so they are not visible together even if one of
// them is unset.
void ColorManager::UpdateActionButtonsForSelectedColor() {
  if (selectButton) selectButton->gameObject()->SetActive(false);
  if (selectedButton) selectedButton->gameObject()->SetActive(false);
  bool same = currentSelectedColorIndex == currentColorIndex;
  if (same && selectedButton) selectedButton->gameObject()->SetActive(true);
  if (!same && selectButton) selectButton->gameObject()->SetActive(true);
}

void ColorManager::UpdateColorValue(int i, Color c) {
  if (!ValidIndex(i)) return;
  colorDataArray[static_cast<size_t>(i)]._colorValue = c;
  UpdateColorButtons();
}

void ColorManager::UpdatePreviewMaterial(int i) {
  if (!ValidIndex(i)) return;
  GameObject* target = playerID == 1 ? player1PreviewMaterial.Get() : player2PreviewMaterial.Get();
  Color c = colorDataArray[static_cast<size_t>(i)]._colorValue;
  // The preview is tinted opaque, whatever alpha the list entry holds.
  c.a = 1;
  TintRenderers(target, c);
}

void ColorManager::UpdatePreviewForCurrentPlayer() {
  MenuManager* menu = FindObjectOfType<MenuManager>();
  if (menu && menu->previewManager) Registry::CallOp(menu->previewManager.Get(), "UpdatePreview", playerID);
}

void ColorManager::NotifyMenuPreview() {
  if (MenuManager* menu = FindObjectOfType<MenuManager>()) menu->UpdatePlayerSelectorPreviews();
}

}  // namespace hw
