#pragma once
// What each of a snowball's up to four stages yields and when it comes:
// four (resource kind, amount) rewards and four times, kept with the
// snowball's map.ini section and map.bin record. The reward keys count 1 to
// 4 ("resourceType1", "resourceValue1", ...), the time keys 0 to 3
// ("time0" ... "time3"). The snowball keeps the values for its map; they
// drive nothing.
#include <cstdint>

#include "game/rules/resource_values.h"

class BinReader;
class BinWriter;

inline constexpr int kSnowballStageCount = 4;
// Four pairs of 4-byte ints, then four 4-byte times.
inline constexpr int kSnowballStagesBytes = 48;

struct SnowballStages {
  ResourceValue rewards[kSnowballStageCount];
  int32_t times[kSnowballStageCount] = {};

  // Every reward (4, 0), every time 0.
  void Init();
  // Stage i's reward; outside 0..3 a neutral (4, 0) copy.
  ResourceValue Reward(int i) const;
  // Stage i's time; 0 outside 0..3.
  int32_t Time(int i) const;
  // Writes outside 0..3 change nothing.
  void SetReward(int i, ResourceValue value);
  void SetTime(int i, int32_t ms);

  void ReadBin(BinReader& reader);
  void WriteBin(BinWriter& writer) const;
  // A kind name matches without regard to case; an empty, missing or
  // unknown one gives kind 4.
  void ReadIni(const char* file, const char* section);
  // The keys, the file saved with each reward amount as the map editor
  // saves it (written whole to a file beside it and renamed over it). True
  // when every save was made; a failed save is logged (by the ini writer
  // and here) and the values stay in the cache.
  bool WriteIni(const char* file, const char* section) const;
};
