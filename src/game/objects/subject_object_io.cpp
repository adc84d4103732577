// Worked-on objects in the map files: the keys after the base keys in a
// map.ini section, the fields after the base record in map.bin, and the
// refusal sound they name.
#include "engine/core/files/ini_cache.h"
#include "game/objects/subject_object.h"
#include "game/rules/bin_stream.h"
#include "game/rules/text_helpers.h"

namespace Map {

namespace {

// The two forms name the refusal sound differently; maps of both kinds
// exist, so each keeps its own key.
constexpr char kRefusalSoundKeyText[] = "CantDoOperation";
constexpr char kRefusalSoundKeyBinary[] = "canDoOperation";

// Files count the worker's animation kinds from 1; 0 keeps the default.
int32_t VisibleStateFromFile(int32_t value, int32_t current) {
  return value > 0 ? value - 1 : current;
}

}  // namespace

void cSubjectObject::ReadNameKey(const char* key) {
  nameKey.Set(key);
  displayName.Clear();
  displayName.AppendWide(GetTranslationText(nameKey.c_str()));
}

bool cSubjectObject::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  workerTypeName.Set(GetIniString(file, section, "workerType", ""));
  operationTimes.ReadIni(file, section);
  personVisibleState =
      VisibleStateFromFile(GetIniInt(file, section, "personVisibleState", 0), personVisibleState);
  ReadNameKey(GetIniString(file, section, "name", ""));
  deleteOnGamePlayFinished = GetIniInt(file, section, "deleteOnGamePlayFinished", 0) != 0;
  cursor = GetIniInt(file, section, "cursor", 0);
  refusalSounds.Load(kObstacleSoundsFile, kRefusalSoundKeyText);
  return true;
}

bool cSubjectObject::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  workerTypeName.Set(reader.ReadString());
  operationTimes.ReadBin(reader);
  personVisibleState = VisibleStateFromFile(reader.ReadInt(), personVisibleState);
  ReadNameKey(reader.ReadString());
  deleteOnGamePlayFinished = reader.ReadInt() != 0;
  cursor = static_cast<int8_t>(reader.ReadByte());
  if (!reader.Ok()) return false;
  refusalSounds.Load(kObstacleSoundsFile, kRefusalSoundKeyBinary);
  return true;
}

void cSubjectObject::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniString(file, section, "workerType", workerTypeName.c_str(), false);
  operationTimes.WriteIni(file, section);
  SetIniInt(file, section, "personVisibleState", personVisibleState + 1, false);
  SetIniString(file, section, "name", nameKey.c_str(), false);
  SetIniInt(file, section, "deleteOnGamePlayFinished", deleteOnGamePlayFinished ? 1 : 0, false);
  SetIniInt(file, section, "cursor", cursor, false);
}

void cSubjectObject::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  writer.WriteString(workerTypeName.c_str());
  operationTimes.WriteBin(writer);
  writer.WriteInt(personVisibleState + 1);
  writer.WriteString(nameKey.c_str());
  writer.WriteInt(deleteOnGamePlayFinished ? 1 : 0);
  writer.WriteByte(static_cast<uint8_t>(cursor));
}

}  // namespace Map
