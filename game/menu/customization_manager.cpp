/*
 * Reads each player's stored skin and colour indices and applies them to the models of the running
 * scene. Awake claims the single instance and settles the scene type, which Start then needs to
 * decide whether player 2 is dressed. Skins are applied by switching models on and off, colours by
 * tinting renderers, and the manual calls repeat the same steps for one player.
 */
#include "game/menu/customization_manager.h"

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"
#include "game/core/single_instance.h"
#include "game/menu/color_manager.h"

namespace hw {

CustomizationManager* CustomizationManager::Instance() { return SingleInstance<CustomizationManager>::Get(); }

void CustomizationManager::Awake() {
  if (!SingleInstance<CustomizationManager>::Claim(this)) {
    Destroy(gameObject());
    return;
  }
  DetectSceneType();
}

void CustomizationManager::OnDestroy() { SingleInstance<CustomizationManager>::Release(this); }

void CustomizationManager::DetectSceneType() {
  const std::string& name = scenes::ActiveSceneName();
  isMultiplayerScene = scenes::IsTwoPlayer(name);
  // The flags exclude each other: a two-player scene is not marked endless, whatever IsEndless
  // says of its name.
  isEndlessScene = !isMultiplayerScene && scenes::IsEndless(name);
}

void CustomizationManager::Start() { ApplyAllCustomizations(); }

void CustomizationManager::ApplyAllCustomizations() {
  ApplyPlayerCustomization(1, player1SkinsParent.Get(), player1SkinObjects, ColorTarget(1), player1AvailableColors);
  if (isMultiplayerScene && player2)
    ApplyPlayerCustomization(2, player2SkinsParent.Get(), player2SkinObjects, ColorTarget(2), player2AvailableColors);
}

GameObject* CustomizationManager::ColorTarget(int p) const {
  GameObject* t = p == 1 ? player1TargetMaterial.Get() : player2TargetMaterial.Get();
  if (t) return t;
  return p == 1 ? player1SkinsParent.Get() : player2SkinsParent.Get();
}

void CustomizationManager::ApplyPlayerCustomization(int p, GameObject* skinsParent, const std::vector<Ref<GameObject>>& skinObjects,
                                                    GameObject* target, const std::vector<Color>& colours) {
  ApplySkinFromPreferences(p, skinsParent, skinObjects);
  ApplyColorFromPreferences(p, target, colours);
}

int CustomizationManager::ShownSkin(int stored, int count) { return CatalogueIndex(stored, count); }

Color CustomizationManager::ColorFor(int p, int stored, const std::vector<Color>& colours) {
  // With 5 colours a stored 9 gives k = 4. A negative k means there is no entry to read.
  int k = CatalogueIndex(stored, static_cast<int>(colours.size()));
  return k >= 0 ? colours[static_cast<size_t>(k)] : ColorManager::GetStaticFallbackColorValue(p);
}

void CustomizationManager::ApplySkinFromPreferences(int p, GameObject* parent, const std::vector<Ref<GameObject>>& models) {
  int index = Prefs::GetInt(keys::PlayerSkinIndex(p), 0);
  // A filled model list wins, and the parent's children are then not looked at.
  if (!models.empty()) {
    int shown = ShownSkin(index, static_cast<int>(models.size()));
    // An empty entry is skipped but keeps its position, so the stored index still matches the
    // models after it.
    for (size_t k = 0; k < models.size(); ++k)
      if (models[k]) models[k]->SetActive(static_cast<int>(k) == shown);
    return;
  }
  if (!parent) return;
  const auto& children = parent->transform()->children();
  int shown = ShownSkin(index, static_cast<int>(children.size()));
  // Every child but the shown one is switched off, so the parent should hold nothing but skin
  // models.
  for (size_t k = 0; k < children.size(); ++k) children[k]->gameObject()->SetActive(static_cast<int>(k) == shown);
}

void CustomizationManager::ApplyColorFromPreferences(int p, GameObject* target, const std::vector<Color>& colours) {
  int index = Prefs::GetInt(keys::PlayerColorIndex(p), ColorManager::ResolveDefaultColorIndexForPlayer(p));
  if (!target) return;
  Color c = ColorFor(p, index, colours);
  // Inactive models are tinted too, so one that is switched on later already wears the colour.
  TintRenderers(target, c, true);
}

// The skin index passed in is ignored: the stored one is applied, so a caller must store the new
// choice first.
void CustomizationManager::ApplySkinManually(int p, int) {
  if (p == 2 && isMultiplayerScene) ApplySkinFromPreferences(2, player2SkinsParent.Get(), player2SkinObjects);
  else ApplySkinFromPreferences(1, player1SkinsParent.Get(), player1SkinObjects);
}

void CustomizationManager::ApplyColorManually(int p, int) {
  if (p == 2 && isMultiplayerScene) ApplyColorFromPreferences(2, ColorTarget(2), player2AvailableColors);
  else ApplyColorFromPreferences(1, ColorTarget(1), player1AvailableColors);
}

}  // namespace hw
