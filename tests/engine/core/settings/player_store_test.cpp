// Player values in profile.ini, scores, and the verbosity file.
#include "engine/core/settings/player_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/base/utf.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/core/settings/settings.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

class PlayerStore : public testing::Test {
 protected:
  void SetUp() override {
    SetUserFolderSettings(u"", testing_support::FreshFolderName("Store Test"));
    InitSettingsPaths();
  }
  // The player chosen goes with the test's folder.
  void TearDown() override {
    const std::string current = GetCurrentPlayer();
    DeletePlayer(current.c_str());
    ClearIniCache();
    ResetFolders();
  }
  static std::string ProfileText() { return ReadFile(platform::NativePath(GetProfileIniPath())); }
  static void WriteProfile(const std::string& text) {
    WriteFile(platform::NativePath(GetProfileIniPath()), text);
  }
};

TEST_F(PlayerStore, WithoutAPlayerNothingIsReadOrWritten) {
  int i = 42;
  float f = 4.2f;
  char buffer[8] = "keep";
  EXPECT_FALSE(GetPlayerInt("main", "music", &i, 0, 100, 1));
  EXPECT_FALSE(GetPlayerFloat("main", "music", &f, 0, 1, 1));
  EXPECT_EQ(GetPlayerString("main", "name", buffer, sizeof buffer), nullptr);
  EXPECT_EQ(i, 42);
  EXPECT_EQ(f, 4.2f);
  EXPECT_STREQ(buffer, "keep");
  SetPlayerInt("main", "music", 5, true);
  SetPlayerString("main", "x", "y", true);
  SaveProfileIfLoaded();
  EXPECT_FALSE(testing_support::FileExists(platform::NativePath(GetProfileIniPath())));
  EXPECT_FALSE(SetCurrentPlayer(""));
  EXPECT_FALSE(SetCurrentPlayer(nullptr));
  EXPECT_EQ(GetCurrentPlayer(), "");
}

TEST_F(PlayerStore, NewPlayerIsSavedAtOnce) {
  WriteProfile("[Bob]\nmain_name=Bob\n");
  ASSERT_TRUE(SetCurrentPlayer("Anna"));
  EXPECT_EQ(ProfileText(), "\xEF\xBB\xBF[Bob]\r\nmain_name=Bob\r\n[Anna]\r\nmain_name=Anna\r\n");
  // Values set without a save reach the disk with the next save.
  SetPlayerInt("Anna_Normal", "level", 12, false);
  SetPlayerFloat(nullptr, "volume", 0.5f, false);
  SaveProfileIfLoaded();
  EXPECT_EQ(ProfileText(),
            "\xEF\xBB\xBF[Bob]\r\nmain_name=Bob\r\n"
            "[Anna]\r\nmain_name=Anna\r\nAnna_Normal_level=12\r\n_volume=0.500000\r\n");
}

TEST_F(PlayerStore, IntsAndFloatsOutsideTheirRangeGiveTheDefault) {
  WriteProfile(
      "[P]\nm_seven=7\nm_three=3\nm_empty=\nm_text=abc\nm_neg=-2\n"
      "m_exp=1e-1\nm_nan=nan\nm_big=1e39\nm_lead= \t2.5x\n");
  SetCurrentPlayer("P");
  const struct {
    const char* name;
    int i;    // range 0..3, default 2
    float f;  // range -1..3, default 0.75
  } cases[] = {
      {"seven", 2, 0.75f}, {"three", 3, 3.0f}, {"empty", 2, 0.75f}, {"missing", 2, 0.75f},
      {"text", 0, 0.0f},   {"neg", 2, 0.75f},  {"exp", 1, 0.1f},    {"nan", 0, 0.75f},
      {"big", 1, 0.75f},   {"lead", 2, 2.5f},
  };
  for (const auto& c : cases) {
    int i = -100;
    float f = -100.0f;
    EXPECT_TRUE(GetPlayerInt("m", c.name, &i, 0, 3, 2));
    EXPECT_TRUE(GetPlayerFloat("m", c.name, &f, -1.0f, 3.0f, 0.75f));
    EXPECT_EQ(i, c.i) << c.name;
    EXPECT_FLOAT_EQ(f, c.f) << c.name;
  }
}

