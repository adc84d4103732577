/*
 * Registers the person classes and gives the level build makers for the plain workers controller
 * and operations queue.
 */
#include "game/levels/workers/install_workers.h"

#include <memory>

#include "game/levels/level_controllers.h"
#include "game/levels/workers/operations_queue.h"
#include "game/levels/workers/workers_controller.h"
#include "game/objects/persons/person.h"

namespace Game {

namespace {

std::unique_ptr<IWorkersController> MakeWorkersController() {
  return std::make_unique<cWorkersController>();
}

std::unique_ptr<cObserver> MakeOperationsQueue() {
  return std::make_unique<cOperationsQueue>();
}

}  // namespace

void InstallWorkers() {
  Map::RegisterPersonClasses();
  // Only these two makers change. InstallLevelLinks sets the same two, so it must run after this
  // or its versions are replaced.
  LevelControllerMakers makers = GetLevelControllerMakers();
  makers.workers = &MakeWorkersController;
  makers.operationsQueue = &MakeOperationsQueue;
  SetLevelControllerMakers(makers);
}

}  // namespace Game
