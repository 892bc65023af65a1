/*
 * Builds the indexed preference keys and, in the other direction, tells the stored type of a given
 * key. The builders join fixed text with a decimal index; TypeOfKey compares a key with the fixed
 * names and takes indexed ones apart through MatchesIndexed and IsIndex. Both directions spell the
 * indexed prefixes separately, so a new or renamed indexed key has to be entered in both, or
 * TypeOfKey does not recognise it.
 */
#include "game/core/pref_keys.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

namespace hw::keys {

FixedKey LevelProgressKey(int levelIndex) {
  // to_chars, not snprintf: the browser build's printf is many times slower.
  constexpr std::string_view prefix = "LevelProgress_";
  // The prefix takes 14 characters and an int at most 11 ("-2147483648"), so 25 of the 32 bytes
  // are used at most and the zeroed rest ends the text.
  FixedKey k{};
  std::memcpy(k.text, prefix.data(), prefix.size());
  const auto end = std::to_chars(k.text + prefix.size(), k.text + sizeof k.text, levelIndex).ptr;  // an int always fits
  k.size = static_cast<std::size_t>(end - k.text);
  return k;
}
std::string LevelProgress(int levelIndex) { return std::string(std::string_view(LevelProgressKey(levelIndex))); }
std::string PlayerSkinIndex(int player) { return "Player" + std::to_string(player) + "_SkinIndex"; }
std::string PlayerColorIndex(int player) { return "Player" + std::to_string(player) + "_ColorIndex"; }
std::string Player1SkinUnlocked(int skinIndex) { return "Player1_Skin" + std::to_string(skinIndex) + "_Unlocked"; }
std::string Player2SkinUnlocked(int skinIndex) { return "Player2_Skin" + std::to_string(skinIndex) + "_Unlocked"; }
std::string LevelAttempts(int levelIndex) { return "LevelAttempts_" + std::to_string(levelIndex); }
std::string TwoPlayerAttempts(int levelIndex) { return "TwoPlayerAttempts_" + std::to_string(levelIndex); }
std::string AssistInputMode(int player) { return "AssistInputMode_" + std::to_string(player); }
std::string AssistClimbKey(int player) { return "AssistClimbKey_" + std::to_string(player); }

namespace {

// True when text is a plain decimal index: digits, no sign, no leading zero.
bool IsIndex(std::string_view text) {
  // Nine digits always fit an int, while ten could pass 2147483647.
  if (text.empty() || text.size() > 9) return false;
  // "0" is an index but "07" is not: the builders write no leading zeros, so such a key is not one
  // of theirs.
  if (text.size() > 1 && text[0] == '0') return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// key = prefix + index + suffix, with the index as above.
bool MatchesIndexed(std::string_view key, std::string_view prefix, std::string_view suffix) {
  // The <= demands at least one character for the index and keeps the lengths below from wrapping
  // under zero. "Skin_Unlocked", with nothing between prefix and suffix, stops here.
  if (key.size() <= prefix.size() + suffix.size()) return false;
  if (key.substr(0, prefix.size()) != prefix || key.substr(key.size() - suffix.size()) != suffix) return false;
  return IsIndex(key.substr(prefix.size(), key.size() - prefix.size() - suffix.size()));
}

}  // namespace

std::optional<KeyType> TypeOfKey(std::string_view key) {
  static constexpr std::array<std::string_view, 10> kInts = {
      kCoin,         kLevelIndex, kBestScore, kReturnFromGame,  kOpenPanelMode,
      kQualityLevel, kSfxVol,     kFrameRate, kEndlessAttempts, kReplayGhosts};
  static constexpr std::array<std::string_view, 6> kAssistInts = {kAssistGameSpeed,      kAssistReduceMotion,
                                                                  kAssistReduceFlashing, kAssistHighContrast,
                                                                  kAssistTextSize,       kAssistSoundCues};
  static constexpr std::array<std::string_view, 5> kFloats = {kCheckpointX, kCheckpointY, kBestScoreMeter,
                                                              kMusicVolume, kSfxVolume};
  for (std::string_view k : kInts)
    if (key == k) return KeyType::Int;
  for (std::string_view k : kFloats)
    if (key == k) return KeyType::Float;
  if (MatchesIndexed(key, "LevelProgress_", "")) return KeyType::Float;
  if (MatchesIndexed(key, "LevelAttempts_", "") || MatchesIndexed(key, "TwoPlayerAttempts_", "")) return KeyType::Int;
  for (std::string_view k : kAssistInts)
    if (key == k) return KeyType::Int;
  if (key == kAssistPauseKey) return KeyType::String;
  // Written out instead of matched as an index because a player is only 1 or 2:
  // "AssistInputMode_3" gets no type.
  if (key == "AssistInputMode_1" || key == "AssistInputMode_2") return KeyType::Int;
  if (key == "AssistClimbKey_1" || key == "AssistClimbKey_2") return KeyType::String;
  for (std::string_view player : {std::string_view("Player1_"), std::string_view("Player2_")}) {
    if (key.substr(0, player.size()) != player) continue;
    std::string_view rest = key.substr(player.size());
    if (rest == "SkinIndex" || rest == "ColorIndex") return KeyType::Int;
    // "Player2_Skin3_Unlocked" arrives here as "Skin3_Unlocked"; the "3" left in the middle is an
    // index, so the type is Int.
    if (MatchesIndexed(rest, "Skin", "_Unlocked")) return KeyType::Int;
  }
  return std::nullopt;
}

}  // namespace hw::keys
