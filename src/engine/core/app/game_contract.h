#pragma once
// What the engine calls of the game. The game program links these in; engine
// tests link a fake game instead.
#include <cstdint>

void GameInit();
int GameFrame();
void GameMessage(uint32_t message, uint64_t wParam, int64_t lParam);
void GameDone();
int GameSetupHook();
