/*
 * Registers factories with the level build; no controller is created until the build calls its
 * maker, and each call then makes a new one.
 */
#include "game/levels/model/install_level_model.h"

#include <memory>

#include "game/levels/level_controllers.h"
#include "game/levels/model/all_tasks_controller.h"
#include "game/levels/model/bonus_controller.h"
#include "game/levels/model/game_model.h"

void InstallLevelModel() {
  // Starts from the current set, because the whole set is written back below.
  LevelControllerMakers makers = GetLevelControllerMakers();
  makers.model = []() -> std::unique_ptr<Game::ILevelModel> {
    return std::make_unique<Game::cGameModel>();
  };
  makers.bonusController = []() -> std::unique_ptr<Game::cObserver> {
    return std::make_unique<Game::cBonusController>();
  };
  makers.allTasks = []() -> std::unique_ptr<Game::IAllTasksController> {
    return std::make_unique<Game::cAllTaskCompletedController>();
  };
  SetLevelControllerMakers(makers);
}
