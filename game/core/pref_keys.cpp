#include "game/core/pref_keys.h"

namespace hw::keys {

std::string LevelProgress(int levelIndex) { return "LevelProgress_" + std::to_string(levelIndex); }
std::string PlayerSkinIndex(int player) { return "Player" + std::to_string(player) + "_SkinIndex"; }
std::string PlayerColorIndex(int player) { return "Player" + std::to_string(player) + "_ColorIndex"; }
std::string Player1SkinUnlocked(int skinIndex) { return "Player1_Skin" + std::to_string(skinIndex) + "_Unlocked"; }
std::string Player2SkinUnlocked(int skinIndex) { return "Player2_Skin" + std::to_string(skinIndex) + "_Unlocked"; }

}  // namespace hw::keys
