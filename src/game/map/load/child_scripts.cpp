/*
 * Turns ini sections into ready-made map objects: Load builds each list's templates through the
 * factory and stores them under name IDs, and the lookups scan those entries in load order. Count
 * and Get both go through Find, so they agree on which list is meant.
 */
#include "game/map/load/child_scripts.h"

#include <string>

#include "engine/core/base/name_id.h"
#include "engine/core/files/ini_cache.h"
#include "game/map/load/object_factory.h"
#include "game/map/map_text.h"
#include "game/rules/ini_section_list.h"

void ChildScriptList::Load(const char* file) {
  if (!file || !*file || !factory_) return;
  IniSectionList sections;
  sections.Load(file);
  const NameId fileId = GetNameId(file);
  files_.push_back(fileId);
  // Templates outlive every level: never from a level's arena.
  cArenaAllocator* arena = factory_->Arena();
  factory_->SetArena(nullptr);
  for (int32_t s = 0; s < sections.Count(); ++s) {
    const std::string list = sections.At(s);
    if (GetIniInt(file, list.c_str(), "isList", 0) == 0) continue;
    Entry entry{fileId, GetNameId(list.c_str()), {}};
    for (int32_t k = 1; k <= kMaxTemplates; ++k) {
      // Holds any int32_t as text: "-2147483648" is 11 characters plus the terminator.
      char key[12];
      IntToText(k, key);
      FixedText<100> name, type, subType;
      name.Set(GetIniString(file, list.c_str(), key, ""));
      // A gap ends the list: with keys 1, 2 and 4 only two templates are made.
      if (name.Empty()) break;
      type.Set(GetIniString(file, name.c_str(), "type", ""));
      subType.Set(GetIniString(file, name.c_str(), "subType", ""));
      Map::ObjectPtr made = factory_->Create(type.c_str(), subType.c_str());
      made->LoadFromIni(file, name.c_str());
      entry.templates.push_back(std::move(made));
    }
    // A list without a key "1" is stored too, with no templates, and hides a later one of the same
    // file and section.
    entries_.push_back(std::move(entry));
  }
  // Objects made after the load come from the caller's arena again.
  factory_->SetArena(arena);
}

bool ChildScriptList::IsChildScriptFile(NameId file) const {
  for (const NameId known : files_)
    if (known == file) return true;
  return false;
}

const ChildScriptList::Entry* ChildScriptList::Find(NameId file, NameId section) const {
  for (const Entry& entry : entries_)
    if (entry.file == file && entry.section == section) return &entry;
  return nullptr;
}

int32_t ChildScriptList::Count(NameId file, NameId section) const {
  const Entry* entry = Find(file, section);
  return entry ? static_cast<int32_t>(entry->templates.size()) : 0;
}

Map::cObject* ChildScriptList::Get(NameId file, NameId section, int32_t index) const {
  const Entry* entry = Find(file, section);
  // The index counts from 0, the keys from 1: key "3" is index 2.
  if (!entry || index < 0 || index >= static_cast<int32_t>(entry->templates.size())) return nullptr;
  return entry->templates[static_cast<size_t>(index)].get();
}
