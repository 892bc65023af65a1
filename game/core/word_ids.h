#pragma once
// Word identifiers: every text the player reads is named by one of these and
// looked up in the localization table. The values are the table's row numbers
// and must never be renumbered.
#include <optional>
#include <span>
#include <string_view>

namespace hw {

// clang-format off
enum class WordIDs : int {
  CORRECT = 0, CLASSIC = 1, ENDLESS = 2, RACING = 3, BEST = 4, PLAY = 5, SHOP = 6, Madeby = 7,
  LEVELCOMPLETED = 8, CONTINUE = 9,
  XAWARD = 10, SPACE = 11, NEXTLEVEL = 12, MAINMENU = 13, LEVEL = 14, FAIL = 15, RESTART = 16,
  PAUSED = 17, REVIVAL = 18, START = 19,
  SELECTED = 20, NOTENOUGHMONEY = 21, Watchadsandearnextramoney = 22, NOTHANKS = 23, LEVEL1 = 24,
  LEVEL2 = 25, LEVEL3 = 26, LEVEL4 = 27, LEVEL5 = 28, LEVEL6 = 29,
  LEVEL7 = 30, LEVEL8 = 31, LEVEL9 = 32, LEVEL10 = 33, EASY = 34, SELECTLEVELS = 35, NORMAL = 36,
  HARD = 37, EXTREME = 38, INSANE = 39,
  BESTSCORE = 40, YOURSCORE = 41, SELECT = 42, PLAYERS = 43, CUSTOMIZE = 44, WINNERS = 45,
  PLAYER1 = 46, PLAYER2 = 47, PLAYER3 = 48, PLAYER4 = 49,
  FAILALLPLAYERS = 50, WSPACE = 51, UPARROW = 52, PAUSEP = 53, ALLLEVELCOMPLETED = 54, LOCKED = 55,
  TRYNOW = 56, RAUND = 57, PLAY2PLAYER = 58, MOREGAMES = 59,
  PLAYNOW = 60, GET2X = 61, UPGRADE1 = 62, UPGRADE2 = 63, UPGRADE3 = 64, UPGRADE4 = 65,
  UPGRADE5 = 66, UPGRADE6 = 67, UPGRADE7 = 68, UPGRADE8 = 69,
  UPGRADE9 = 70, UPGRADE10 = 71, UPGRADE11 = 72, UPGRADE12 = 73, UPGRADE13 = 74, UPGRADE14 = 75,
  UPGRADE15 = 76, UPGRADE16 = 77, UPGRADE17 = 78, WRONGANSWER = 79,
  WATCHAD = 80, FAILaa = 81, Test_ID = 82, WINNER = 83, TIMEISUP = 84, DRAW = 85, SETTINGS = 86,
  GRAPHICQUALITY = 87, LOW = 88, MID = 89,
  HIGH = 90, LANGUAGES = 91, SOUND = 92, MUSIC = 93, BACK = 94, COLOR = 95, ARROW = 96,
  COMPLETED = 97, CLAIM5X = 98, COLLECTEDGEMS = 99,
  FAILED = 100, REVIVE = 101, LANGS = 102, LOADING = 103, LANGNAMES = 104,
  HINT_LOADING_001 = 105, HINT_LOADING_002 = 106, HINT_LOADING_003 = 107, HINT_LOADING_004 = 108,
  HINT_LOADING_005 = 109, HINT_LOADING_006 = 110, HINT_LOADING_007 = 111, HINT_LOADING_008 = 112,
  HINT_LOADING_009 = 113, HINT_LOADING_010 = 114, HINT_LOADING_011 = 115, HINT_LOADING_012 = 116,
  HINT_LOADING_013 = 117, HINT_LOADING_014 = 118, HINT_LOADING_015 = 119, HINT_LOADING_016 = 120,
  HINT_LOADING_017 = 121, HINT_LOADING_018 = 122, HINT_LOADING_019 = 123, HINT_LOADING_020 = 124,
  HINT_LOADING_021 = 125, HINT_LOADING_022 = 126, HINT_LOADING_023 = 127, HINT_LOADING_024 = 128,
  HINT_LOADING_025 = 129,
  CONTROLS = 130, CLICKTOSTART = 131, TOUCHTOSTART = 132, CHECKPOINT = 133, XACTIVE = 134,
  // Words of this game beside the original table, appended as they came.
  ATTEMPT = 135, NEARMISS = 136, HOLDTOCLIMB = 137, LETGOTODIVE = 138,
  SKIN_DART = 139, SKIN_FALCON = 140, SKIN_HORNET = 141, SKIN_MANTA = 142, SKIN_BIPLANE = 143,
  SKIN_ROCKET = 144, SKIN_SAUCER = 145, SKIN_GLIDER = 146, SKIN_TWINBOOM = 147, SKIN_ARROWHEAD = 148,
  SKIN_RINGWING = 149, SKIN_DRAGONFLY = 150, NOTSAVED = 151,
  WATCHREPLAY = 152, REPLAY = 153, SKIP = 154, OLDREPLAY = 155,
};
// clang-format on

inline constexpr int kWordIDCount = 156;
inline constexpr WordIDs kFirstLoadingHint = WordIDs::HINT_LOADING_001;
inline constexpr int kLoadingHintCount = 25;

// "LEVEL" for WordIDs::LEVEL; empty for a value outside 0..kWordIDCount-1.
std::string_view WordIDName(WordIDs id);
// Exact, case-sensitive match ("Madeby", not "MADEBY").
std::optional<WordIDs> WordIDFromName(std::string_view name);
// Every name, indexed by value (what the localization table is keyed by).
std::span<const std::string_view> WordIDNames();

}  // namespace hw
