// The game program: hands the game's instance id to the engine's entry.
#include "engine/core/app/app_main.h"
#include "game/entry/game_entry.h"
#include "game/rules/progress/player_list.h"
#include "platform/system/message_box.h"

int main(int argc, char** argv) {
  // Boxes show as a process of their own (which this program becomes when
  // started in box mode, without coming back here).
  platform::EnableMessageBoxProcess(argc, argv);
  // The engine reads the user's settings, the players among them, before it
  // starts the game: a key given twice there is repaired by what it means.
  InstallPlayerFileRules();
  return appWinMain(nullptr, nullptr, nullptr, 0, kGameInstanceId);
}
