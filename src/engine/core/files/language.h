#pragma once
// The current language: the code chosen at start-up, or the system's.
#include <string>

// Stores the chosen language code (start-up's choice; see the application
// shell). The file manager notices the change at its next lookup.
void SetLanguage(const char* code);
// The chosen language, or GetSystemLanguage when none was chosen.
std::string GetLanguage();
// The two-letter code of the user's language, from the locale environment
// (LC_ALL, then LC_MESSAGES, then LANG), mapped to the codes the engine knows;
// "en" for anything else. Worked out once per run.
std::string GetSystemLanguage();
// Forgets the chosen language and the system's worked out so far (tests).
void ResetLanguage();
// The mapping itself, for a locale name such as "de_DE.UTF-8".
std::string LanguageFromLocaleName(const char* locale);
