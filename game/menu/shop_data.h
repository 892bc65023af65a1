#pragma once
// The records of the two shops, set up in the scene: one SkinData per craft
// skin and one ColorData per colour, index = position in the list.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/sprite.h"

namespace hw {

struct SkinData {
  std::string skinName;
  SpriteRef skinImage;
  Ref<GameObject> skinObject;  // the skin's model; the shop itself does not use it
  int skinIndex = 0;
  int skinPrice = 1;
  bool isUnlocked = false;     // recomputed from the preference store
  bool isAdRequired = false;
  int adCount = 2;
  bool isCoinPurchase = true;
  bool isDefaultSkin = false;
};

struct ColorData {
  std::string colorName;
  SpriteRef colorImage;
  Color _colorValue = Color::White();
  int colorIndex = 0;
  bool isDefaultColor = false;

  Color colorValue() const { return _colorValue; }
  void set_colorValue(Color c) { _colorValue = c; }
};

// The one rule for a stored skin or colour index outside the catalogue, used by
// the player selector, the shop previews and the play scenes' craft alike: a
// too-large index shows the last entry, a negative one the first. -1 only for
// an empty catalogue.
inline int CatalogueIndex(int stored, int count) {
  if (count <= 0) return -1;
  return stored < 0 ? 0 : stored >= count ? count - 1 : stored;
}

// Registers both records with the scene reader (idempotent).
void RegisterShopRecords();

}  // namespace hw
