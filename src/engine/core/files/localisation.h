#pragma once
// Texts shown to the player, by key, in the current language: read from the
// spreadsheet data/localization.ods, with data/translation.ini as the older
// fallback.
#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/core/base/singleton.h"

class cLocalisation {
 public:
  virtual ~cLocalisation() = default;
  // Rebuilds the table from the spreadsheet; true when it was parsed.
  virtual bool Load() = 0;
  virtual void EnsureLoaded() = 0;
  virtual void SetLanguage(const char* language, const char* variant) = 0;
  // Loads again when a load was already attempted.
  virtual void Reload() = 0;
  // The text of a key (any letter case), or `def`. The text stays valid until
  // the next load.
  virtual const char16_t* GetTextW(const char* key, const char16_t* def) = 0;
  // The same in UTF-8, in one of four buffers used in turn.
  virtual const char* GetText(const char* key, const char* def) = 0;
};

class cLocalisationImpl : public cLocalisation, public cSingleton<cLocalisation> {
 public:
  cLocalisationImpl();
  ~cLocalisationImpl() override;
  bool Load() override;
  void EnsureLoaded() override;
  void SetLanguage(const char* language, const char* variant) override;
  void Reload() override;
  const char16_t* GetTextW(const char* key, const char16_t* def) override;
  const char* GetText(const char* key, const char* def) override;

  bool Loaded() const { return loaded_; }
  const std::string& Language() const { return language_; }

 private:
  std::string language_;
  std::string fileName_ = "data/localization.ods";
  std::string variant_;
  std::unordered_map<std::string, std::u16string> texts_;
  bool loaded_ = false;
  std::string ring_[4];
  int ringIndex_ = 0;
};

// The one localisation, created and registered on first use.
cLocalisation* GetLocalisation();

// Parses the bytes of an OpenDocument spreadsheet: the column of `language`
// (or "en", or the first) of the first table, keyed by the first column
// (upper-cased). Adds only keys not yet in `texts`. False when the bytes are
// not a spreadsheet.
bool ParseLocalisationSpreadsheet(const void* bytes, size_t size, const std::string& language,
                                  std::unordered_map<std::string, std::u16string>& texts);

// Upper-cases ASCII a to z (the table's key form).
std::string LocalisationKey(const char* key);

// Lookups with the legacy fallback: the spreadsheet first, then the keys
// before any section of data/translation.ini (when legacy lookup is enabled),
// then `def`.
const char* Translate(const char* key, const char* def);
const char16_t* TranslateW(const char* key, const char16_t* def);
const char* LegacyTranslate(const char* key, const char* def);
const char16_t* LegacyTranslateW(const char* key, const char16_t* def);
bool IsLegacyTranslationEnabled();
