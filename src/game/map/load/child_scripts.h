#pragma once
// The child-script lists: templates of the objects that hang over a map
// object (icons, bars, markers), read once at start-up from ini files such as
// data/buildings/icons.ini. A list is a section with "isList" not 0 whose
// keys "1", "2", ... (up to "30", stopping at the first empty one) each name
// a template section of the same file; a template's position is its offset
// from the parent. Lists are found by the name IDs of the file name exactly
// as it was loaded and of the list's section. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/base/name_id.h"
#include "game/map/map_object.h"

class cObjectFactory;

class ChildScriptList {
 public:
  static constexpr int32_t kMaxTemplates = 30;

  // The factory that makes the templates.
  void SetFactory(cObjectFactory* factory) { factory_ = factory; }
  // Appends the lists of the file (its includes' sections followed too).
  // Nothing for a null or empty name or without a factory. Loading a file
  // twice appends its lists twice; lookups find the first.
  void Load(const char* file);
  // The templates of the first list of that file and section: their count
  // (0 when none), or template i (null when none or past the count).
  int32_t Count(NameId file, NameId section) const;
  Map::cObject* Get(NameId file, NameId section, int32_t index) const;
  int32_t ListCount() const { return static_cast<int32_t>(entries_.size()); }
  // Whether the file is one Load was given (with lists or without).
  bool IsChildScriptFile(NameId file) const;
  // Destroys every template and forgets every list and file.
  void Clear() {
    entries_.clear();
    files_.clear();
  }

 private:
  struct Entry {
    NameId file;
    NameId section;
    std::vector<Map::ObjectPtr> templates;
  };
  const Entry* Find(NameId file, NameId section) const;

  std::vector<Entry> entries_;
  std::vector<NameId> files_;
  cObjectFactory* factory_ = nullptr;
};
