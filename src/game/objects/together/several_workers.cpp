/*
 * Gives objects worked on by several people at once their shared rules: how many workers they
 * need, how they are called, what the hint shows and whether each place can be reached. The
 * functions keep no state and work through the object's workersNeeded, which must be set before
 * the others read it.
 */
#include "game/objects/together/several_workers.h"

#include <algorithm>

#include "game/map/map.h"
#include "game/map/path_finder.h"
#include "game/rules/person_operation.h"

namespace Map {

void CallEveryWorker(cSubjectObject& object) {
  while (object.operation.workers.Count() < object.workersNeeded) {
    const int before = object.operation.workers.Count();
    // The qualified call skips the virtual override; an override that itself calls CallEveryWorker
    // would otherwise recurse without end.
    object.cSubjectObject::CallWorkers();
    // No one was added in this pass, so no free worker is left and the loop must end.
    if (object.operation.workers.Count() == before) return;
  }
}

void NeedWorkerPerSupport(cSubjectObject& object) {
  // No support points still gives one worker.
  object.workersNeeded = std::clamp(object.GetSupportsAmount(), 1, kSupportPoints);
  object.needsFreeWorkers = true;
}

bool SeveralWorkersCost(const cSubjectObject& object, ResourceAmounts& cost) {
  const bool covered = object.GetOperationCost(kOperationRepair, cost, true);
  if (!object.hintShown) cost[kResourceWorker] = object.workersNeeded;
  return covered;
}

void SeveralWorkersHintKeys(const cSubjectObject& object, const char*& gain, const char*& spend,
                            const char*& third) {
  gain = third = nullptr;
  spend = object.operationTimes.GetCost(kOperationRepair).CountPositive() > 0 ? "#OBJECT_HINT_SPEND"
                                                                              : nullptr;
}

bool EverySupportReachable(const cSubjectObject& object, bool fromHome, bool freeOnly) {
  Game::IPersonOperationWorkers* workers = Game::GetPersonOperationWorkers();
  if (!workers || !workers->IsReachable(object.GetId(), fromHome, object.workerType, freeOnly))
    return false;
  cMap* map = GetMap();
  cPathFinder* finder = GetPathFinder();
  const cObject* home = map ? map->FindById(workers->GetHomeId(object.workerType)) : nullptr;
  if (!home || !finder) return false;
  const IntPair from = home->GetSupportPoint(0);
  // One unreachable point refuses the whole order.
  for (int32_t i = 0; i < object.workersNeeded; ++i) {
    PathPoints path;
    if (finder->FindPath(path, from, object.GetSupportPoint(i), cPathFinder::kWalkMask).Empty())
      return false;
  }
  return true;
}

}  // namespace Map
