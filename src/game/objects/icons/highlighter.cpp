/*
 * Keeps two links to other objects by tag and makes those objects blink. The target's tag is
 * turned into an id at link time, and selecting or deselecting looks that id up again; the arrow's
 * tag is looked up anew at each click. Loading must therefore be followed by the link step before
 * selection has an effect on the target.
 */
#include "game/objects/icons/highlighter.h"

#include "engine/core/ini_cache.h"
#include "game/map/map.h"
#include "game/map/map_interfaces.h"
#include "game/rules/bin_stream.h"

namespace Map {

cHighlighter::cHighlighter() {
  SetFlag(kFlagClickable, true);
}

ObjectPtr cHighlighter::Clone() const {
  ObjectPtr copy(new cHighlighter(*this));
  copy->SetFlag(kFlagHeapOwned, true);
  return copy;
}

cObject* cHighlighter::Target() const {
  const cMap* map = GetMap();
  return map && targetId_ != -1 ? map->FindById(targetId_) : nullptr;
}

bool cHighlighter::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  target_ = GetIniString(file, section, "target", "");
  arrow_ = GetIniString(file, section, "arrow", "");
  return true;
}

bool cHighlighter::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  // The two strings carry no keys, so they must be read in the order SaveBinary writes them:
  // target, then arrow.
  target_ = reader.ReadString();
  arrow_ = reader.ReadString();
  return reader.Ok();
}

void cHighlighter::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniString(file, section, "target", target_.c_str(), false);
  SetIniString(file, section, "arrow", arrow_.c_str(), false);
  SetIniString(file, section, "childScript", kChildScript, true);
}

void cHighlighter::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  writer.WriteString(target_.c_str());
  writer.WriteString(arrow_.c_str());
}

void cHighlighter::AfterLoad() {
  cObject::AfterLoad();
  // Cleared first, so that linking again with an empty or unknown tag does not keep the id of an
  // earlier target.
  targetId_ = -1;
  const cMap* map = GetMap();
  if (target_.empty() || !map) return;
  if (const cObject* target = map->FindByTagId(GetNameId(target_.c_str())))
    targetId_ = target->GetId();
}

bool cHighlighter::RequestOperation(bool) {
  cMap* map = GetMap();
  if (arrow_.empty() || !map) return false;
  cObject* pointed = map->FindByTag(arrow_.c_str());
  if (!pointed) return false;
  cObject* marker = map->FindByType("icon", "objectHintMarker");
  // A missing marker only drops the arrow: the pointed object blinks all the same.
  if (auto* hint = marker ? marker->As<IObjectHintMarker>() : nullptr)
    hint->AddTarget(pointed->GetId(), true);
  pointed->SetBlinking(true);
  return false;
}

bool cHighlighter::OnSelect(int32_t) {
  if (cObject* target = Target()) target->SetBlinking(true);
  return true;
}

void cHighlighter::OnDeselect(int32_t) {
  if (cObject* target = Target()) target->SetBlinking(false);
}

}  // namespace Map