TEST_F(PlayerStore, StringsAreCutToTheBuffer) {
  WriteProfile("[P]\nm_s=abcdef\n");
  SetCurrentPlayer("P");
  char buffer[8];
  const struct {
    const char* name;
    size_t size;
    const char* expected;
  } cases[] = {
      {"s", 8, "abcdef"}, {"s", 4, "abc"}, {"s", 1, ""}, {"s", 0, "unchanged"}, {"none", 8, ""},
  };
  for (const auto& c : cases) {
    std::strcpy(buffer, "unchan");
    const std::string before = buffer;
    EXPECT_EQ(GetPlayerString("m", c.name, buffer, c.size), buffer);
    EXPECT_EQ(std::string(buffer), c.size == 0 ? before : c.expected) << c.size;
  }
}

// Player names are typed by people: blanks, "=", brackets and a leading ";"
// must survive a save and the next run, beside players whose names always
// worked (their sections keep their names).
TEST_F(PlayerStore, AnyNameKeepsItsValuesAcrossRuns) {
  WriteProfile("[Bob]\nmain_name=Bob\nBob_level=3\n");
  testing_support::MessageBoxRecorder boxes;
  const std::string names[] = {"John Smith", "a=b", "[x]", ";semi", "50%", "Bob"};
  for (const std::string& name : names) {
    ASSERT_TRUE(SetCurrentPlayer(name.c_str())) << name;
    // The game prefixes a player's keys with the player's name.
    EXPECT_TRUE(SetPlayerInt(name.c_str(), "level", 7, false)) << name;
    EXPECT_TRUE(SetPlayerString(nullptr, "note", (name + " ok").c_str(), false)) << name;
    ASSERT_TRUE(SetCurrentPlayer((name + "_Normal").c_str())) << name;
    EXPECT_TRUE(SetPlayerInt((name + "_Normal").c_str(), "stars", 2, false)) << name;
  }
  EXPECT_TRUE(SaveProfileIfLoaded());
  const std::string saved = ProfileText();
  EXPECT_NE(saved.find("[John%20Smith]\r\nmain_name=John Smith\r\n"), std::string::npos);
  EXPECT_NE(saved.find("[Bob]\r\nmain_name=Bob\r\nBob_level=7\r\n"), std::string::npos);

  ClearIniCache();  // the next run
  for (const std::string& name : names) {
    ASSERT_TRUE(SetCurrentPlayer(name.c_str())) << name;
    EXPECT_EQ(GetCurrentPlayer(), name);
    int level = 0;
    char note[32];
    EXPECT_TRUE(GetPlayerInt(name.c_str(), "level", &level, 0, 100, -1));
    EXPECT_EQ(level, 7) << name;
    EXPECT_EQ(std::string(GetPlayerString(nullptr, "note", note, sizeof note)), name + " ok");
    SetCurrentPlayer((name + "_Normal").c_str());
    int stars = 0;
    GetPlayerInt((name + "_Normal").c_str(), "stars", &stars, 0, 3, -1);
    EXPECT_EQ(stars, 2) << name;
  }
  EXPECT_TRUE(boxes.Requests().empty());  // the file read to its end
  EXPECT_FALSE(FindIni(GetProfileIniPath().c_str())->IsIncomplete());

  SetCurrentPlayer("John Smith");
  EXPECT_TRUE(DeletePlayer("JOHN SMITH"));
  EXPECT_EQ(GetCurrentPlayer(), "");
  EXPECT_EQ(ProfileText().find("[John%20Smith]"), std::string::npos);
}

