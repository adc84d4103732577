// The player files come from the user's own folder, which anything may have
// damaged: whatever profgame.ini, profile.ini and scores.ini hold on disk,
// loading gives at most eight valid players that Add would take in the same
// order, a current player whenever there is a player (a stored player is
// never hidden), profile values inside their ranges, and a score table of
// eight named rows; a damaged file is kept aside at most once, and the saved
// list, profile and table load back the same without a further repair.
//
// Input: two bytes n and two bytes m (little-endian), then n bytes of
// profgame.ini, m bytes of profile.ini and the rest as scores.ini.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/settings/settings.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/flow/scores_menu.h"
#include "memory_folder.h"
#include "platform/system/message_box.h"
#include "platform/system/paths.h"

namespace {

namespace fs = std::filesystem;

std::string gFolder;

// A failed check names its line before the abort.
void CheckAt(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "player_list_fuzz.cpp:%d: check failed\n", line);
  std::abort();
}
#define Check(condition) CheckAt((condition), __LINE__)

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(platform::NativePath(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The files of the user's folder whose names hold ".damaged".
size_t KeptAside() {
  size_t count = 0;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(gFolder, error))
    count += entry.path().filename().string().find(".damaged") != std::string::npos;
  return count;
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

void CheckProfile(PlayerProfile& profile) {
  Check(profile.mode >= 0 && profile.mode <= kNoGameMode);
  Check(profile.music >= 0.0f && profile.music <= 1.0f);
  Check(profile.sound >= 0.0f && profile.sound <= 1.0f);
  const ModeProgress& m = profile.Current();
  if (profile.mode == kNoGameMode) return;
  Check(m.level >= 1 && m.level <= kLevelCount && m.levelMax >= 1 && m.levelMax <= kLevelCount);
  for (int i = 0; i < kLevelCount; ++i) Check(m.lp[i] >= 0 && m.lp[i] <= 3 && m.sl[i] >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  gFolder = fuzz_support::MakeMemoryFolder("fuzz_player_list");
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(gFolder, ignored);
  });
  setenv("XDG_DATA_HOME", gFolder.c_str(), 1);
  SetUserFolderSettings(u"", u"fuzz");
  InitSettingsPaths();
  InstallPlayerFileRules();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  size_t first = data[0] | static_cast<size_t>(data[1]) << 8;
  size_t second = data[2] | static_cast<size_t>(data[3]) << 8;
  data += 4;
  size -= 4;
  if (first > size) first = size;
  if (second > size - first) second = size - first;
  ClearIniCache();
  {
    std::error_code ignored;
    for (const auto& entry :
         fs::directory_iterator(platform::NativePath(GetUserDataPath()), ignored))
      fs::remove(entry.path(), ignored);
  }
  WriteFile(GetProfGameIniPath(), data, first);
  WriteFile(GetProfileIniPath(), data + first, second);
  WriteFile(GetScoresIniPath(), data + first + second, size - first - second);
  platform::InvalidatePathCache();

  PlayerList& list = GetPlayerList();
  list = PlayerList();
  list.Load();
  Check(list.Count() <= kMaxPlayers);
  PlayerList again;
  for (int i = 0; i < list.Count(); ++i) Check(again.Add(list.At(i).name.c_str()));
  Check(list.GetCurrent() >= -1 && list.GetCurrent() < list.Count());
  Check((list.Count() > 0) == (list.GetCurrent() >= 0));
  Check(list.HasProfile() == (list.GetCurrent() >= 0));
  if (list.HasProfile()) {
    Check(list.GetProfile().name == PlayerList::GetNameUtf8(list.At(list.GetCurrent())));
    CheckProfile(list.GetProfile());
  }
  Menu::ScoreTable table;
  table.Load();
  Check(table.Entries().size() == static_cast<size_t>(Menu::kScoreRows));
  for (const Menu::ScoreEntry& entry : table.Entries()) Check(entry.score >= 0);
  // A file repaired twice in one read (profgame.ini's lines, then its
  // players) is kept aside once: at most one copy a file.
  Check(KeptAside() <= 3);

  // A file that could not be kept aside is not saved over: nothing to compare.
  const Snapshot loaded = Take(list);
  if (!list.Save() || !table.Save()) return 0;
  const size_t aside = KeptAside();
  ClearIniCache();
  list = PlayerList();
  list.Load();
  Check(Take(list) == loaded);
  Menu::ScoreTable read;
  read.Load();
  Check(read.Entries() == table.Entries());
  Check(KeptAside() == aside);
  return 0;
}
