// The game program: hands the game's instance id to the engine's entry.
#include "engine/core/app/app_main.h"
#include "game/rules/entry/game_entry.h"

int main() {
  return appWinMain(nullptr, nullptr, nullptr, 0, kGameInstanceId);
}
