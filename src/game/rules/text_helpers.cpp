#include "game/rules/text_helpers.h"

#include <string>

#include "engine/core/ini_cache.h"
#include "engine/core/text.h"

namespace {
constexpr char kTranslationFile[] = "data/translation.ini";
}

int CountWords(const char16_t* text) {
  if (!text) return 0;
  int words = 1;
  for (; *text; ++text)
    if (*text == u' ') ++words;
  return words;
}

const char16_t* GetCaseTranslation(const char* key) {
  if (!key) return nullptr;
  const std::string caseKey = std::string(key) + "_CASE";
  const char16_t* text = GetIniUnsectionedWString(kTranslationFile, caseKey.c_str());
  if (text && text[0]) return text;
  return GetIniUnsectionedWString(kTranslationFile, key);
}

int FormatTimeText(int seconds, char* buffer) {
  return FormatText(buffer, 16, "%02d:%02d", seconds / 60, seconds % 60);
}
