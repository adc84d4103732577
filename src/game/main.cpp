// The game program: hands the game's instance id to the engine's entry.
#include "engine/core/app/app_main.h"
#include "game/entry/game_entry.h"
#include "platform/system/message_box.h"

int main(int argc, char** argv) {
  // Boxes show as a process of their own (which this program becomes when
  // started in box mode, without coming back here).
  platform::EnableMessageBoxProcess(argc, argv);
  return appWinMain(nullptr, nullptr, nullptr, 0, kGameInstanceId);
}
