/*
 * Keeps one copy of the service pointers; setting replaces both, so a default LevelServices clears
 * them.
 */
#include "game/map/level_services.h"

namespace Map {

namespace {
LevelServices gServices;
}  // namespace

void SetLevelServices(const LevelServices& services) {
  gServices = services;
}

const LevelServices& GetLevelServices() {
  return gServices;
}

}  // namespace Map
