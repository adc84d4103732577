#include "engine/core/files/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/base/singleton.h"
#include "engine/core/files/ini_cache.h"

namespace {

// The locale variables as the test found them, put back with the language
// worked out from them.
class Language : public testing::Test {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (const char* value = std::getenv(kNames[i])) saved_[i] = value;
    }
    ResetLanguage();
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
    ResetLanguage();
    DestroyAllSingletons();
    // A language set makes the localisation, which reads game.ini into the
    // cache: a later test's game.ini would not be read.
    ClearIniCache();
  }
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[std::size(kNames)];
};

TEST_F(Language, LocaleNamesMapToEngineCodes) {
  const struct {
    const char* locale;
    const char* code;
  } cases[] = {
      {"de_DE.UTF-8", "de"},
      {"fr_CA", "fr"},
      {"ru_RU.KOI8-R", "ru"},
      {"pt-BR", "pt"},
      {"C", "en"},
      {"POSIX", "en"},
      {"", "en"},
      {nullptr, "en"},
      {"nb_NO.UTF-8", "no"},
      {"hr_HR", "bs"},
      {"sr_RS@latin", "bs"},
      {"km_KH", "kh"},
      {"xx_YY", "en"},
      {"EN_us", "en"},
      {"zh_TW.Big5", "zh"},
      {"he_IL", "he"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageFromLocaleName(c.locale), c.code) << (c.locale ? c.locale : "null");
  }
}

TEST_F(Language, ChosenLanguageWinsOverTheSystemOne) {
  setenv("LC_ALL", "", 1);
  setenv("LC_MESSAGES", "it_IT.UTF-8", 1);
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(GetSystemLanguage(), "it");  // first set variable of the chain
  EXPECT_EQ(GetLanguage(), "it");
  SetLanguage("fr");
  EXPECT_EQ(GetLanguage(), "fr");
  SetLanguage("");
  EXPECT_EQ(GetLanguage(), "it");
}

}  // namespace
