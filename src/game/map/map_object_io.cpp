// Map objects in the map files: the base keys of a map.ini section and the
// base record of a map.bin object, read and written.
#include <cstdio>
#include <cstring>

#include "engine/anim/animation_manager.h"
#include "engine/core/base/text.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "game/map/map_math.h"
#include "game/map/map_object.h"
#include "game/rules/bin_stream.h"
#include "game/rules/data_values.h"
#include "game/rules/game_names.h"

namespace Map {

namespace {

// "anim" + i, "animDelta" + i + "x" / "y".
struct SlotKey {
  // Room for the longest key the format can give: "animDelta" (9), an int32_t of up to 11
  // characters, one suffix letter and the end byte make 22.
  char text[24];
  SlotKey(const char* prefix, int32_t slot, const char* suffix = "") {
    FormatText(text, sizeof(text), "%s%d%s", prefix, slot, suffix);
  }
};

// A position key that holds something other than a whole number: the object
// stands at 0 there, which a level maker wants to hear of.
void CheckPositionKey(const char* file, const char* section, const char* key) {
  // A missing or empty value passes without a line in the log, since the object then simply takes
  // the default 0.
  const char* value = GetIniString(file, section, key, "");
  const char* digits = (*value == '-' || *value == '+') ? value + 1 : value;
  // A lone sign has no digits behind it and is reported, as are "12a" and "1.5"; "-5" and "+5"
  // pass.
  bool number = *value == 0 || *digits != 0;
  for (const char* c = digits; *c; ++c) number = number && *c >= '0' && *c <= '9';
  if (!number)
    LogPrintf("[cMap] %s [%s]: %s \"%s\" is not a number; the object stands at 0", file, section,
              key, value);
}

// A text key copied out of the ini cache's ring.
template <size_t N>
void ReadText(FixedText<N>& out, const char* file, const char* section, const char* key) {
  // Set cuts the value to N - 1 bytes, and a missing key leaves the empty text.
  out.Set(GetIniString(file, section, key, ""));
}

// A slot name that leaves the slot as it is.
bool IsEmptySlotName(const char* name) {
  // The null test has to come first, as the next one reads the first character. "null" counts in
  // any letter case.
  return !name || !*name || CompareNoCase(name, "null") == 0;
}

bool IsEmptySlotId(NameId id) {
  // The binary counterpart of IsEmptySlotName, for slots stored as ids instead of names.
  return id == 0 || id == kNameNull;
}

// 0 in a file means "the default" for these keys.
float ScaleOrDefault(float scale) {
  // Just an exact 0 is replaced; a negative scale passes through unchanged.
  return scale == 0.0f ? 1.0f : scale;
}

int32_t SupportsOrDefault(int32_t amount) {
  // A missing supportsAmount also arrives here as 0, so an object that says nothing gets one
  // support point.
  return amount == 0 ? 1 : amount;
}

}  // namespace

// ---------------------------------------------------------------------------
// Text form

bool cObject::LoadFromIni(const char* file, const char* section) {
  // Refused before the first setter runs, so a failed call here leaves the object as it was.
  if (!file || !*file || !section || !*section) return false;
  const auto readInt = [&](const char* key) { return GetIniInt(file, section, key, 0); };
  // A place, offset or size far past the map is damage: held to the bound,
  // with a line naming the file, the key and the value used.
  const auto readPlace = [&](const char* key) {
    return ReadDataInt(file, section, key, 0, -kDataCoordinateMax, kDataCoordinateMax);
  };

  // These two calls only log. The values used come from the reads that follow.
  CheckPositionKey(file, section, "x");
  CheckPositionKey(file, section, "y");
  SetPosition(static_cast<float>(readPlace("x")), static_cast<float>(readPlace("y")));
  SetLayer(readInt("layer"));
  objectScale_ = ScaleOrDefault(GetIniFloat(file, section, "objectScale", 0.0f));
  isFlipX_ = readInt("isFlipX") != 0;
  isDecore_ = readInt("isDecore") != 0;
  boundX_ = readPlace("boundX");
  boundY_ = readPlace("boundY");
  boundXS_ = readPlace("boundXS");
  boundYS_ = readPlace("boundYS");
  // The read holds the count to 0 .. kSupportPoints and the helper then turns 0 into 1, so the
  // text form yields at least one support.
  supportsAmount_ =
      SupportsOrDefault(ReadDataInt(file, section, "supportsAmount", 0, 0, kSupportPoints));
  // The first pair has no number in its keys, the next ones have 1 and 2. All are read whatever
  // supportsAmount says.
  supports_[0] = {readPlace("supportX"), readPlace("supportY")};
  supports_[1] = {readPlace("support1X"), readPlace("support1Y")};
  supports_[2] = {readPlace("support2X"), readPlace("support2Y")};
  // The lowest bit decides: 2 leaves the flag clear and 3 sets it, whereas isFlipX above takes any
  // value but 0 as true.
  SetFlag(kFlagObstacle, (readInt("isObstacle") & 1) != 0);
  obstacleX_ = readPlace("obstacleX");
  obstacleY_ = readPlace("obstacleY");
  obstacleXS_ = readPlace("obstacleXS");
  obstacleYS_ = readPlace("obstacleYS");
  obstacleLayer_ = readInt("obstacleLayer");
  SetFlag(kFlagFogArea, (readInt("isFogArea") & 1) != 0);
  fogAreaDeltaX_ = readPlace("fogAreaDeltaX");
  fogAreaDeltaY_ = readPlace("fogAreaDeltaY");
  fogAreaRadius_ = static_cast<uint16_t>(readInt("fogAreaRadius"));
  fogAreaRadius2_ = static_cast<uint16_t>(readInt("fogAreaRadius2"));
  // A second radius left out follows the first: 200 with no fogAreaRadius2 gives 200 and 200. It
  // must therefore come after both reads.
  if (fogAreaRadius2_ == 0) fogAreaRadius2_ = fogAreaRadius_;
  // The section name becomes the object's tag; SaveToIni goes the other way and uses the tag name
  // as the section.
  SetTag(section);
  parentTag_ = static_cast<NameId>(readInt("parentTag"));
  // The numeric parentTag wins. The text key is looked up and turned into an id when the number is
  // missing or 0.
  if (parentTag_ == 0) parentTag_ = GetNameId(GetIniString(file, section, "parentTagStr", ""));
  ReadText(childsKey_, file, section, "childsKey");
  SetRemoveBlockName(0, GetIniString(file, section, "removeBlockName", ""));
  SetRemoveBlockName(1, GetIniString(file, section, "removeBlockName2", ""));
  // File and section were checked at the top, so the animation part does not fail on them here.
  return LoadAnimationsFromIni(file, section);
}

bool cObject::LoadAnimationsFromIni(const char* file, const char* section) {
  if (!file || !*file || !section || !*section) return false;
  Core::cAnimationManager* catalogue = Core::GetAnimationManager();
  for (int32_t i = 0; i < kAnimationSlots; ++i) {
    const char* name = GetIniString(file, section, SlotKey("anim", i).text, "");
    // An empty name skips the slot instead of clearing it, so an animation set before the load
    // stays in place.
    if (IsEmptySlotName(name)) continue;
    SetAnimation(catalogue->Get(name), i);
  }
  for (int32_t i = 0; i < kAnimationSlots; ++i) {
    // Unlike the names, a missing offset key does change the slot: its offset becomes 0.
    animDelta_[i] = {GetIniInt(file, section, SlotKey("animDelta", i, "x").text, 0),
                     GetIniInt(file, section, SlotKey("animDelta", i, "y").text, 0)};
  }
  // Chosen last, when the slots it may point to have been filled. Without the key it is slot 0.
  SetCurrentAnimation(GetIniInt(file, section, "currentAnimation", 0), false);
  return true;
}

void cObject::SaveToIni(const char* file) {
  // The tag name is the section to write to, so an object without one is not written at all.
  if (!file || !*file || tagName_.Empty()) return;
  const char* section = tagName_.c_str();
  const auto writeInt = [&](const char* key, int32_t value) {
    SetIniInt(file, section, key, value, false);
  };
  const auto writeText = [&](const char* key, const char* value) {
    SetIniString(file, section, key, value, false);
  };
  // Taken once as whole numbers, the form in which LoadFromIni reads the position; a fraction is
  // not kept.
  const IntPair at = GetIntPosition();

  // LoadFromIni does not read type and subType back, so the code that creates the object has to
  // get them itself.
  writeText("type", typeName_.c_str());
  writeText("subType", subTypeName_.c_str());
  writeInt("x", at.x);
  writeInt("y", at.y);
  SetIniFloat(file, section, "objectScale", objectScale_, false);
  writeInt("isFlipX", isFlipX_ ? 1 : 0);
  writeInt("boundX", boundX_);
  writeInt("boundY", boundY_);
  writeInt("boundXS", boundXS_);
  writeInt("boundYS", boundYS_);
  writeInt("supportsAmount", supportsAmount_);
  writeInt("supportX", supports_[0].x);
  writeInt("supportY", supports_[0].y);
  writeInt("support1X", supports_[1].x);
  writeInt("support1Y", supports_[1].y);
  writeInt("support2X", supports_[2].x);
  writeInt("support2Y", supports_[2].y);
  writeInt("layer", layer_);
  // Flags go out as 0 or 1, which fits the lowest-bit test on loading.
  writeInt("isObstacle", IsObstacle() ? 1 : 0);
  writeInt("obstacleX", obstacleX_);
  writeInt("obstacleY", obstacleY_);
  writeInt("obstacleXS", obstacleXS_);
  writeInt("obstacleYS", obstacleYS_);
  writeInt("obstacleLayer", obstacleLayer_);
  writeInt("isFogArea", HasFlag(kFlagFogArea) ? 1 : 0);
  writeInt("fogAreaDeltaX", fogAreaDeltaX_);
  writeInt("fogAreaDeltaY", fogAreaDeltaY_);
  writeInt("fogAreaRadius", fogAreaRadius_);
  writeInt("fogAreaRadius2", fogAreaRadius2_);
  // The id is written as a signed number and cast back on loading. parentTagStr is not written;
  // the load needs it only when this number is 0.
  writeInt("parentTag", static_cast<int32_t>(parentTag_));
  writeText("childsKey", childsKey_.c_str());
  writeText("removeBlockName", removeBlockName_.c_str());
  writeText("removeBlockName2", removeBlockName2_.c_str());
  SaveAnimationsToIni(file, section);
}

void cObject::SaveAnimationsToIni(const char* file, const char* section) {
  if (!file || !*file || !section || !*section) return;
  const Core::cAnimationManager* catalogue = Core::GetAnimationManager();
  for (int32_t i = 0; i < kAnimationSlots; ++i) {
    // A slot whose id has no name in the catalogue writes no name key, and the load takes a
    // missing key as "leave the slot alone".
    if (const char* name = catalogue->GetName(animations_[i].GetNameId())) {
      SetIniString(file, section, SlotKey("anim", i).text, name, false);
    }
    // Every offset is kept, also that of a slot without an animation: a
    // class may fill the slot in play and draw it at the offset it loaded.
    if (animDelta_[i] != IntPair{}) {
      // A zero offset needs no key because a missing one loads as 0. When either half differs from
      // 0 both are written, so {0, 5} gives x 0 and y 5.
      SetIniInt(file, section, SlotKey("animDelta", i, "x").text, animDelta_[i].x, false);
      SetIniInt(file, section, SlotKey("animDelta", i, "y").text, animDelta_[i].y, false);
    }
  }
}

// ---------------------------------------------------------------------------
// Binary form

bool cObject::LoadBinary(BinReader& reader) {
  // The record has no keys, so the order and width of these reads are the format and must match
  // SaveBinary. That method writes type and subType first; the reader must already be past them.
  SetTag(reader.ReadString());
  // Read into separate variables because C++ does not fix the order in which call arguments are
  // evaluated; two reads inside the call could swap x and y.
  const int32_t x = reader.ReadInt();
  const int32_t y = reader.ReadInt();
  SetPosition(static_cast<float>(x), static_cast<float>(y));
  objectScale_ = ScaleOrDefault(reader.ReadFloat());
  isFlipX_ = reader.ReadInt() != 0;
  SetLayer(reader.ReadInt());
  boundX_ = reader.ReadInt();
  boundY_ = reader.ReadInt();
  boundXS_ = reader.ReadInt();
  boundYS_ = reader.ReadInt();
  // The byte is taken as signed and just 0 is replaced, so 255 arrives as -1. The path finder's
  // SupportCount clamps the count before it loops.
  supportsAmount_ = SupportsOrDefault(static_cast<int8_t>(reader.ReadByte()));
  // The record holds every support pair whatever the count says; skipping unused ones would shift
  // all later fields.
  for (IntPair& support : supports_) support = reader.ReadIntPair();
  // One byte here, though isFlipX takes a whole int. Changing either width breaks the reading of
  // existing files.
  SetFlag(kFlagObstacle, (reader.ReadByte() & 1) != 0);
  obstacleX_ = reader.ReadInt();
  obstacleY_ = reader.ReadInt();
  obstacleXS_ = reader.ReadInt();
  obstacleYS_ = reader.ReadInt();
  obstacleLayer_ = reader.ReadInt();
  SetFlag(kFlagFogArea, (reader.ReadByte() & 1) != 0);
  fogAreaDeltaX_ = reader.ReadInt();
  fogAreaDeltaY_ = reader.ReadInt();
  fogAreaRadius_ = static_cast<uint16_t>(reader.ReadInt());
  fogAreaRadius2_ = static_cast<uint16_t>(reader.ReadInt());
  if (fogAreaRadius2_ == 0) fogAreaRadius2_ = fogAreaRadius_;
  parentTag_ = static_cast<NameId>(reader.ReadInt());
  childsKey_.Set(reader.ReadString());
  SetRemoveBlockName(0, reader.ReadString());
  SetRemoveBlockName(1, reader.ReadString());
  // Reads are not checked one by one; the reader's state is asked at the end. When this returns
  // false, the object's fields have already been overwritten.
  return LoadAnimationsBinary(reader) && reader.Ok();
}

bool cObject::LoadAnimationsBinary(BinReader& reader) {
  Core::cAnimationManager* catalogue = Core::GetAnimationManager();
  for (int32_t i = 0; i < kAnimationSlots; ++i) {
    const auto nameId = static_cast<NameId>(reader.ReadInt());
    const int32_t dx = reader.ReadInt();
    const int32_t dy = reader.ReadInt();
    // An empty slot still takes its three ints from the stream, and its offset is stored below, so
    // the following slots stay in step.
    if (!IsEmptySlotId(nameId)) SetAnimation(catalogue->GetByHash(nameId), i);
    animDelta_[i] = {dx, dy};
  }
  SetCurrentAnimation(static_cast<int8_t>(reader.ReadByte()), false);
  return reader.Ok();
}

// LoadBinary reads most of these pairs as two single ints, so WriteIntPair has to put x before y
// with nothing between. A field added here needs its read at the same place there.
void cObject::SaveBinary(BinWriter& writer) {
  writer.WriteString(typeName_.c_str());
  writer.WriteString(subTypeName_.c_str());
  writer.WriteString(tagName_.c_str());
  writer.WriteIntPair(GetIntPosition());
  writer.WriteFloat(objectScale_);
  writer.WriteInt(isFlipX_ ? 1 : 0);
  writer.WriteInt(layer_);
  writer.WriteIntPair({boundX_, boundY_});
  writer.WriteIntPair({boundXS_, boundYS_});
  writer.WriteByte(static_cast<uint8_t>(supportsAmount_));
  for (const IntPair& support : supports_) writer.WriteIntPair(support);
  writer.WriteByte(IsObstacle() ? 1 : 0);
  writer.WriteIntPair({obstacleX_, obstacleY_});
  writer.WriteIntPair({obstacleXS_, obstacleYS_});
  writer.WriteInt(obstacleLayer_);
  writer.WriteByte(HasFlag(kFlagFogArea) ? 1 : 0);
  writer.WriteIntPair({fogAreaDeltaX_, fogAreaDeltaY_});
  writer.WriteInt(fogAreaRadius_);
  writer.WriteInt(fogAreaRadius2_);
  writer.WriteInt(static_cast<int32_t>(parentTag_));
  writer.WriteString(childsKey_.c_str());
  writer.WriteString(removeBlockName_.c_str());
  writer.WriteString(removeBlockName2_.c_str());
  SaveAnimationsBinary(writer);
}

void cObject::SaveAnimationsBinary(BinWriter& writer) {
  // Each slot is written, filled or not, because the load reads a fixed number of slots and the
  // record holds no slot index.
  for (int32_t i = 0; i < kAnimationSlots; ++i) {
    writer.WriteInt(static_cast<int32_t>(animations_[i].GetNameId()));
    writer.WriteIntPair(animDelta_[i]);
  }
  // Neither form keeps the current slot: both reload with slot 0.
  writer.WriteByte(0);
}

}  // namespace Map
