/*
 * Holds four rewards and four times and moves them between memory, a binary record and an ini
 * section. Access by index goes through one range check, so a caller may pass an index that is out
 * of range. The binary form carries no names, so its reader and writer have to keep the same
 * order; the ini form depends on both sides building the same numbered keys.
 */
#include "game/objects/together/snowball_stages.h"

#include <string>

#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "game/rules/bin_stream.h"

namespace {

bool InStages(int i) {
  return i >= 0 && i < kSnowballStageCount;
}

// Returns a temporary string: the c_str() taken from it below lives only until the end of the full
// call it is passed to.
std::string Key(const char* name, int n) {
  return std::string(name) + std::to_string(n);
}

}  // namespace

void SnowballStages::Init() {
  *this = SnowballStages{};
}

ResourceValue SnowballStages::Reward(int i) const {
  return InStages(i) ? rewards[i] : ResourceValue{};
}

int32_t SnowballStages::Time(int i) const {
  return InStages(i) ? times[i] : 0;
}

void SnowballStages::SetReward(int i, ResourceValue value) {
  if (InStages(i)) rewards[i] = value;
}

void SnowballStages::SetTime(int i, int32_t ms) {
  if (InStages(i)) times[i] = ms;
}

void SnowballStages::ReadBin(BinReader& reader) {
  // All rewards come before the first time, as in WriteBin: 4 x 8 bytes and then 4 x 4 make the 48
  // of kSnowballStagesBytes.
  for (ResourceValue& reward : rewards) reward.ReadBin(reader);
  for (int32_t& time : times) time = reader.ReadInt();
}

void SnowballStages::WriteBin(BinWriter& writer) const {
  for (const ResourceValue& reward : rewards) reward.WriteBin(writer);
  for (int32_t time : times) writer.WriteInt(time);
}

void SnowballStages::ReadIni(const char* file, const char* section) {
  for (int n = 1; n <= kSnowballStageCount; ++n) {
    // Keys count from 1 but the array from 0, so "resourceType1" fills rewards[0].
    ResourceValue& reward = rewards[n - 1];
    reward.kind = ResourceValue::ReadKindIni(file, section, Key("resourceType", n).c_str());
    reward.amount = GetIniInt(file, section, Key("resourceValue", n).c_str(), 0);
  }
  for (int n = 0; n < kSnowballStageCount; ++n)
    times[n] = GetIniInt(file, section, Key("time", n).c_str(), 0);
}

bool SnowballStages::WriteIni(const char* file, const char* section) const {
  bool saved = true;
  for (int n = 1; n <= kSnowballStageCount; ++n) {
    const ResourceValue& reward = rewards[n - 1];
    ResourceValue::WriteKindIni(file, section, Key("resourceType", n).c_str(), reward.kind);
    // The call stands before "&& saved" so that it still runs after an earlier failure; the other
    // way round, one failed save would skip the remaining amounts.
    saved = SetIniInt(file, section, Key("resourceValue", n).c_str(), reward.amount, true) && saved;
  }
  for (int n = 0; n < kSnowballStageCount; ++n)
    SetIniInt(file, section, Key("time", n).c_str(), times[n], false);
  if (!saved)
    LogPrintf("Snowball %s: its stages could not be saved to %s", section ? section : "",
              file ? file : "");
  return saved;
}
