#pragma once
// Stand-ins for the level's workers and operations queue, for the fuzz
// targets of map objects that take orders: every worker asked for comes at
// once, and whatever is queued is kept in order.
#include <cstdint>
#include <map>
#include <vector>

#include "game/map/map_interfaces.h"
#include "game/rules/person_operation.h"
#include "game/rules/resource_store.h"

namespace operation_stubs_fuzz {

struct Worker : Game::IOperationWorker {
  void GetPosition(float& x, float& y) const override { x = y = 0; }
  void SetPosition(float, float) override {}
  void SetAnimationKind(int) override {}
  void StartWork(int32_t, int) override {}
  void StopWork(bool) override {}
  void StartWaiting(int32_t) override {}
  void StartIdle(int32_t) override {}
  void SetSpeedFactor(float) override {}
  int GetCargoKind() const override { return kResourceNone; }
  int GetCargoAmount() const override { return 0; }
  void SetCargo(int, int) override {}
  void SetCarriedGoods(int) override {}
};

struct Workers : Game::IPersonOperationWorkers {
  std::map<int32_t, Worker> people;
  int32_t next = 1000;
  Game::IOperationWorker* FindPerson(int32_t id) override {
    auto found = people.find(id);
    return found == people.end() ? nullptr : &found->second;
  }
  bool SendWorker(int32_t id, int32_t, int, int, int) override {
    people[id];
    return true;
  }
  int32_t ChooseWorker(int32_t, int, int, bool, int) override {
    people[next];
    return next++;
  }
  void SendHome(int32_t, int, int) override {}
  int CountPersons(uint32_t, bool) override { return 5; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
};

// Serves what is queued as the level's queue would: the workers are called.
struct Queue : Map::IOperationsQueueFront {
  std::vector<int32_t> ids;
  void InsertFront(int32_t id) override { ids.insert(ids.begin(), id); }
  void InsertBack(int32_t id, bool) override { ids.push_back(id); }
};

}  // namespace operation_stubs_fuzz
