#pragma once
// What the workers' controller and its operations queue share.
#include <cstdint>

#include "game/map/map.h"
#include "game/objects/persons/person.h"

namespace Game::workers {

// The animation slot of a walking worker.
inline constexpr int kWalk = Map::kAnimMove;

// The map object with the id; null when it is gone or there is no map.
inline Map::cObject* FindObject(int32_t id) {
  const cMap* map = GetMap();
  return map ? map->FindById(id) : nullptr;
}

}  // namespace Game::workers
