/*
 * Converts resource amounts between memory, ini text and binary streams, and compares costs with
 * stocks. The kind number is the link: it indexes the amounts, the ini keys and the names alike.
 * In ini files a lone kind is stored by name and turned back by FindKind, while binary streams
 * hold the bare number.
 */
#include "game/rules/resource_values.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/base/text.h"
#include "engine/core/files/ini_cache.h"
#include "game/rules/bin_stream.h"
#include "game/rules/data_values.h"
#include "game/rules/text_helpers.h"

namespace {

// Both tables follow the order of ResourceKind. The names are data too: they are matched against
// ini text and complete the translation keys, so a renamed entry no longer matches existing data.
constexpr const char* kNames[kResourceKindCount] = {"Worker", "Food", "Ore", "Gold"};
constexpr const char* kAmountKeys[kResourceKindCount] = {"resourceValue", "resourceValue1",
                                                         "resourceValue2", "resourceValue3"};

bool ValidResourceKind(int kind) {
  return kind >= 0 && kind < kResourceKindCount;
}

}  // namespace

int32_t& ResourceAmounts::operator[](int kind) {
  if (ValidResourceKind(kind)) return values[kind];
  static int32_t scratch;
  // Cleared on each bad access, so that a later bad index does not read what an earlier one wrote.
  scratch = 0;
  return scratch;
}

int32_t ResourceAmounts::operator[](int kind) const {
  return ValidResourceKind(kind) ? values[kind] : 0;
}

int ResourceAmounts::CountPositive() const {
  int count = 0;
  for (int32_t value : values) count += value > 0;
  return count;
}

void ResourceAmounts::ReadIni(const char* file, const char* section) {
  for (int kind = 0; kind < kResourceKindCount; ++kind)
    values[kind] = ReadDataAmount(file, section, kAmountKeys[kind]);
}

void ResourceAmounts::WriteIni(const char* file, const char* section) const {
  for (int kind = 0; kind < kResourceKindCount; ++kind)
    SetIniInt(file, section, kAmountKeys[kind], values[kind], false);
}

// The values are read without keys or a count, so the order must match WriteBin.
void ResourceAmounts::ReadBin(BinReader& reader) {
  for (int32_t& value : values) value = reader.ReadInt();
}

void ResourceAmounts::WriteBin(BinWriter& writer) const {
  for (int32_t value : values) writer.WriteInt(value);
}

ResourceAmounts ResourceAmountsDiff(const ResourceAmounts& a, const ResourceAmounts& b) {
  ResourceAmounts out;
  for (int kind = 0; kind < kResourceKindCount; ++kind) {
    // Amounts from map files may be any ints: the difference is taken wide.
    const int64_t missing = int64_t{a.values[kind]} - b.values[kind];
    // With a = 5 and b = 8 the -3 becomes 0. With a negative b the difference can pass INT32_MAX
    // and is cut there before the cast.
    out.values[kind] = static_cast<int32_t>(std::clamp<int64_t>(missing, 0, INT32_MAX));
  }
  return out;
}

// Kinds do not make up for one another: plenty of Gold does not cover missing Food. The result is
// true exactly when ResourceAmountsDiff(need, have) is empty.
bool ResourceAmountsCover(const ResourceAmounts& have, const ResourceAmounts& need) {
  for (int kind = 0; kind < kResourceKindCount; ++kind)
    if (have.values[kind] < need.values[kind]) return false;
  return true;
}

bool ResourceAmountsEmpty(const ResourceAmounts& a) {
  return a.CountPositive() == 0;
}

void ResourceValue::ReadIni(const char* file, const char* section) {
  // Reset first, so that an object read a second time does not keep its old pair when the name is
  // missing.
  kind = kResourceNone;
  amount = 0;
  const char* name = GetIniString(file, section, "resource", "");
  if (!*name) return;
  kind = ResourceNames::FindKind(name);
  amount = ReadDataAmount(file, section, "resourceValue");
}

void ResourceValue::WriteIni(const char* file, const char* section, int kind, int amount) {
  WriteKindIni(file, section, "resource", kind);
  // Without a kind, an amount already stored under the key stays there, but ReadIni stops at the
  // empty name and gives 0.
  if (ValidResourceKind(kind)) SetIniInt(file, section, "resourceValue", amount, false);
}

void ResourceValue::ReadBin(BinReader& reader) {
  kind = reader.ReadInt();
  amount = reader.ReadInt();
}

void ResourceValue::WriteBin(BinWriter& writer) const {
  writer.WriteInt(kind);
  writer.WriteInt(amount);
}

int ResourceValue::ReadKindIni(const char* file, const char* section, const char* key) {
  return ResourceNames::FindKind(GetIniString(file, section, key, ""));
}

void ResourceValue::WriteKindIni(const char* file, const char* section, const char* key, int kind) {
  SetIniString(file, section, key, ResourceNames::GetName(kind), false);
}

const char* ResourceNames::GetName(int kind) {
  return ValidResourceKind(kind) ? kNames[kind] : "";
}

int ResourceNames::FindKind(const char* text) {
  if (!text || !*text) return kResourceNone;
  for (int kind = 0; kind < kResourceKindCount; ++kind)
    if (CompareNoCase(text, kNames[kind]) == 0) return kind;
  return kResourceNone;
}

// For kind 1 the key is "#BONUS_NAME_Food".
const char16_t* ResourceNames::GetBonusTitle(int kind) {
  const std::string key = std::string("#BONUS_NAME_") + GetName(kind);
  return GetTranslationText(key.c_str());
}

const char16_t* ResourceNames::GetBonusTitleByName(const char* name) {
  return GetBonusTitle(FindKind(name));
}

int ReturnAnimationForKind(int kind) {
  if (kind == kResourceWorker) return 1;
  if (kind == kResourceFood || kind == kResourceOre || kind == kResourceGold) return 3;
  return 2;
}
