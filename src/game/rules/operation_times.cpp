/*
 * Keeps a table of work times and resource costs indexed by operation kind, and moves it to and
 * from ini sections and binary records. The ini methods find each value by a key made from the
 * kind and resource, while the binary ones rely on position alone. ReadBin and WriteBin must
 * therefore keep the same order.
 */
#include "game/rules/operation_times.h"

#include <string>

#include "engine/core/files/ini_cache.h"
#include "game/rules/bin_stream.h"
#include "game/rules/data_values.h"

namespace {

// The position is the operation kind and the text is the file key exactly as spelled, so changing
// a spelling makes existing data read as missing.
constexpr const char* kTimeKeys[kOperationKindCount] = {
    "none",
    "Person_Get_Resource_Time",
    "Person_Repair_Time",
    "Person_PutOutFire_Time",
    "Person_Uprade_Time",
    "Person_Uprade2_Time",
    "Person_Build_Time",
    "Person_Warm_Time",
};

bool ValidOperationKind(int kind) {
  return kind >= 0 && kind < kOperationKindCount;
}

// Kind 6 with ore gives "Person_Build_Time_Ore". The kind is not checked here: callers pass 1 to
// 7.
std::string CostKey(int kind, int resource) {
  return std::string(kTimeKeys[kind]) + "_" + ResourceNames::GetName(resource);
}

}  // namespace

OperationTimes::OperationTimes() {
  for (int32_t& time : times) time = 5000;
}

const char* OperationTimes::GetTimeKey(int kind) {
  return ValidOperationKind(kind) ? kTimeKeys[kind] : nullptr;
}

int32_t OperationTimes::GetTime(int kind) const {
  return ValidOperationKind(kind) ? times[kind] : 0;
}

ResourceAmounts OperationTimes::GetCost(int kind) const {
  // The caller gets a copy, so changing the result leaves the table as it is.
  return ValidOperationKind(kind) ? costs[kind] : ResourceAmounts{};
}

void OperationTimes::ReadIni(const char* file, const char* section) {
  // Times start at kind 0 because "none" has a stored time; the costs below start at kind 1.
  for (int kind = 0; kind < kOperationKindCount; ++kind)
    times[kind] = ReadDataTime(file, section, kTimeKeys[kind]);
  for (int kind = 1; kind < kOperationKindCount; ++kind)
    for (int resource = kResourceFood; resource <= kResourceGold; ++resource)
      costs[kind][resource] = ReadDataAmount(file, section, CostKey(kind, resource).c_str());
}

void OperationTimes::WriteIni(const char* file, const char* section) const {
  for (int kind = 0; kind < kOperationKindCount; ++kind)
    SetIniInt(file, section, kTimeKeys[kind], times[kind], false);
  for (int kind = 1; kind < kOperationKindCount; ++kind)
    for (int resource = kResourceFood; resource <= kResourceGold; ++resource)
      SetIniInt(file, section, CostKey(kind, resource).c_str(), costs[kind][resource], false);
}

// Counting ints from 0, the costs begin at 8, three to a kind: the ore cost of kind 2 is int 8 + 3
// + 1 = 12.
void OperationTimes::ReadBin(BinReader& reader) {
  for (int32_t& time : times) time = reader.ReadInt();
  for (int kind = 1; kind < kOperationKindCount; ++kind)
    for (int resource = kResourceFood; resource <= kResourceGold; ++resource)
      costs[kind][resource] = reader.ReadInt();
}

void OperationTimes::WriteBin(BinWriter& writer) const {
  for (int32_t time : times) writer.WriteInt(time);
  for (int kind = 1; kind < kOperationKindCount; ++kind)
    for (int resource = kResourceFood; resource <= kResourceGold; ++resource)
      writer.WriteInt(costs[kind][resource]);
}
