/*
 * Casts the build's controller pointers across to the model's interfaces; dynamic_cast passes null
 * through, so a missing controller needs no separate test.
 */
#include "game/levels/model/model_links.h"

#include "game/levels/level_build.h"
#include "game/levels/level_controllers.h"

namespace Game {

IModelWorkers* GetModelWorkers() {
  return dynamic_cast<IModelWorkers*>(GetWorkersController());
}

IModelOperationsQueue* GetModelOperationsQueue() {
  return dynamic_cast<IModelOperationsQueue*>(GetOperationsQueue());
}

IModelLevelTasks* GetModelLevelTasks() {
  return dynamic_cast<IModelLevelTasks*>(GetLevelTaskContainer());
}

}  // namespace Game
