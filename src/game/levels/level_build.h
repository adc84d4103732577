#pragma once
// A level's life as the screens drive it, and the game-wide data around it.
//
// Start-up: LoadGameData(0..2) (the "always" animations, fonts, balance
// record, scores, achievements, the level effects); FreeGameData at the end.
// A level: CreateLevelTasks, then LoadLevelStage(0..5), one per update of the
// loading screen, with the map objects loaded in between (map_load.h), then
// StartLevel; DestroyLevel at the end (after DestroyMap).
//
//   stage 0  event bus, resource store (with the balance's maxima), worker
//            skin animations
//   stage 1  the store's start amounts, model, view (+ HUD), workers
//            controller, operations queue, bonus controller
//   stage 2  the level tasks join the bus, all-tasks controller
//   stage 3  sounds controller with the level's ambience, level sounds
//   stage 4  nothing
//   stage 5  every controller's event subscriptions, in a fixed order that
//            is the order in which they hear each event
//
// Controllers not (yet) provided are skipped (level_controllers.h). Main
// thread only.
#include "engine/anim/period_timer.h"
#include "game/rules/progress/scores.h"

inline constexpr char kFontsLibrary[] = "data/fonts/fonts.ini";
inline constexpr int kGameDataSteps = 3;
inline constexpr int kLevelBuildStages = 6;

// One step of the game-wide data (0..2); other steps do nothing.
void LoadGameData(int step);
// Frees all of it, the level sounds script and the fonts library, and gives
// back the animations held for the run (the "always" group, the worker skin).
void FreeGameData();
// The game-wide data is loaded (its marker exists).
bool IsGameDataLoaded();

// The level's task container anew from its task.ini, then the balance
// record from its balance.ini.
void CreateLevelTasks(int level);
void LoadLevelStage(int level, int stage);
// Places the first workers and starts the controllers (mode 0..2).
void StartLevel(int level, int mode);
// Every level controller goes, in the reverse order of their making, each
// leaving the bus first; then the level's sounds stop and their script is
// freed.
void DestroyLevel();

// The model's running score record, or a zeroed one without a model.
LevelStatistics& GetLevelStatistics();
// The model's minute timer; null without a model.
cPeriodTimer* GetMinuteTimer();
// The worker skin whose animations are held (-1 before the first level).
int GetHeldWorkerSkin();
