#pragma once
// Every preference key the game reads or writes. Keys with an index are formatted
// with the plain decimal index: LevelProgress(0) is "LevelProgress_0".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hw::keys {

inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kLevelIndex = "LevelIndex";
inline constexpr const char* kCheckpointX = "CheckpointX";
inline constexpr const char* kCheckpointY = "CheckpointY";
inline constexpr const char* kBestScore = "BestScore";
inline constexpr const char* kBestScoreMeter = "BestScoreMeter";
inline constexpr const char* kReturnFromGame = "MM_ReturnFromGame";
inline constexpr const char* kOpenPanelMode = "MM_OpenPanelMode";
inline constexpr const char* kMusicVolume = "SM_Music01";
inline constexpr const char* kSfxVolume = "SM_Sfx01";
inline constexpr const char* kQualityLevel = "QualityLevel";
inline constexpr const char* kSfxVol = "SfxVol";
// The player's frame-rate choice (this build's own key): 60 or 120 frames a second,
// 0 for the display's own rate. Absent: each scene's own target (the craft's 60).
inline constexpr const char* kFrameRate = "FrameRate";
// 0: no ghost of the best run flies beside the craft (absent: ghosts on).
inline constexpr const char* kReplayGhosts = "Replay_Ghosts";
// The assist and accessibility settings (this build's own keys, game/core/assist_settings.h).
inline constexpr const char* kAssistGameSpeed = "AssistGameSpeed";            // int, percent 50..100 by 10
inline constexpr const char* kAssistPauseKey = "AssistPauseKey";              // string, a key name
inline constexpr const char* kAssistReduceMotion = "AssistReduceMotion";      // int, 0 or 1
inline constexpr const char* kAssistReduceFlashing = "AssistReduceFlashing";  // int, 0 or 1
inline constexpr const char* kAssistHighContrast = "AssistHighContrast";      // int, 0 or 1
inline constexpr const char* kAssistTextSize = "AssistTextSize";              // int, percent 100, 125 or 150
inline constexpr const char* kAssistSoundCues = "AssistSoundCues";            // int, 0 or 1

// Defaults readers pass for absent keys.
inline constexpr float kDefaultMusicVolume = 0.8f;
inline constexpr float kDefaultSfxVolume = 1.0f;
inline constexpr int kDefaultOpenPanelMode = 1;
// Colour indexes used when no colour shop resolves a player's default.
inline constexpr int kFallbackColorIndexPlayer1 = 4;
inline constexpr int kFallbackColorIndexPlayer2 = 10;

std::string LevelProgress(int levelIndex);           // "LevelProgress_{0}"
// The same key in a buffer of its own, for paths that run every frame (a level's
// progress is saved as it grows): no heap, whatever the index.
struct FixedKey {
  char text[32];
  std::size_t size;
  operator std::string_view() const { return {text, size}; }
};
FixedKey LevelProgressKey(int levelIndex);
std::string PlayerSkinIndex(int player);             // "Player{0}_SkinIndex"
std::string PlayerColorIndex(int player);            // "Player{0}_ColorIndex"
std::string Player1SkinUnlocked(int skinIndex);      // "Player1_Skin{0}_Unlocked"
std::string Player2SkinUnlocked(int skinIndex);      // "Player2_Skin{0}_Unlocked"
// Per player (1 or 2): the input mode (int: 0 hold, 1 toggle, 2 any key) and the
// remapped climb key (string, a key name as KeyName spells it).
std::string AssistInputMode(int player);  // "AssistInputMode_{0}"
std::string AssistClimbKey(int player);   // "AssistClimbKey_{0}"

// Keys of this game beside the original ones: runs started ("ATTEMPT 7"), per level
// of the level scene, per level of the two-player scene, and in the endless scene.
std::string LevelAttempts(int levelIndex);      // "LevelAttempts_{0}"
std::string TwoPlayerAttempts(int levelIndex);  // "TwoPlayerAttempts_{0}"
inline constexpr const char* kEndlessAttempts = "EndlessAttempts";

// The stored type of a key from the list above, indexed keys included (an index is
// plain decimal without leading zeros; a player is 1 or 2); nothing for any other key.
enum class KeyType { Int, Float, String };
std::optional<KeyType> TypeOfKey(std::string_view key);

}  // namespace hw::keys
