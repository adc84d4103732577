/*
 * Builds the workers controller and operations queue as subclasses that also carry the model's and
 * the view's interfaces, so a dynamic_cast from the base pointer finds them. Installing them
 * replaces these two makers in the level build's table.
 */
#include "game/levels/view/level_links.h"

#include <memory>

#include "game/levels/level_controllers.h"
#include "game/objects/persons/person.h"

namespace Game {

namespace {

std::unique_ptr<IWorkersController> MakeWorkers() {
  return std::make_unique<cLinkedWorkersController>();
}

std::unique_ptr<cObserver> MakeQueue() {
  return std::make_unique<cLinkedOperationsQueue>();
}

}  // namespace

std::vector<int32_t> cLinkedWorkersController::FinishBarnExits() {
  std::vector<int32_t> released;
  for (int32_t id : Persons()) {
    Map::cPerson* person = FindPersonObject(id);
    if (!person || person->state != Map::kPersonLeavingBarn) continue;
    // Persons of kind 0 are let out along with the Workers; the rest keep their exit timer.
    if (person->kind != 0 && person->kind != Map::kPersonWorker) continue;
    person->barnExitTimer.Stop();
    released.push_back(id);
  }
  return released;
}

bool cLinkedWorkersController::IsReachable(int32_t objectId) {
  return cWorkersController::IsReachable(objectId, true, 0, false);
}

void InstallLevelLinks() {
  // The table is read, changed and written back, so its other makers stay as installed.
  LevelControllerMakers makers = GetLevelControllerMakers();
  makers.workers = &MakeWorkers;
  makers.operationsQueue = &MakeQueue;
  SetLevelControllerMakers(makers);
}

}  // namespace Game
