#include "game/rules/ini_section_list.h"

#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"

namespace {
constexpr int kIniIncludeCount = 9;  // keys "0" to "8"
}

void IniSectionList::Append(const char* file) {
  if (!FileExists(file)) return;
  gINI* ini = GetOrLoadIni(file);
  if (!ini) return;
  for (const gIniSection* section : ini->SaveOrder()) names_.emplace_back(section->GetName());
}

void IniSectionList::Load(const char* file) {
  names_.clear();
  if (!file || !file[0] || !FileExists(file)) return;
  Append(file);
  for (int n = 0; n < kIniIncludeCount; ++n) {
    const char key[2] = {static_cast<char>('0' + n), 0};
    // The include's name is copied: the next ini string read may reuse the
    // buffer it lives in.
    const std::string include = GetIniString(file, "Include", key, "");
    if (include.empty()) break;
    Append(include.c_str());
  }
}

const char* IniSectionList::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return names_[static_cast<size_t>(index)].c_str();
}
