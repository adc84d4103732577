#pragma once
// What the engine calls of the game. The game program links these in; engine
// tests link a fake game instead.
#include <cstdint>

void GameInit();
int GameFrame();
void GameMessage(uint32_t message, uint64_t wParam, int64_t lParam);
void GameDone();
int GameSetupHook();
// Asked first of all at the engine's start, before any of the user's files
// is read: true for a run that reads and writes none of them (players,
// progress, scores, the window's place and the settings stored beside them;
// see SetIniUserFilesKeptOut).
bool GameKeepsOutOfUserFiles();
// The saves of the game's close alone (GameDone's: a running level's
// progress, the game log), for an end that cannot run the whole close: the
// display went away. Touches no window, graphics or sound.
void GameCloseSaves();
