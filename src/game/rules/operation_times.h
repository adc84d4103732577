#pragma once
// How long each kind of work on one object takes and what it costs. Every
// worked-on object owns one table; its section of map.ini and its record in
// map.bin carry it.
#include <cstdint>

#include "game/rules/resource_values.h"

class BinReader;
class BinWriter;

// Operation kinds; the kind is the index into the table.
enum OperationKind : int {
  kOperationNone = 0,
  kOperationGetResource = 1,
  kOperationRepair = 2,
  kOperationPutOutFire = 3,
  kOperationUpgrade = 4,
  kOperationUpgrade2 = 5,
  kOperationBuild = 6,
  kOperationWarm = 7,
};
inline constexpr int kOperationKindCount = 8;

struct OperationTimes {
  int32_t times[kOperationKindCount];  // ms; 5000 each at construction
  ResourceAmounts costs[kOperationKindCount];
  // 2.0 while the Fast_Operations bonus runs, else 1.0.
  float speedFactor = 1.0f;

  OperationTimes();

  // The ini key of a kind's time ("none", "Person_Get_Resource_Time", ...);
  // null outside 0..7.
  static const char* GetTimeKey(int kind);
  // 0 for a kind outside the table.
  int32_t GetTime(int kind) const;
  // Zero for a kind outside the table.
  ResourceAmounts GetCost(int kind) const;

  // The eight time keys (a missing key reads 0, not 5000), then for kinds 1
  // to 7 "<time key>_Food", "_Ore" and "_Gold" (missing: 0). The Worker part
  // and kind 0's cost are not stored. Writing leaves the file unsaved.
  void ReadIni(const char* file, const char* section);
  void WriteIni(const char* file, const char* section) const;
  // 29 ints: the eight times, then Food, Ore, Gold of kinds 1 to 7.
  void ReadBin(BinReader& reader);
  void WriteBin(BinWriter& writer) const;
};
