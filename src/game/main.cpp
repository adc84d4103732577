// The game program. Until the application shell exists it starts the engine's
// foundation only: folders, the temporary folder emptied, the log and the crash
// handler, then ends.
#include <cstdio>

#include "engine/core/folders.h"
#include "engine/core/log.h"

int main() {
  SetUserFolderSettings(u"", u"Game");
  ClearFolderUTF8(GetTempFolder());
  InitCrashDump("dump", "", "0.0");
  std::printf("user data: %s\ntemporary: %s\n", GetUserDataFolder().c_str(),
              GetTempFolder().c_str());
  return 0;
}
