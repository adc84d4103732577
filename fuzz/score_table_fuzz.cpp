// The high-score table comes from the user's scores.ini, which anything may
// have damaged, over data/menu/default_scores.ini: whatever both hold, the
// table loads as eight entries with names of at most nine units, takes an
// insertion, saves, and reads back as the same table (or, when a saved name
// is empty, as the defaults again, which is what an incomplete file gives).
//
// Input: two bytes n (little-endian), one byte k, k UTF-16LE units of the
// inserted name, four bytes of its score (little-endian), then n bytes of
// scores.ini and the rest as default_scores.ini.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/settings/settings.h"
#include "game/screens/flow/scores_menu.h"
#include "memory_folder.h"
#include "platform/system/memory_files.h"
#include "platform/system/message_box.h"
#include "platform/system/paths.h"

namespace {

std::string gFolder;

// A failed check names its line before the abort.
void CheckAt(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "score_table_fuzz.cpp:%d: check failed\n", line);
  std::abort();
}
#define Check(condition) CheckAt((condition), __LINE__)

// Takes `count` bytes from the front of the input (fewer when it is shorter).
const uint8_t* Take(const uint8_t*& data, size_t& size, size_t count) {
  if (count > size) count = size;
  const uint8_t* taken = data;
  data += count;
  size -= count;
  return taken;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  gFolder = fuzz_support::MakeMemoryFolder("fuzz_score_table");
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
  if (size < 3) return 0;
  const size_t split = data[0] | static_cast<size_t>(data[1]) << 8;
  const size_t nameUnits = data[2];
  data += 3;
  size -= 3;
  std::u16string name;
  const uint8_t* nameBytes = Take(data, size, nameUnits * 2);
  for (size_t i = 0; i + 1 < nameUnits * 2 && nameBytes + i + 1 < data; i += 2)
    name += static_cast<char16_t>(nameBytes[i] | nameBytes[i + 1] << 8);
  // A name ends at its first 0, as the text it is given as does.
  name = name.substr(0, name.find(u'\0'));
  const uint8_t* scoreBytes = Take(data, size, 4);
  uint32_t score = 0;
  for (const uint8_t* p = scoreBytes; p < data; ++p) score = score << 8 | *p;
  const uint8_t* scores = Take(data, size, split);
  const size_t scoresSize = static_cast<size_t>(data - scores);

  ClearIniCache();
  platform::SetMemoryFile(Menu::kDefaultScoresFile,
                          std::string(reinterpret_cast<const char*>(data), size));
  // Each input starts from an empty user folder: copies that earlier inputs
  // kept aside would change what this one does (past a hundred of them, no
  // damaged table is kept aside, nor saved over). scores.ini is read from
  // disk as the game reads it, its damage repaired.
  {
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::NativePath(GetUserDataPath()), ignored))
      std::filesystem::remove(entry.path(), ignored);
    std::ofstream out(platform::NativePath(GetScoresIniPath()), std::ios::binary);
    out.write(reinterpret_cast<const char*>(scores), static_cast<std::streamsize>(scoresSize));
  }
  platform::InvalidatePathCache();

  Menu::ScoreTable table;
  table.Load();
  Check(table.Entries().size() == static_cast<size_t>(Menu::kScoreRows));
  for (const Menu::ScoreEntry& entry : table.Entries()) {
    Check(entry.name.size() <= static_cast<size_t>(Menu::kScoreNameMax));
    Check(entry.name == Menu::ScoreTable::FitName(entry.name));
  }
  table.Insert(name.c_str(), static_cast<int>(score));
  Check(table.Entries().size() == static_cast<size_t>(Menu::kScoreRows));

  // A damaged file that cannot be saved over is left alone: nothing to compare.
  if (!table.Save()) return 0;
  Menu::ScoreTable expected = table;
  for (const Menu::ScoreEntry& entry : table.Entries()) {
    if (entry.name.empty()) {
      expected.LoadDefaults();
      break;
    }
  }
  ClearIniCache();
  Menu::ScoreTable read;
  read.Load();
  Check(read.Entries() == expected.Entries());
  return 0;
}
