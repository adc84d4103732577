/*
 * Looks up translated texts by key in a spreadsheet, with an ini file as the fallback. Translate
 * and TranslateW ask the localisation singleton first, which loads its table at the first lookup:
 * Load finds the file, and ParseLocalisationSpreadsheet unpacks its XML and keeps one language's
 * column. A change of language or an added resource pack reloads a table that was already loaded.
 * GetLocalisation also installs the hooks that connect this to the resource packs and the ini
 * values.
 */
#include "engine/core/files/localisation.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

#include "engine/core/base/text.h"
#include "engine/core/base/utf.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/language.h"
#include "engine/core/files/log.h"
#include "engine/core/files/memory_zip.h"

namespace {

bool gLegacyEnabled = true;

const char* CellText(const pugi::xml_node& cell) {
  return cell.child("text:p").child_value();
}

}  // namespace

// Both the table's keys and the lookups pass through here, which makes them match in any ASCII
// case.
std::string LocalisationKey(const char* key) {
  std::string out = key ? key : "";
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool ParseLocalisationSpreadsheet(const void* bytes, size_t size, const std::string& language,
                                  std::unordered_map<std::string, std::u16string>& texts) {
  std::string content;
  if (!ReadZipEntryFromMemory(bytes, size, "content.xml", content)) return false;
  pugi::xml_document doc;
  if (!doc.load_buffer(content.data(), content.size())) return false;

  const pugi::xml_node table = doc.child("office:document-content")
                                   .child("office:body")
                                   .child("office:spreadsheet")
                                   .child("table:table");
  const pugi::xml_node header = table.child("table:table-row");
  if (!header) return true;  // a spreadsheet without rows: an empty table

  // The header row names the columns; the language's column wins, then "en".
  int selected = -1;
  int english = -1;
  int index = 0;
  for (pugi::xml_node cell = header.child("table:table-cell"); cell;
       cell = cell.next_sibling("table:table-cell"), ++index) {
    const char* text = CellText(cell);
    if (CompareNoCase(text, language.c_str()) == 0) {
      if (index > 0) selected = index;
      break;
    }
    if (CompareNoCase(text, "en") == 0) english = index;
  }
  if (selected < 0) selected = english >= 0 ? english : 0;

  for (pugi::xml_node row = header.next_sibling("table:table-row"); row;
       row = row.next_sibling("table:table-row")) {
    std::string key;
    std::u16string text;
    // p is the column where the current cell starts, and a cell may stand for n columns. With
    // column 4 selected, a key cell, one empty cell repeated 3 times and a text cell start at 0, 1
    // and 4, so the third cell is taken.
    int64_t p = 0;
    for (pugi::xml_node cell = row.child("table:table-cell"); cell;
         cell = cell.next_sibling("table:table-cell")) {
      int64_t n = cell.attribute("table:number-columns-repeated").as_int(1);
      if (n < 1) n = 1;  // a nonsensical repeat still counts as one cell
      if (p < 1 && p + n > 0) {
        key = LocalisationKey(CellText(cell));
      } else if (p <= 1 && 1 < p + n) {
        // the second column holds notes for translators
      } else if (p <= selected && selected < p + n) {
        if (!UTF8ToWide(text, CellText(cell))) text.clear();
        break;
      }
      p += n;
    }
    // A row that ends before the selected column is stored with an empty text, which lookups
    // return in place of their default.
    if (!key.empty()) texts.emplace(key, text);  // the first row of a key wins
  }
  return true;
}

cLocalisationImpl::cLocalisationImpl() {
  gLegacyEnabled = GetIniInt("game.ini", "engine", "LegacyTranslation", 1) != 0;
  if (!gLegacyEnabled) DebugOutPrintf("Legacy translation.ini disabled!");
}

// The ini texts' hook would otherwise make a new localisation at the next
// "#" value read once this one is gone (at shutdown, or when the singletons
// are made afresh); a hook someone else set since stays.
cLocalisationImpl::~cLocalisationImpl() {
  const IniTranslateHook hook = SetIniTranslateHook(nullptr);
  if (hook != TranslateW) SetIniTranslateHook(hook);
}

bool cLocalisationImpl::Load() {
  // Set before anything can fail, so a missing or unreadable spreadsheet is not tried again at
  // each lookup; a reload or a new language tries again.
  loaded_ = true;
  texts_.clear();
  if (language_.empty()) language_ = GetLanguage();
  cFileManager* files = GetFileManager();
  const gString found = files->FindFile(fileName_.c_str());
  if (found.empty()) return false;
  // With a pack active, a spreadsheet the pack lacks reports size 0.
  if (files->FileSize(found.c_str()) <= 0) return false;
  char* bytes = nullptr;
  const int size = files->LoadFile(fileName_.c_str(), &bytes);
  if (size <= 0 || !bytes) {
    std::free(bytes);
    return false;
  }
  const bool parsed =
      ParseLocalisationSpreadsheet(bytes, static_cast<size_t>(size), language_, texts_);
  std::free(bytes);
  return parsed;
}

void cLocalisationImpl::EnsureLoaded() {
  if (!loaded_) Load();
}

void cLocalisationImpl::SetLanguage(const char* language, const char* variant) {
  const char* lang = language ? language : "";
  const char* var = variant ? variant : "";
  if (CompareNoCase(lang, language_.c_str()) == 0 && CompareNoCase(var, variant_.c_str()) == 0) {
    return;
  }
  language_ = lang;
  variant_ = var;
  // Before the first lookup the new language is just stored, and the load waits until then.
  if (loaded_) Load();
}

void cLocalisationImpl::Reload() {
  if (loaded_) Load();
}

// The text returned points into the table, so it holds until the next load clears it.
const char16_t* cLocalisationImpl::GetTextW(const char* key, const char16_t* def) {
  EnsureLoaded();
  auto it = texts_.find(LocalisationKey(key));
  return it == texts_.end() ? def : it->second.c_str();
}

const char* cLocalisationImpl::GetText(const char* key, const char* def) {
  const char16_t* wide = GetTextW(key, nullptr);
  if (!wide) return def;
  std::string& slot = ring_[ringIndex_];
  // Four results stay valid at a time: the fifth call that finds a text overwrites the first one's
  // slot.
  ringIndex_ = (ringIndex_ + 1) % 4;
  if (!WideToUTF8(slot, wide)) return def;
  return slot.c_str();
}

namespace {
// A resource pack added later may hold another spreadsheet.
int ReloadAfterPack() {
  // Peeking avoids creating the localisation just because a pack was added.
  if (cLocalisation* loc = cSingleton<cLocalisation>::PeekInstance()) loc->Reload();
  return 0;
}
}  // namespace

cLocalisation* GetLocalisation() {
  // The hooks are set while no instance exists, so a localisation made afresh after the destructor
  // removed TranslateW gets them back.
  if (!cSingleton<cLocalisation>::PeekInstance()) {
    SetResourcePackListener(ReloadAfterPack);
    // Ini values that begin with "#" are keys of the localisation.
    SetIniTranslateHook(TranslateW);
  }
  return cSingleton<cLocalisation>::GetInstance<cLocalisationImpl>();
}

bool IsLegacyTranslationEnabled() {
  return gLegacyEnabled;
}

namespace {
constexpr const char* kLegacyFile = "data/translation.ini";
}  // namespace

const char* LegacyTranslate(const char* key, const char* def) {
  if (!gLegacyEnabled) return def;
  return GetIniString(kLegacyFile, nullptr, key, def);
}

const char16_t* LegacyTranslateW(const char* key, const char16_t* def) {
  if (!gLegacyEnabled) return def;
  return GetIniWString(kLegacyFile, nullptr, key, def);
}

const char* Translate(const char* key, const char* def) {
  // The null default tells a missing key from an empty text: an empty text is returned as it is,
  // and a missing one goes to the ini file. The lookup also creates the localisation first, so the
  // setting behind gLegacyEnabled has been read by then.
  const char* text = GetLocalisation()->GetText(key, nullptr);
  return text ? text : LegacyTranslate(key, def);
}

const char16_t* TranslateW(const char* key, const char16_t* def) {
  const char16_t* text = GetLocalisation()->GetTextW(key, nullptr);
  return text ? text : LegacyTranslateW(key, def);
}
