// The player list and the current profile come from the user's own files,
// which anything may have damaged: whatever profgame.ini and profile.ini hold,
// loading must give at most eight valid players that Add would take in the
// same order, a current index inside the list (its profile loaded) or none,
// and a list that saves and loads back the same.
//
// Input: two bytes n (little-endian), then n bytes of profgame.ini, then
// profile.ini.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/settings/settings.h"
#include "game/rules/progress/player_list.h"
#include "memory_folder.h"
#include "platform/system/message_box.h"
#include "platform/system/paths.h"

namespace {

std::string gFolder;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Puts the bytes in the cache as the file's content; the disk holds nothing.
void Provide(const std::string& path, const uint8_t* data, size_t size) {
  unlink(platform::NativePath(path).c_str());
  GetOrLoadIni(path.c_str())->LoadFromBytes(reinterpret_cast<const char*>(data), size);
}

struct Snapshot {
  std::vector<std::u16string> names;
  int current;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const PlayerList& list) {
  Snapshot snapshot{{}, list.GetCurrent()};
  for (int i = 0; i < list.Count(); ++i) snapshot.names.push_back(list.At(i).name);
  return snapshot;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  gFolder = fuzz_support::MakeMemoryFolder("fuzz_player_list");
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
  });
  setenv("XDG_DATA_HOME", gFolder.c_str(), 1);
  SetUserFolderSettings(u"", u"fuzz");
  InitSettingsPaths();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t split = data[0] | static_cast<size_t>(data[1]) << 8;
  if (split > size - 2) split = size - 2;
  ClearIniCache();
  Provide(GetProfGameIniPath(), data + 2, split);
  Provide(GetProfileIniPath(), data + 2 + split, size - 2 - split);

  PlayerList& list = GetPlayerList();
  list = PlayerList();
  list.Load();
  Check(list.Count() <= kMaxPlayers);
  PlayerList again;
  for (int i = 0; i < list.Count(); ++i) Check(again.Add(list.At(i).name.c_str()));
  Check(list.GetCurrent() >= -1 && list.GetCurrent() < list.Count());
  Check(list.HasProfile() == (list.GetCurrent() >= 0));
  if (list.HasProfile()) {
    const PlayerProfile& profile = list.GetProfile();
    Check(profile.name == PlayerList::GetNameUtf8(list.At(list.GetCurrent())));
    Check(profile.mode >= 0 && profile.mode <= kNoGameMode);
    Check(profile.music >= 0.0f && profile.music <= 1.0f);
  }

  // A damaged file that cannot be saved over is left alone: nothing to compare.
  const Snapshot loaded = Take(list);
  if (!list.Save()) return 0;
  ClearIniCache();
  list = PlayerList();
  list.Load();
  Check(Take(list) == loaded);
  return 0;
}
