/*
 * Plays the game's side of the engine's calls by counting or storing them in one process-wide
 * record, which tests refill with a fresh FakeGame and fit with callbacks.
 */
#include "fake_game.h"

#include "engine/core/app/app_version.h"
#include "engine/core/app/game_contract.h"

FakeGame& TheFakeGame() {
  static FakeGame game;
  return game;
}

void GameInit() {
  ++TheFakeGame().inits;
  appQVEngineInit(QVENGINE_VERSION);
  if (TheFakeGame().onInit) TheFakeGame().onInit();
}

int GameFrame() {
  FakeGame& game = TheFakeGame();
  // Counting comes before the call, so the first frame passes 1.
  return game.onFrame(++game.frames);
}

void GameMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
  TheFakeGame().messages.push_back({message, wParam, lParam});
}

void GameDone() {
  ++TheFakeGame().dones;
}

int GameSetupHook() {
  ++TheFakeGame().setupHooks;
  return 0;
}

bool GameKeepsOutOfUserFiles() {
  return TheFakeGame().keepsOutOfUserFiles;
}

void GameCloseSaves() {
  ++TheFakeGame().closeSaves;
  if (TheFakeGame().onCloseSaves) TheFakeGame().onCloseSaves();
}