// A profile that was not read to its end (a header the dialect cannot read)
// is never saved over, and every setter says so to its caller.
// A header that would stop the parse: the file as it was is kept aside, the
// rest reads (the sections after the header too) and saves go through. With
// no free name beside it for the copy, the file is never saved over.
TEST_F(PlayerStore, ADamagedProfileIsKeptAsideBeforeItIsSavedOver) {
  const std::string original = "[Anna]\nmain_name=Anna\n[Bad Header]\n[Rest]\nRest_gold=100\n";
  const std::string path = platform::NativePath(GetProfileIniPath());
  WriteProfile(original);
  EXPECT_TRUE(SetCurrentPlayer("Anna"));
  EXPECT_EQ(ReadFile(path + ".damaged"), original);
  EXPECT_TRUE(SetPlayerInt("Anna", "level", 5, true));
  EXPECT_EQ(ProfileText(),
            "\xEF\xBB\xBF[Anna]\r\nmain_name=Anna\r\nAnna_level=5\r\n[Rest]\r\nRest_gold=100\r\n");

  // Every name beside it taken by copies of other damage.
  WriteFile(path + ".damaged", "an earlier copy");
  for (int n = 2; n <= 100; ++n) WriteFile(path + ".damaged" + std::to_string(n), "");
  ClearIniCache();
  WriteProfile(original);
  testing_support::MessageBoxRecorder boxes;
  EXPECT_FALSE(SetCurrentPlayer("Anna"));
  EXPECT_EQ(GetCurrentPlayer(), "Anna");  // current all the same: its values read
  EXPECT_TRUE(SetPlayerInt("Anna", "level", 4, false));
  EXPECT_FALSE(SetPlayerInt("Anna", "level", 5, true));
  EXPECT_FALSE(SaveProfileIfLoaded());
  EXPECT_FALSE(DeletePlayer("Anna"));
  EXPECT_EQ(ProfileText(), original);
  EXPECT_EQ(ReadFile(path + ".damaged"), "an earlier copy");
}

// Keys hold at most 255 bytes. A long prefix (a long player name) is cut
// the same way in each of its keys, before a whole character, so that each
// value keeps a key of its own; a key the file holds whole reads too.
TEST_F(PlayerStore, KeysFitAndStayDistinct) {
  EXPECT_EQ(PlayerValueKey("a", "b"), "a_b");
  EXPECT_EQ(PlayerValueKey(nullptr, "b"), "_b");
  EXPECT_EQ(PlayerValueKey("John Smith", "music"), "John%20Smith_music");
  EXPECT_EQ(PlayerValueKey("[x]", "music"), "%5Bx%5D_music");
  EXPECT_EQ(PlayerValueKey("50%", "music"), "50%_music");
  EXPECT_EQ(PlayerValueKey(std::string(222, 'p').c_str(), "b"), std::string(222, 'p') + "_b");
  EXPECT_EQ(PlayerValueKey(std::string(300, 'p').c_str(), "b"), std::string(222, 'p') + "_b");
  EXPECT_EQ(PlayerValueKey("p", std::string(300, 'n').c_str()), "p_" + std::string(253, 'n'));

  std::string zhe, smile;
  for (int i = 0; i < 150; ++i) zhe += "\xD0\x96";
  for (int i = 0; i < 60; ++i) smile += "\xF0\x9F\x98\x80";
  const char* names[] = {"music",   "isChooseMode", "levelMax",  "lp1",        "lp52",
                         "version", "achiv63_v",    "achiv63_n", "exacttip15", "tips52"};
  for (const std::string& prefix :
       {std::string(223, 'p'), std::string(238, 'p') + "_Normal", std::string(260, 'p'),
        std::string(5000, 'p'), zhe + "_Normal", "p" + smile}) {
    std::set<std::string> keys;
    for (const char* name : names) {
      const std::string key = PlayerValueKey(prefix.c_str(), name);
      EXPECT_LE(key.size(), 255u) << key;
      EXPECT_TRUE(UTF8IsValid(key.data(), key.size())) << key;
      EXPECT_EQ(key.substr(key.size() - std::strlen(name) - 1), std::string("_") + name);
      keys.insert(key);
    }
    EXPECT_EQ(keys.size(), std::size(names)) << prefix.size();
  }

  const std::string name(300, 'N');
  WriteProfile("[" + name + "]\n" + name + "_level=7\n" + name + "_music=0.5\n");
  ASSERT_TRUE(SetCurrentPlayer(name.c_str()));
  int level = 0;
  float music = 0.0f;
  EXPECT_TRUE(GetPlayerInt(name.c_str(), "level", &level, 0, 100, -1));
  EXPECT_TRUE(GetPlayerFloat(name.c_str(), "music", &music, 0.0f, 1.0f, -1.0f));
  EXPECT_EQ(level, 7);
  EXPECT_EQ(music, 0.5f);
  EXPECT_TRUE(SetPlayerInt(name.c_str(), "level", 8, true));
  EXPECT_TRUE(GetPlayerInt(name.c_str(), "level", &level, 0, 100, -1));
  EXPECT_EQ(level, 8);
}

