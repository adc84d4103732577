#pragma once
// A level's life as the screens drive it: the level loading (a hint drawn
// from the logged stream, the tasks, then one load step per update of the
// loading screen), the level built at once for a restart without menus, the
// level left, and the profile told of a won level. Main thread only.

// The level's step plan: the profile's level, its test.ini flags, its
// map.bin, the sections of its map.ini. Returns the number of load steps:
// the map's sections + 11 (0 when the level has neither map.ini nor map.bin,
// which is then not built).
int PrepareLevelLoad();
// One load step: 0 the map container; 1..6 the build stages; then one per
// map section and the three map steps after them; the last starts the level
// and frees the map stream. Steps beyond do nothing.
void LoadLevelStep(int step);
// The loaded level's view made the current screen; back to the level menu
// when the level could not be built.
void ShowLoadedLevel();

// The level marked started, the hint drawn, the tasks built, the level
// loading screen current.
void ShowLevelLoading();
// The tasks, every load step at once, the view current.
void StartLevelDirect();
// A running level is left: the profile saved, the view taken from the root,
// the map and the level's controllers (the view with them) destroyed, the
// HUD's level panels cleared. Nothing without a level.
void CloseLevel();
// What CloseLevel saves (the profile's progress), the level left as it is.
void SaveLevelProgress();
bool IsLevelRunning();
// The level runs and its view is the current screen (the loading screen has
// faded out; fades end when they are drawn).
bool IsLevelViewShown();
// The level is won in the current mode's record; unless the label is above
// 51, the next level (at most 52) becomes current and the label moves on.
void OnLevelCompleted(int level);
// The player left a finished level: a won one goes on to its comics or the
// level menu, a lost one to the level menu.
void LeaveFinishedLevel(bool won, int level);
// The flow's ways into and out of a level, and the story window's maker,
// handed to the level's view (start-up).
void InstallLevelFlow();
// The current player's level and mode to load.
int GetCurrentLevelNumber();
int GetCurrentGameMode();
