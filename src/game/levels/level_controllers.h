#pragma once
// The per-level controllers the level build makes, subscribes, starts and
// destroys, as far as the build speaks to them. The game model, the game
// view, the workers controller, the operations queue, the bonus controller,
// the all-tasks controller and the level task container each implement the
// interface below and install their maker (SetLevelControllerMakers) at
// start-up; the in-level HUD, which lives for the whole run, is handed over
// with SetLevelInterface. A controller without a maker is absent, as after a
// failed allocation: its pointer stays null and every step skips it.
//
// Each controller exists from its build stage to DestroyLevel; the getters
// give null otherwise. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/anim/period_timer.h"
#include "engine/core/base/int_pair.h"
#include "game/map/level_services.h"
#include "game/rules/game_event.h"
#include "game/rules/progress/scores.h"

class UIWnd;

namespace Map {
class cObject;
}

namespace Game {

// The level model: its rules and fixed step.
class ILevelModel : public cObserver {
 public:
  // The model's own event subscriptions (first of the stage-5 lists).
  virtual void SubscribeEvents(GameEventManager& events) = 0;
  virtual void StartLevel(int level, int mode) = 0;
  // The running score record and the minute timer.
  virtual LevelStatistics& Statistics() = 0;
  virtual cPeriodTimer& MinuteTimer() = 0;
};

// The level's screen: a window that observes events. The build destroys it
// as a window (UIDestroyWindow), with its children.
class ILevelView : public cObserver {
 public:
  virtual UIWnd* Window() = 0;
  virtual void SetModel(ILevelModel* model) = 0;
  // Remembers the HUD, which the build has added as its child (null: none).
  virtual void SetInterface(UIWnd* hud) = 0;
  // Chooses the level's tutorial tips.
  virtual void ChooseTips(int level) = 0;
  // Input the HUD took itself, written to the game log as the view's own
  // user actions are (on the view's clock), so that the log stays the whole
  // record of the player's input. `kind` is one of the model's action kinds.
  virtual void RecordUserAction(int /*kind*/, int /*x*/, int /*y*/, int /*objectId*/) {}
};

// Its SpawnPerson (Map::IPersonSpawner) is what map objects see of it.
class IWorkersController : public cObserver, public Map::IPersonSpawner {
 public:
  // The skin number of the workers' animations (iWorkersSkin + 1).
  virtual void SetWorkerSkin(int skin) = 0;
  virtual void SetLevel(int level) = 0;
  virtual Map::cObject* SpawnWorkerAtBarn(bool showExit) = 0;
  // False when no path leads home (the person is then put there at once).
  virtual bool SendHome(int32_t personId, int animation, bool reassignable) = 0;
};

class IAllTasksController : public cObserver {
 public:
  virtual void SubscribeEvents(GameEventManager& events) = 0;
  virtual void SetLevel(int level) = 0;
};

// The level's tasks, made from task.ini before the stages.
class ILevelTaskContainer : public cObserver {
 public:
  // Registers every task with the bus, in the container's order.
  virtual void SubscribeTasks(GameEventManager& events) = 0;
  // Once the map is loaded: a log line for each task that names an object
  // the map does not have (such a task can never be done).
  virtual void ReportMissingObjects() {}
};

// The in-level HUD root.
class ILevelInterface : public cObserver {
 public:
  virtual UIWnd* Window() = 0;
  // Prepares the panels for the level.
  virtual void StartLevel() = 0;
};

}  // namespace Game

struct LevelControllerMakers {
  std::unique_ptr<Game::ILevelModel> (*model)() = nullptr;
  // The view is a window; the build owns it until DestroyLevel.
  Game::ILevelView* (*view)() = nullptr;
  std::unique_ptr<Game::IWorkersController> (*workers)() = nullptr;
  std::unique_ptr<Game::cObserver> (*operationsQueue)() = nullptr;
  std::unique_ptr<Game::cObserver> (*bonusController)() = nullptr;
  std::unique_ptr<Game::IAllTasksController> (*allTasks)() = nullptr;
  // Filled from the level's task.ini.
  std::unique_ptr<Game::ILevelTaskContainer> (*levelTasks)(const char* taskIni) = nullptr;
  // Starts the level's music (the screens decide which).
  void (*playLevelMusic)() = nullptr;
};

// Replaces the makers; returns the previous set.
LevelControllerMakers SetLevelControllerMakers(const LevelControllerMakers& makers);
const LevelControllerMakers& GetLevelControllerMakers();

// The HUD, set by the screens when they make it and cleared (null) before
// they destroy it, which they do while no level exists (a level's view
// holds it as a child until DestroyLevel).
void SetLevelInterface(Game::ILevelInterface* hud);
Game::ILevelInterface* GetLevelInterface();

// Null while no level (or no maker) exists.
Game::ILevelModel* GetGameModel();
Game::ILevelView* GetGameView();
Game::IWorkersController* GetWorkersController();
Game::cObserver* GetOperationsQueue();
Game::cObserver* GetBonusController();
Game::IAllTasksController* GetAllTasksController();
Game::ILevelTaskContainer* GetLevelTaskContainer();
