/*
 * Runs a level's closing scene from two events. All tasks done leads to Start, which arms the exit
 * timer and sets `active`; Update then counts logic steps and ends in SendAllToExit, where the
 * vanished smoke's event leads directly. Workers, queue, map and model are looked up at each use,
 * and one that is null is passed over.
 */
#include "game/levels/model/all_tasks_controller.h"

#include "game/levels/model/game_model.h"
#include "game/levels/model/model_links.h"
#include "game/levels/model/model_names.h"
#include "game/map/map.h"

namespace Game {

using model::kBuilding;
namespace {

constexpr int kAllTasksEvents[] = {kEventAllTasksDone, kEventEvilSmokeVanished, kEventTaskCompleted,
                                   kEventGameOver, kEventPersonIdleTimeout};

}  // namespace

void cAllTaskCompletedController::SubscribeEvents(GameEventManager& events) {
  for (int id : kAllTasksEvents) events.Subscribe(id, this);
}

void cAllTaskCompletedController::OnEvent(const GameEvent& event) {
  if (event.id == kEventAllTasksDone)
    Start();
  else if (event.id == kEventEvilSmokeVanished)
    SendAllToExit(event.tag);
}

void cAllTaskCompletedController::Update(int32_t dt) {
  // `active` is tested first, so the timer does not move before Start has run.
  if (active && exitTimer.Update(dt)) SendAllToExit(exitTag);
}

void cAllTaskCompletedController::Start() {
  if (const cMap* map = GetMap())
    if (const Map::cObject* exit = map->FindByTag(kExitTag)) {
      exitTimer.StartPeriod(kExitWalkDelayMs);
      exitTag = exit->GetTag();
    }
  SendAllWorkersOut();
  // Emptied here and again in SendAllToExit, because this scene closes the input only there and
  // more operations may be queued in between.
  ClearQueue();
  active = 1;
}

void cAllTaskCompletedController::SendAllWorkersOut() {
  if (IModelWorkers* workers = GetModelWorkers()) workers->SendAllWorkersOut();
}

void cAllTaskCompletedController::ClearQueue() {
  if (IModelOperationsQueue* queue = GetModelOperationsQueue()) queue->Clear();
}

void cAllTaskCompletedController::SendAllToExit(NameId tag) {
  ClearQueue();
  cMap* map = GetMap();
  // Tag 0, or a tag the map lacks, means no walk; the queue is still emptied, the buildings still
  // stop and the input still closes.
  const Map::cObject* exit = map && tag ? map->FindByTagId(tag) : nullptr;
  IModelWorkers* workers = GetModelWorkers();
  if (exit && workers) {
    workers->SendAllWorkersTo(exit->GetId());
    workers->SetReturnIdleWorkers(false);
  }
  if (map) {
    if (Map::cObject* barn = map->FindByType("building", "barn"))
      if (Map::cObject* counter = barn->FindChildBySubType("barnWorkers")) counter->SetHidden(true);
    for (int32_t i = 0; i < map->Count(); ++i) {
      Map::cObject* object = map->ObjectAt(i);
      if (!object || object->GetType() != kBuilding) continue;
      if (auto* building = object->As<IModelBuilding>()) building->StopWorkerOperation();
    }
  }
  if (cGameModel* model = GetLevelModel()) model->inputEnabled = 0;
}

cAllTaskCompletedController* GetLevelAllTasksController() {
  return dynamic_cast<cAllTaskCompletedController*>(GetAllTasksController());
}

}  // namespace Game
