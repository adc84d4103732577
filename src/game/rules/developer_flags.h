#pragma once
// The developer flags: 42 small numbers from data/test.ini [main] that switch
// logs, debug drawings, cheats and start-up shortcuts. Without a file every
// flag is 0 and the game behaves as shipped. A level's own test.ini replaces
// the whole set while that level loads. Main thread only.
#include <cstdint>

// Flag indices; the key in [main] is the name as written here.
enum DeveloperFlag : int {
  Game_No_Binary_Load = 0,
  Game_Visible_Playback = 1,
  Game_Map_Test_Path_Find = 2,
  Game_Dump_Memory_Statistics = 3,
  Game_Hide_Interface = 4,
  Game_Dump_Map_Statistics = 5,
  Game_Map_Show_Object_Bound = 6,
  Game_Map_Ignore_Path_Find = 7,
  Game_Map_Menu = 8,
  Game_Map_Show_Bonus_Place = 9,
  Game_No_Time = 10,
  Game_No_Sound = 11,
  Game_Dump_Animations = 12,
  Game_Playback_Time = 13,
  Game_Map_Show_Path = 14,
  Game_Map_Show_Object_Id = 15,
  Game_Playback = 16,
  Game_Test_Level = 17,
  Game_Write_Statistics = 18,
  Game_Map_Show_Object_Fog_Area = 19,
  Game_Map_Object_Id = 20,
  Game_Map_Show_Path_Find_Grid = 21,
  Game_Edit_Wnd = 22,
  Game_Profile = 23,
  Game_Many_Resources = 24,
  Game_Save = 25,
  Game_Log_On_Playback = 26,
  Game_Chit = 27,
  Game_Delay_Load_Animations = 28,
  Came_Map_Ignore_Path_Obstacles = 29,
  Game_No_Save = 30,
  Game_Rain = 31,
  Game_Open_All_Levels = 32,
  Game_No_Menu = 33,
  Game_Map_Show_Path_Cache = 34,
  Game_Map_Show_Object_Support_Point = 35,
  Game_Show_Fps = 36,
  Game_Tips_Always = 37,
  Game_Show_Menu_Bounds = 38,
  Game_Map_Show_Path_Find_Grid_Colored = 39,
  Show_Bonus_Level_Open = 40,
  Game_3Speed = 41,
};
inline constexpr int kDeveloperFlagCount = 42;

inline constexpr char kDeveloperFlagsFile[] = "data/test.ini";
inline constexpr char kDeveloperFlagsSection[] = "main";

// The [main] key of a flag; null outside 0..41.
const char* DeveloperFlagKey(int index);

// Reads every flag anew from [main] of the file (data/test.ini when null):
// a missing key or file gives 0. Values are kept as signed 16-bit numbers, so
// 65536 reads as 0.
void LoadDeveloperFlags(const char* path = nullptr);
// The flag's value; 0 for an index outside 0..41.
int GetDeveloperFlag(int index);
inline bool IsDeveloperFlagSet(int index) {
  return GetDeveloperFlag(index) != 0;
}
// For tests: sets one flag (truncated like a loaded one), or all back to 0.
void SetDeveloperFlag(int index, int value);
void ClearDeveloperFlags();
