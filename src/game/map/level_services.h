#pragma once
// What map objects ask of the level's controllers, which stand on floors
// above the map: the level build installs the controllers it made that
// answer them and clears them before it destroys the level. A service no
// controller gives is null, and the object does without it. Main thread only.
#include <cstdint>

#include "engine/core/base/int_pair.h"

namespace Map {

class cObject;

// The workers controller, bringing a new person onto the map.
class IPersonSpawner {
 public:
  virtual ~IPersonSpawner() = default;
  // A person of the kind ("Worker") at the point; null when none was made.
  virtual cObject* SpawnPerson(IntPair point, const char* kind, int32_t homeId,
                               bool withSpawnTimer) = 0;
};

// The bonus controller's charge, which a used respawn sphere fills.
class IBonusCharge {
 public:
  virtual ~IBonusCharge() = default;
  virtual void FillCharge() = 0;
};

struct LevelServices {
  IPersonSpawner* spawner = nullptr;
  IBonusCharge* bonusCharge = nullptr;
};

void SetLevelServices(const LevelServices& services);
const LevelServices& GetLevelServices();

}  // namespace Map