TEST_F(PlayerStore, DeletingThePlayerInOtherCaseClearsIt) {
  SetCurrentPlayer("Anna");
  SetCurrentPlayer("Bob");
  DeletePlayer("BOB");
  EXPECT_EQ(GetCurrentPlayer(), "");
  EXPECT_EQ(ProfileText(), "\xEF\xBB\xBF[Anna]\r\nmain_name=Anna\r\n");
  SetCurrentPlayer("Anna");
  DeletePlayer("Bob");  // not the current one
  EXPECT_EQ(GetCurrentPlayer(), "Anna");
}

TEST_F(PlayerStore, Scores) {
  SetScoreInt("Scores", "score0", 1500, false);
  SetScoreWString("Scores", "name0", u"\u0416enya", true);
  int out = 0;
  EXPECT_EQ(GetScoreInt("scores", "SCORE0", &out, 7), 1500);
  EXPECT_EQ(out, 1500);
  EXPECT_EQ(GetScoreInt("scores", "score9", &out, 7), 7);
  char16_t buffer[4];
  EXPECT_EQ(std::u16string(GetScoreWString("Scores", "name0", buffer, 4, u"-")), u"\u0416en");
  EXPECT_EQ(std::u16string(GetScoreWString("Scores", "name9", buffer, 4, u"-")), u"-");
  EXPECT_EQ(ReadFile(platform::NativePath(GetScoresIniPath())),
            "\xEF\xBB\xBF[Scores]\r\nscore0=1500\r\nname0=\xD0\x96"
            "enya\r\n");
}

// The level is read once a run: each test starts before the read and leaves
// no level behind.
class VerboseLevel : public testing::Test {
 protected:
  void SetUp() override { SetVerboseLevel(kVerboseLevelUnset); }
  void TearDown() override {
    SetVerboseLevel(kVerboseLevelUnset);
    ClearIniCache();
    ResetFolders();
  }
};

TEST_F(VerboseLevel, QVEngineIniPath) {
  EXPECT_EQ(MakeQVEngineIniPath(""), "/QVEngine.ini");
  EXPECT_EQ(MakeQVEngineIniPath("C:\\Users\\u\\Game"), "C:\\Users\\u\\Game/QVEngine.ini");
}

TEST_F(VerboseLevel, ReadOnceFromTheUserDataFolder) {
  SetUserFolderSettings(u"", u"Verbose Test");
  EXPECT_EQ(GetVerboseLevel(), kVerboseLevelUnset);
  EXPECT_EQ(GetQVEngineIniPath(), GetUserDataFolder() + "/QVEngine.ini");
  WriteFile(platform::NativePath(GetQVEngineIniPath()), "[QVEngine]\nverbose=3\n");
  InitVerboseLevel();
  EXPECT_EQ(GetVerboseLevel(), 3);
  // Set already: a second call reads nothing.
  SetVerboseLevel(2);
  InitVerboseLevel();
  EXPECT_EQ(GetVerboseLevel(), 2);
  ClearIniCache();
}

// On a first start the user's QVEngine.ini is not there yet: normal, so
// nothing on the terminal.
TEST_F(VerboseLevel, MissingFileGivesZeroQuietly) {
  SetUserFolderSettings(u"", u"Verbose Missing");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  InitVerboseLevel();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(GetVerboseLevel(), 0);
  ClearIniCache();
}

}  // namespace
