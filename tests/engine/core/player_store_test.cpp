// Player values in profile.ini, scores, and the verbosity file.
#include "engine/core/player_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/folders.h"
#include "engine/core/ini_cache.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "platform/paths.h"
#include "support/test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// Checks player values, scores and the verbosity level against real ini files on disk. The fixture
// names a user folder before it sets up the settings paths, and TearDown drops the cached ini
// files so that they don't carry over into the next test. Tests that need starting content write
// it raw before they choose a player, then compare what the getters return or the exact bytes
// saved.
class PlayerStore : public testing::Test {
 protected:
  void SetUp() override {
    SetUserFolderSettings(u"", u"Store Test");
    InitSettingsPaths();
  }
  void TearDown() override { ClearIniCache(); }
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
  // The last argument asks for a save at once; even so, no profile file may appear while no player
  // is chosen.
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
  // The input had bare line feeds and no byte order mark; the save adds the mark, writes CRLF and
  // keeps Bob's section ahead of the new one.
  EXPECT_EQ(ProfileText(), "\xEF\xBB\xBF[Bob]\r\nmain_name=Bob\r\n[Anna]\r\nmain_name=Anna\r\n");
  // Values set without a save reach the disk with the next save.
  SetPlayerInt("Anna_Normal", "level", 12, false);
  // A null prefix still leaves the separator, so the key is "_volume", and the float is written
  // with six decimals.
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
  // Numbers are read as far as they parse: "1e-1" is 1 as an int but 0.1 as a float, and "abc" is
  // 0, which lies in range and so beats the default. 1e39 is too large for a float and gives 0.75,
  // while the int stops at the "e" and gives 1. The upper bound 3 is itself allowed.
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
    // -100 is neither an expected result nor a default, so a getter that leaves its output
    // unwritten shows.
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
  // The size counts the terminator: 4 leaves room for "abc", 1 for the terminator alone, and 0
  // writes nothing.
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
    // For size 0 the buffer is compared with its earlier content, not with the text in the table.
    EXPECT_EQ(std::string(buffer), c.size == 0 ? before : c.expected) << c.size;
  }
}

TEST_F(PlayerStore, KeysAreCutAt255Characters) {
  EXPECT_EQ(PlayerValueKey("a", "b"), "a_b");
  EXPECT_EQ(PlayerValueKey(nullptr, "b"), "_b");
  // The cut applies to the joined key, so a prefix of 300 pushes out both separator and name; 250
  // + 1 + 4 below is exactly 255 and stays whole.
  EXPECT_EQ(PlayerValueKey(std::string(300, 'p').c_str(), "b"), std::string(255, 'p'));
  EXPECT_EQ(PlayerValueKey(std::string(250, 'p').c_str(), "name"), std::string(250, 'p') + "_name");
}

TEST_F(PlayerStore, DeletingThePlayerInOtherCaseClearsIt) {
  SetCurrentPlayer("Anna");
  SetCurrentPlayer("Bob");
  DeletePlayer("BOB");
  EXPECT_EQ(GetCurrentPlayer(), "");
  // No save is asked for here: deleting has already written the file.
  EXPECT_EQ(ProfileText(), "\xEF\xBB\xBF[Anna]\r\nmain_name=Anna\r\n");
  SetCurrentPlayer("Anna");
  DeletePlayer("Bob");  // not the current one
  EXPECT_EQ(GetCurrentPlayer(), "Anna");
}

TEST_F(PlayerStore, Scores) {
  SetScoreInt("Scores", "score0", 1500, false);
  SetScoreWString("Scores", "name0", u"\u0416enya", true);
  int out = 0;
  // Section and key are both found whatever their case.
  EXPECT_EQ(GetScoreInt("scores", "SCORE0", &out, 7), 1500);
  EXPECT_EQ(out, 1500);
  EXPECT_EQ(GetScoreInt("scores", "score9", &out, 7), 7);
  // Four units hold three characters and the terminator, so the name is cut to three.
  char16_t buffer[4];
  EXPECT_EQ(std::u16string(GetScoreWString("Scores", "name0", buffer, 4, u"-")), u"\u0416en");
  EXPECT_EQ(std::u16string(GetScoreWString("Scores", "name9", buffer, 4, u"-")), u"-");
  // The literal is split after \x96 because the "e" that follows is a hex digit and would join the
  // escape.
  EXPECT_EQ(ReadFile(platform::NativePath(GetScoresIniPath())),
            "\xEF\xBB\xBF[Scores]\r\nscore0=1500\r\nname0=\xD0\x96"
            "enya\r\n");
}

TEST(VerboseLevel, QVEngineIniPath) {
  EXPECT_EQ(MakeQVEngineIniPath(""), "/QVEngine.ini");
  EXPECT_EQ(MakeQVEngineIniPath("C:\\Users\\u\\Game"), "C:\\Users\\u\\Game/QVEngine.ini");
}

TEST(VerboseLevel, ReadOnceFromTheUserDataFolder) {
  SetUserFolderSettings(u"", u"Verbose Test");
  // InitVerboseLevel reads the file only while the level is unset, so this must hold before the
  // call below.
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

TEST(VerboseLevel, MissingFileGivesZeroAndSaysSo) {
  SetUserFolderSettings(u"", u"Verbose Missing");
  testing::internal::CaptureStdout();
  InitVerboseLevel();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(GetVerboseLevel(), 0);
  EXPECT_NE(printed.find("Cannot load ini from file (" + GetQVEngineIniPath() + ")"),
            std::string::npos);
  ClearIniCache();
}

}  // namespace
