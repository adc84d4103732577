/*
 * Keeps the one set of makers and the one HUD pointer that the level build reads; it owns neither
 * the HUD nor what the makers return.
 */
#include "game/levels/level_controllers.h"

namespace {

LevelControllerMakers gMakers;
Game::ILevelInterface* gInterface = nullptr;

}  // namespace

LevelControllerMakers SetLevelControllerMakers(const LevelControllerMakers& makers) {
  const LevelControllerMakers previous = gMakers;
  gMakers = makers;
  return previous;
}

const LevelControllerMakers& GetLevelControllerMakers() {
  return gMakers;
}

void SetLevelInterface(Game::ILevelInterface* hud) {
  gInterface = hud;
}

Game::ILevelInterface* GetLevelInterface() {
  return gInterface;
}
