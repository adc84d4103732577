#pragma once
// A level's life as the screens drive it, in the least form the game needs
// before its menus: the start-up stages all at once, a level loaded one
// step per update behind the loading screen or at once, the level left, and
// the profile told of a won level. Main thread only.

// Every start-up stage at once: the game-wide data, the map factory and the
// fog, the player list with a current player; with Game_Test_Level 1..52 that
// level becomes the player's current one; last the game cursor and the HUD. With
// Game_Dump_Memory_Statistics the heap statistics go to the game log around the stages.
void OnAppInit();
// The current player's current level, built step by step (see LevelLoader);
// its view becomes the current screen when done.
class LevelLoader {
 public:
  LevelLoader(int level, int mode);
  // One step: the level's flags, map.bin and the map; the six build stages;
  // one map object per step and the three steps after them; the level start,
  // after which the view is the current screen. True once done.
  bool Step();
  bool Done() const { return done_; }
  int StepCount() const { return 7 + mapSteps_ + 1; }

 private:
  int level_;
  int mode_;
  int step_ = 0;
  int mapSteps_ = 0;
  bool done_ = false;
};
// The level's tasks, then a loading screen that runs one LevelLoader step
// per update (a hint number drawn from the logic stream for it).
void ShowLevelLoading();
// The level's tasks, every loading step at once, the view current.
void StartLevelDirect();
// A running level is left: the profile saved, the map and the level's
// controllers (the view with them) destroyed. Nothing without a level.
void CloseLevel();
bool IsLevelRunning();
// The level is won in the current mode's record; unless the highest open
// level is above 51, the next level (at most 52) becomes current and the
// label moves on.
void OnLevelCompleted(int level);
// After the level's result was closed: the level is left and, with
// Game_No_Menu, the same level starts again directly.
void FinishLevel(bool won, int level);
// The current player's level and mode to load.
int GetCurrentLevelNumber();
int GetCurrentGameMode();
