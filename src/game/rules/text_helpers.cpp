/*
 * Counts words, formats times and looks up translated texts, including texts that depend on a
 * number. For those, TranslateCount has CountFormKey choose the key, fetches its text and lets
 * FillCount put the number in.
 */
#include "game/rules/text_helpers.h"

#include <string>

#include "engine/core/base/text.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/localisation.h"

int CountWords(const char16_t* text) {
  if (!text) return 0;
  // Spaces are counted, not words, so two in a row add two: "a  b" gives 3.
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
  // The default for a missing key is an empty text, not null, which is what lets text[0] be read
  // here.
  if (text[0]) return text;
  return GetTranslationText(key);
}

int FormatTimeText(int seconds, char* buffer) {
  // Minutes do not roll over into hours: 125 gives "02:05" and 3600 gives "60:00".
  return FormatText(buffer, 16, "%02d:%02d", seconds / 60, seconds % 60);
}

namespace {

std::string FillFirst(const char* text, const char* marker, const std::string& value) {
  std::string filled = text ? text : "";
  const size_t at = filled.find(marker);
  // The 2 is the length of both markers, "%d" and "%s"; a marker of another length would need its
  // own.
  if (at != std::string::npos) filled.replace(at, 2, value);
  return filled;
}

}  // namespace

std::string FillCount(const char* text, int count) {
  return FillFirst(text, "%d", std::to_string(count));
}

std::string FillName(const char* text, const char* name) {
  return FillFirst(text, "%s", name ? name : "");
}

std::string CountFormKey(const char* key, int count) {
  if (!key) return {};
  // 1 keeps the plain key, 3 takes "4", and 5 and 21 both take "5".
  const char* form = count >= 5 ? "5" : count >= 2 ? "4" : nullptr;
  if (!form) return key;
  const std::string formKey = std::string(key) + form;
  const char* text = Translate(formKey.c_str(), "");
  return text && *text ? formKey : std::string(key);
}

std::string TranslateCount(const char* key, int count) {
  if (!key) return {};
  return FillCount(Translate(CountFormKey(key, count).c_str(), ""), count);
}
