/*
 * Builds the paths of a level's files from its number and names the bonus kinds. The path
 * functions for task, balance, test and map files share one helper that picks the root folder; the
 * ambient sounds bypass it.
 */
#include "game/rules/level_files.h"

#include "game/rules/text_buffers.h"

namespace {

const char* LevelFile(PathBuffer& buffer, int level, const char* file) {
  buffer.Clear();
  // Level 99 gives "data/maps/99/...", level 100 "dataTest/maps/100/...".
  buffer.AppendFormat("%s/maps/%d/%s", level >= kFirstTestLevel ? "dataTest" : "data", level, file);
  return buffer.c_str();
}

}  // namespace

const char* GetLevelTaskIniPath(int level) {
  static PathBuffer buffer;
  return LevelFile(buffer, level, "task.ini");
}

const char* GetLevelBalanceIniPath(int level) {
  static PathBuffer buffer;
  return LevelFile(buffer, level, "balance.ini");
}

const char* GetLevelTestIniPath(int level) {
  static PathBuffer buffer;
  return LevelFile(buffer, level, "test.ini");
}

const char* GetLevelMapPath(int level, bool useBin) {
  static PathBuffer buffer;
  return LevelFile(buffer, level, useBin ? "map.bin" : "map.ini");
}

const char* GetLevelSoundsIniPath(int level) {
  // Test levels share the game's ambience folders.
  static PathBuffer buffer;
  buffer.Clear();
  buffer.AppendFormat("data/maps/%d/sounds.ini", level);
  return buffer.c_str();
}

const char* GetBonusName(int kind) {
  // The position is the bonus kind, and LevelBalance builds ini keys from these texts, so
  // reordering or renaming them changes which values a level reads.
  static constexpr const char* kNames[kBonusKindCount] = {
      "Worker",  "Speed",          "Respawn_bonus_places", "TimeStop",
      "FastGen", "More_Resources", "Fast_Operations",      "Gift"};
  return kind >= 0 && kind < kBonusKindCount ? kNames[kind] : "";
}
