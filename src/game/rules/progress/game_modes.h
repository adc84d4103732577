#pragma once
// The three game modes, the level numbers, and the titles the screens show
// for them. Titles come from the keys before the first section of
// data/translation.ini.

enum GameMode : int {
  kGameModeNormal = 0,
  kGameModeMulticlick = 1,
  kGameModeNoTime = 2,
  kNoGameMode = 3,  // per-mode data read with it is zero, and its writes are lost
};
inline constexpr int kGameModeCount = 3;

// Levels are numbered 1 to 52; 46 to 52 are bonus levels.
inline constexpr int kLevelCount = 52;
inline constexpr int kFirstBonusLevel = 46;
inline bool IsLevelNumber(int level) {
  return level >= 1 && level <= kLevelCount;
}

// "Normal", "Multiclick" or "NoTime"; the empty text for any other index.
const char* GetGameModeName(int mode);
// The mode whose name equals the text without regard to ASCII case; 3 for
// none (and for a null text).
int FindGameMode(const char* name);
// The text of "#GAMEMODE_" and the mode's name; null when the key is missing.
// Valid until four further ini string reads.
const char16_t* GetGameModeTitle(int mode);
// "#LEVEL", a space and the level number; from level 46 on "#BONUS_LEVEL", a
// space and the number minus 45. A missing key leaves its part empty. The
// text lives in one buffer that the next call overwrites.
const char16_t* GetLevelTitle(int level);
// The localisation gives a non-empty text for the key.
bool IsKnownString(const char* key);
