#pragma once
// Where a level's files are: data/maps/<n>/ for the levels of the game,
// dataTest/maps/<n>/ for test levels (100 and above), each with task.ini,
// balance.ini, test.ini, map.ini and map.bin; the ambient sounds always come
// from data/maps/<n>/sounds.ini. Each function writes into a buffer of its
// own, which its next call overwrites. Main thread only.

inline constexpr int kFirstTestLevel = 100;

const char* GetLevelTaskIniPath(int level);
const char* GetLevelBalanceIniPath(int level);
const char* GetLevelTestIniPath(int level);
// map.bin when `useBin`, else map.ini.
const char* GetLevelMapPath(int level, bool useBin);
const char* GetLevelSoundsIniPath(int level);

// The level bonuses by kind: 0 "Worker", 1 "Speed", 2
// "Respawn_bonus_places", 3 "TimeStop", 4 "FastGen", 5 "More_Resources", 6
// "Fast_Operations", 7 "Gift".
inline constexpr int kBonusKindCount = 8;
// The name, or the empty text outside 0..7.
const char* GetBonusName(int kind);
