/*
 * Answers which language the program runs in. GetLanguage prefers the code stored by SetLanguage
 * and otherwise takes the system's, which GetSystemLanguage derives from the locale environment
 * through LanguageFromLocaleName and then keeps. Both live in one static state, and SetLanguage
 * also passes its code on to the localisation.
 */
#include "engine/core/files/language.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/core/files/localisation.h"

namespace {

// The languages the engine names, by two-letter code (as the localisation
// table's header row and the overlay folders spell them).
constexpr const char* kKnownCodes[] = {
    "ar", "bg", "ca", "zh", "cs", "da", "de", "el", "en", "es", "fi", "fr", "he", "hu", "is",
    "it", "ja", "ko", "nl", "no", "pl", "pt", "rm", "ro", "ru", "bs", "sk", "sq", "sv", "th",
    "tr", "ur", "id", "uk", "be", "sl", "et", "lv", "lt", "tg", "fa", "vi", "hy", "az", "eu",
    "mk", "tn", "xh", "zu", "af", "ka", "fo", "hi", "mt", "ga", "ms", "kk", "ky", "sw", "tk",
    "uz", "tt", "bn", "pa", "gu", "or", "ta", "te", "kn", "ml", "as", "mr", "sa", "mn", "bo",
    "cy", "kh", "lo", "gl", "sd", "si", "am", "ks", "ne", "ps", "tl", "dv", "ha", "yo", "qu",
    "st", "ba", "lb", "ig", "ti", "br", "ug", "mi", "oc", "co", "rw", "wo"};

// Locale languages that the engine files under another code: Croatian and
// Serbian share Bosnian's code, Norwegian is one language, Khmer is "kh".
constexpr struct {
  const char* locale;
  const char* code;
} kAliases[] = {{"nb", "no"}, {"nn", "no"},  {"hr", "bs"}, {"sr", "bs"},
                {"km", "kh"}, {"fil", "tl"}, {"iw", "he"}, {"in", "id"}};

struct LanguageState {
  std::optional<std::string> chosen;
  std::optional<std::string> system;
};

LanguageState& LanguageStateOf() {
  static LanguageState state;
  return state;
}

}  // namespace

std::string LanguageFromLocaleName(const char* locale) {
  if (!locale) return "en";
  std::string language;
  // Reads up to the territory, encoding or modifier, so "de_DE.UTF-8" gives "de"; "C" gives "c",
  // which is in neither table and ends as "en".
  for (const char* p = locale; *p && *p != '_' && *p != '.' && *p != '@' && *p != '-'; ++p) {
    const char c = *p;
    language += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // Aliases come first, so "nb_NO" becomes "nb" and then "no".
  for (const auto& alias : kAliases) {
    if (language == alias.locale) return alias.code;
  }
  for (const char* code : kKnownCodes) {
    if (language == code) return code;
  }
  return "en";
}

std::string GetSystemLanguage() {
  LanguageState& s = LanguageStateOf();
  if (!s.system) {
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      // A variable set to an empty string counts as unset, and the next one is tried.
      if (value && value[0]) {
        locale = value;
        break;
      }
    }
    s.system = LanguageFromLocaleName(locale);
  }
  return *s.system;
}

void SetLanguage(const char* code) {
  // Null is stored as an empty code, which GetLanguage treats as no choice.
  LanguageStateOf().chosen = code ? code : "";
  GetLocalisation()->SetLanguage(code, "");
}

void ResetLanguage() {
  // The localisation keeps the language it was last given.
  LanguageStateOf() = LanguageState();
}

std::string GetLanguage() {
  const LanguageState& s = LanguageStateOf();
  if (s.chosen && !s.chosen->empty()) return *s.chosen;
  return GetSystemLanguage();
}
