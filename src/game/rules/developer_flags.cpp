/*
 * Keeps one signed 16-bit number per developer flag in a static array and fills it from one
 * section of an ini file. LoadDeveloperFlags walks the key table and passes each number to
 * SetDeveloperFlag, and GetDeveloperFlag reads it back by the same index. Until the first load or
 * set every flag reads 0, so code that depends on a flag must run after loading.
 */
#include "game/rules/developer_flags.h"

#include "engine/core/files/ini_cache.h"

namespace {

// Indexed by the DeveloperFlag values, so the order must follow the enum: two keys swapped here
// would load their numbers into each other's flags.
constexpr const char* kKeys[kDeveloperFlagCount] = {
    "Game_No_Binary_Load",
    "Game_Visible_Playback",
    "Game_Map_Test_Path_Find",
    "Game_Dump_Memory_Statistics",
    "Game_Hide_Interface",
    "Game_Dump_Map_Statistics",
    "Game_Map_Show_Object_Bound",
    "Game_Map_Ignore_Path_Find",
    "Game_Map_Menu",
    "Game_Map_Show_Bonus_Place",
    "Game_No_Time",
    "Game_No_Sound",
    "Game_Dump_Animations",
    "Game_Playback_Time",
    "Game_Map_Show_Path",
    "Game_Map_Show_Object_Id",
    "Game_Playback",
    "Game_Test_Level",
    "Game_Write_Statistics",
    "Game_Map_Show_Object_Fog_Area",
    "Game_Map_Object_Id",
    "Game_Map_Show_Path_Find_Grid",
    "Game_Edit_Wnd",
    "Game_Profile",
    "Game_Many_Resources",
    "Game_Save",
    "Game_Log_On_Playback",
    "Game_Chit",
    "Game_Delay_Load_Animations",
    "Came_Map_Ignore_Path_Obstacles",
    "Game_No_Save",
    "Game_Rain",
    "Game_Open_All_Levels",
    "Game_No_Menu",
    "Game_Map_Show_Path_Cache",
    "Game_Map_Show_Object_Support_Point",
    "Game_Show_Fps",
    "Game_Tips_Always",
    "Game_Show_Menu_Bounds",
    "Game_Map_Show_Path_Find_Grid_Colored",
    "Show_Bonus_Level_Open",
    "Game_3Speed",
};

int16_t gFlags[kDeveloperFlagCount] = {};

bool InRange(int index) {
  return index >= 0 && index < kDeveloperFlagCount;
}

}  // namespace

const char* DeveloperFlagKey(int index) {
  return InRange(index) ? kKeys[index] : nullptr;
}

void LoadDeveloperFlags(const char* path) {
  const char* file = path ? path : kDeveloperFlagsFile;
  // Each index is written, with 0 for a missing key, so no value of an earlier file survives a
  // second load.
  for (int i = 0; i < kDeveloperFlagCount; ++i)
    SetDeveloperFlag(i, GetIniInt(file, kDeveloperFlagsSection, kKeys[i], 0));
}

int GetDeveloperFlag(int index) {
  return InRange(index) ? gFlags[index] : 0;
}

void SetDeveloperFlag(int index, int value) {
  // The cast keeps the low 16 bits: 65537 is stored as 1, and 40000 as -25536, which still counts
  // as set.
  if (InRange(index)) gFlags[index] = static_cast<int16_t>(value);
}

void ClearDeveloperFlags() {
  for (int16_t& flag : gFlags) flag = 0;
}
