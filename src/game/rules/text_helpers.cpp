#include "game/rules/text_helpers.h"

#include <string>

#include "engine/core/base/text.h"
#include "engine/core/files/ini_cache.h"

int CountWords(const char16_t* text) {
  if (!text) return 0;
  int words = 1;
  for (; *text; ++text)
    if (*text == u' ') ++words;
  return words;
}

const char16_t* GetTranslationText(const char* key, const char16_t* missing) {
  if (!key) return missing;
  return GetIniWString(kTranslationFile, kIniDefaultSection, key, missing);
}

const char16_t* GetCaseTranslation(const char* key) {
  if (!key) return nullptr;
  const std::string caseKey = std::string(key) + "_CASE";
  const char16_t* text = GetTranslationText(caseKey.c_str());
  if (text[0]) return text;
  return GetTranslationText(key);
}

int FormatTimeText(int seconds, char* buffer) {
  return FormatText(buffer, 16, "%02d:%02d", seconds / 60, seconds % 60);
}
