// The player profile: its defaults, its keys in profile.ini, the version wipe
// of a section, per-mode progress and flag texts, level gates, audio options,
// and saves that report failure.
#include "game/rules/progress/player_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/sound/sound.h"
#include "progress_fixture.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";

class PlayerProfileTest : public progress_fixture::ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    profile.name = "Ann";
  }
  PlayerProfile profile;
};

TEST_F(PlayerProfileTest, FreshProfileAndFirstLoad) {
  PlayerProfile fresh;
  EXPECT_EQ(fresh.Current().level, 1);
  EXPECT_EQ(fresh.Current().levelLabel, 1);
  EXPECT_EQ(fresh.Current().levelMax, 1);
  EXPECT_EQ(fresh.Current().returnLevelLabel, 2);
  EXPECT_EQ(fresh.tips[0], 0);
  EXPECT_EQ(fresh.music, 1.0f);
  EXPECT_EQ(fresh.sound, 1.0f);
  EXPECT_FALSE(fresh.ProfileLoad(kProfileAll));  // no name: nothing happens
  EXPECT_FALSE(fresh.SaveProfile(kProfileAll));
  EXPECT_FALSE(testing_support::FileExists(ProfilePath()));

  ASSERT_TRUE(profile.ProfileLoad(kProfileAll));
  EXPECT_EQ(profile.music, 0.7f);
  EXPECT_EQ(profile.sound, 1.0f);
  EXPECT_TRUE(profile.isMusic && profile.isSound && profile.tipsOn && profile.cursor);
  EXPECT_EQ(profile.Current().level, 1);
  // Opening a section writes its name and version, saved at once.
  EXPECT_EQ(ProfileText(), kBom +
                               "[Ann]\r\nmain_name=Ann\r\nAnn_version=0\r\n"
                               "[Ann_Normal]\r\nmain_name=Ann_Normal\r\nAnn_Normal_version=0\r\n");
}

TEST_F(PlayerProfileTest, SectionOfAnotherVersionIsEmptiedBeforeUse) {
  WriteProfile(
      "[Ann]\nmain_name=Ann\nAnn_version=3\nAnn_music=0.2\nAnn_tips4=1\n"
      "[Bob]\nmain_name=Bob\nBob_version=0\n");
  ASSERT_TRUE(profile.ProfileLoad(kProfileOptions));
  EXPECT_EQ(profile.tips[3], 0);
  EXPECT_EQ(ProfileText(), kBom +
                               "[Bob]\r\nmain_name=Bob\r\nBob_version=0\r\n"
                               "[Ann]\r\nmain_name=Ann\r\nAnn_version=0\r\n");
  ASSERT_TRUE(profile.ProfileLoad(kProfileAll));
  EXPECT_EQ(profile.music, 0.7f);

  // A version outside the key's range reads as missing, that is as 0.
  WriteProfile("[Ann]\nmain_name=Ann\nAnn_version=2000000\nAnn_music=0.2\n");
  ASSERT_TRUE(profile.ProfileLoad(kProfileAll));
  EXPECT_EQ(profile.music, 0.2f);
}

TEST_F(PlayerProfileTest, ProgressOfEveryModeRoundTrips) {
  AchievementTable* table = LoadAchievementTable();  // no data: 64 empty records
  profile.music = 0.25f;
  profile.isSound = false;
  profile.cursor = false;
  profile.tips[51] = 1;
  profile.exacttip[14] = 1;
  profile.SetLevel(7, true);
  profile.SetLevelLabel(7, true);
  profile.SetLevelScore(7, 1234);
  profile.SetLevelTime(7, 95);
  profile.SetLevelStars(7, 2);
  profile.MarkLevelFlag(7);
  profile.Current().lgms[0] = 1;
  profile.Current().s[51] = -8;
  profile.Current().achievements.entries[5].progress = 4;
  ASSERT_TRUE(profile.SaveProfile(kProfileAll));
  // Only the table's progress is saved: it is the current mode's.
  EXPECT_EQ(profile.Current().achievements.entries[5].progress, 0);
  table->LoadFromList(profile.Current().achievements);

  ASSERT_TRUE(profile.SelectMode(kGameModeNoTime));
  EXPECT_TRUE(profile.isChooseMode);
  EXPECT_EQ(profile.Current().level, 1);
  profile.SetLevel(3, false);
  profile.SetLevelStars(3, 3);
  profile.Current().achievements.entries[63].unlockNumber = 2;
  table->LoadFromList(profile.Current().achievements);
  ASSERT_TRUE(profile.SaveProfile(kProfileAll));
  const std::string saved = ProfileText();
  EXPECT_NE(saved.find("\r\nAnn_Normal_lft=000000100000000000000000000000000000000000000000000"
                       "0\r\n"),
            std::string::npos);
  EXPECT_NE(saved.find("\r\nAnn_NoTime_achiv63_n=2\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nAnn_music=0.250000\r\n"), std::string::npos);

  Restart();
  PlayerProfile again;
  again.name = "Ann";
  ASSERT_TRUE(again.ProfileLoad(kProfileAll));
  EXPECT_EQ(again.mode, kGameModeNoTime);
  EXPECT_EQ(again.music, 0.25f);
  EXPECT_FALSE(again.isSound);
  EXPECT_FALSE(again.cursor);
  EXPECT_EQ(again.tips[51], 1);
  EXPECT_EQ(again.exacttip[14], 1);
  EXPECT_EQ(again.Current().level, 3);
  EXPECT_EQ(again.GetTotalStars(), 3);
  EXPECT_EQ(again.Current().achievements.entries[63].unlockNumber, 2);
  ASSERT_TRUE(again.SelectMode(kGameModeNormal));
  const ModeProgress& normal = again.Current();
  EXPECT_EQ(normal.level, 7);
  EXPECT_EQ(normal.lft[6], 1);
  EXPECT_EQ(normal.lw[6], 1);
  EXPECT_EQ(normal.lgms[0], 1);
  EXPECT_EQ(normal.sl[6], 1234);
  EXPECT_EQ(normal.t[6], 95);
  EXPECT_EQ(normal.lp[6], 2);
  EXPECT_EQ(normal.s[51], -8);
  EXPECT_EQ(normal.returnLevel, 1);  // not stored
  ASSERT_TRUE(again.SelectMode(kGameModeNoTime));
  ASSERT_TRUE(again.SaveProfile(kProfileAll));
  EXPECT_TRUE(ProfileText() == saved);  // nothing changed, nothing moved
}

TEST_F(PlayerProfileTest, FlagTextsCoverTheirLevelsOnly) {
  WriteProfile("[Ann_Normal]\nAnn_Normal_lft=" + std::string(51, '0') +
               "1\nAnn_Normal_lw=1x1\nAnn_Normal_lgms=" + std::string(60, '1') +
               "\nAnn_Normal_level=53\nAnn_Normal_levelMax=45\n"
               "Ann_Normal_achiv0_v=60000002\nAnn_Normal_achiv1_v=60000001\n");
  ModeProgress& normal = profile.Mode(kGameModeNormal);
  normal.lw[1] = 1;
  normal.lw[10] = 1;
  ASSERT_TRUE(profile.LoadModeProgress(kGameModeNormal));
  EXPECT_EQ(normal.lft[51], 1);
  EXPECT_EQ(normal.lft[0], 0);
  EXPECT_EQ(normal.lw[0], 1);
  EXPECT_EQ(normal.lw[1], 0);
  EXPECT_EQ(normal.lw[2], 1);
  EXPECT_EQ(normal.lw[10], 1);  // beyond the short text: unchanged
  EXPECT_EQ(normal.lgms[51], 1);
  EXPECT_EQ(normal.level, 52);  // past its range: the nearest end
  EXPECT_EQ(normal.levelMax, 45);
  EXPECT_EQ(normal.achievements.entries[0].progress, 60000001);
  EXPECT_EQ(normal.achievements.entries[1].progress, 60000001);

  ASSERT_TRUE(profile.SaveModeProgress(kGameModeNormal));
  EXPECT_NE(ProfileText().find("\r\nAnn_Normal_lw=101000000010" + std::string(40, '0') + "\r\n"),
            std::string::npos);
  EXPECT_NE(ProfileText().find("[Ann]\r\nmain_name=Ann\r\nAnn_version=0\r\nAnn_mode=0\r\n"),
            std::string::npos);
}

TEST_F(PlayerProfileTest, NoModeReadsZerosAndLosesWrites) {
  profile.mode = kNoGameMode;
  profile.SetLevel(5, true);
  profile.SetLevelStars(5, 3);
  EXPECT_EQ(profile.Current().level, 0);
  EXPECT_EQ(profile.Current().levelMax, 0);
  EXPECT_EQ(profile.GetTotalStars(), 0);
  EXPECT_FALSE(profile.LoadModeProgress(kNoGameMode));
  ASSERT_TRUE(profile.SaveProfile(kProfileAll));
  EXPECT_EQ(ProfileText().find("Ann_NoTime"), std::string::npos);
  EXPECT_EQ(ProfileText().find("Ann_Normal"), std::string::npos);
}

TEST_F(PlayerProfileTest, LevelLabelsAndGates) {
  profile.SetLevelLabel(46, true);
  EXPECT_EQ(profile.Current().levelLabel, 46);
  EXPECT_EQ(profile.Current().levelMax, 1);  // bonus levels never raise it
  profile.SetLevelLabel(45, false);
  EXPECT_EQ(profile.Current().levelMax, 45);
  EXPECT_EQ(profile.Current().returnLevelLabel, 46);
  profile.SetLevelLabel(53, true);
  profile.SetLevelLabel(0, true);
  profile.SetLevel(0, true);
  profile.SetLevel(53, true);
  EXPECT_EQ(profile.Current().levelLabel, 45);
  EXPECT_EQ(profile.Current().level, 1);
  EXPECT_TRUE(profile.IsFirstLevelUnplayed());
  profile.SetLevel(1, true);
  EXPECT_FALSE(profile.IsFirstLevelUnplayed());

  profile.SetLevelStars(3, 2);
  profile.SetLevelStars(3, 1);  // never lowered
  EXPECT_EQ(profile.Current().lp[2], 2);
  for (int level = 4; level <= 32; ++level) profile.SetLevelStars(level, 3);
  EXPECT_EQ(profile.GetTotalStars(), 89);
  EXPECT_TRUE(profile.IsLevelOpen(45));
  EXPECT_TRUE(profile.IsLevelOpen(47));
  EXPECT_FALSE(profile.IsLevelOpen(48));
  EXPECT_TRUE(profile.IsLevelOpen(51));
  EXPECT_TRUE(profile.IsLevelOpen(52));
  EXPECT_FALSE(profile.IsLevelOpen(53));
  EXPECT_EQ(PlayerProfile::GetStarsForBonusLevel(50), 147);
  EXPECT_EQ(PlayerProfile::GetStarsForBonusLevel(51), 0);
  EXPECT_EQ(PlayerProfile::GetStarsForBonusLevel(10), 0);

  PlayerProfile fresh;
  EXPECT_TRUE(fresh.IsLevelOpen(51));  // with 0 stars
  EXPECT_FALSE(fresh.IsLevelOpen(2));
  SetDeveloperFlag(Game_Open_All_Levels, 1);
  EXPECT_TRUE(fresh.IsLevelOpen(50));
  fresh.ApplyAudio();
  EXPECT_EQ(fresh.Mode(kGameModeMulticlick).levelMax, 52);

  profile.SetLevelScore(2, 100);
  profile.SetLevelScore(9, 50);
  profile.SetLevelScore(60, 50);
  EXPECT_EQ(profile.GetTotalScore(), 150);
}

TEST_F(PlayerProfileTest, AudioAndCursorOptions) {
  profile.SetSoundVolume(0.3f);
  EXPECT_EQ(sndGetGroupVolume(0), 0.3f);
  profile.SetSoundOn(false);
  EXPECT_EQ(profile.sound, 0.0f);
  EXPECT_EQ(sndGetGroupVolume(0), 0.0f);
  profile.SetSoundOn(true);
  EXPECT_EQ(profile.sound, 1.0f);
  EXPECT_EQ(sndGetGroupVolume(0), 1.0f);
  profile.SetMusicVolume(0.1f);
  profile.SetMusicOn(false);
  profile.SetMusicOn(true);
  EXPECT_EQ(profile.music, 0.7f);
  EXPECT_EQ(sndGetGroupVolume(1), 0.7f);

  profile.isMusic = false;
  profile.music = 0.5f;
  profile.sound = 0.4f;
  profile.cursor = false;
  profile.ApplyAudio();
  EXPECT_EQ(profile.music, 0.0f);
  EXPECT_EQ(sndGetGroupVolume(1), 0.0f);
  EXPECT_EQ(sndGetGroupVolume(0), 0.4f);
  EXPECT_FALSE(GetGameCursorSwitch());
  profile.SetCursorOption(true);
  EXPECT_TRUE(profile.cursor);
  EXPECT_TRUE(GetGameCursorSwitch());
}

// A header without "]" would stop the parse: the file as it was is kept
// aside, the rest is read and the repaired file saved; a second damage keeps
// its own copy beside the first.
TEST_F(PlayerProfileTest, ADamagedFileIsKeptAsideAndTheRestRead) {
  const std::string damaged = "[Ann]\nmain_name=Ann\nAnn_music=0.5\n[Broken\nAnn_sound=0.25\n";
  WriteProfile(damaged);
  ASSERT_TRUE(profile.ProfileLoad(kProfileAll));
  EXPECT_EQ(profile.music, 0.5f);
  EXPECT_EQ(profile.sound, 0.25f);
  EXPECT_EQ(testing_support::ReadFile(ProfilePath() + ".damaged"), damaged);
  ASSERT_TRUE(profile.SaveProfile(kProfileAll));
  EXPECT_EQ(ProfileText().find("Broken"), std::string::npos);
  EXPECT_NE(ProfileText().find("\r\nAnn_sound=0.250000\r\n"), std::string::npos);

  WriteProfile(std::string("[Ann]\nAnn_music=0.5\n\0\0\0\0", 24));
  ASSERT_TRUE(profile.ProfileLoad(kProfileAll));
  EXPECT_EQ(profile.music, 0.5f);
  EXPECT_EQ(testing_support::ReadFile(ProfilePath() + ".damaged"), damaged);
  EXPECT_EQ(testing_support::ReadFile(ProfilePath() + ".damaged2").size(), 24u);
}

// Values no play gives, out of their range or no number at all, take their
// defaults (a progress value past its range the nearest end), each with a
// log line naming the section, key, value and the value used;
// the file as it was is kept aside once, and the repaired values are saved
// at once, so that the next start reads them without a word. A flag holds
// any number.
TEST_F(PlayerProfileTest, AbsurdValuesTakeTheirDefaultsOnceAndAreSaved) {
  const std::string original =
      "[Ann]\nAnn_music=7.5\nAnn_sound=nan\nAnn_mode=9\nAnn_tips3=-44\nAnn_isSound=1x\n"
      "[Ann_Normal]\nAnn_Normal_level=-5\nAnn_Normal_levelMax=99999999999\n"
      "Ann_Normal_sl4=-2147483648\nAnn_Normal_lp4=-99\nAnn_Normal_lp5=2147483647\n"
      "Ann_Normal_t4=abc\nAnn_Normal_t5=0x10\nAnn_Normal_t6=12abc\nAnn_Normal_t7=1e999\n"
      "Ann_Normal_lp6=2\nAnn_Normal_levelLabel=4\n";
  WriteProfile(original);
  StartEngineLog();
  ASSERT_TRUE(profile.ProfileLoad(kProfileAll));
  std::string log = EngineLog();
  const ModeProgress& normal = profile.Mode(kGameModeNormal);
  const struct {
    const char* key;
    const char* stored;
    int value;
    int kept;
  } cases[] = {
      {"Ann_Normal_level", "-5", normal.level, 1},
      {"Ann_Normal_levelMax", "99999999999", normal.levelMax, 52},
      {"Ann_Normal_sl4", "-2147483648", normal.sl[3], 0},
      {"Ann_Normal_lp4", "-99", normal.lp[3], 0},
      {"Ann_Normal_lp5", "2147483647", normal.lp[4], 3},
      {"Ann_Normal_t4", "abc", normal.t[3], 0},
      {"Ann_Normal_t5", "0x10", normal.t[4], 0},
      {"Ann_Normal_t6", "12abc", normal.t[5], 0},
      {"Ann_Normal_t7", "1e999", normal.t[6], 0},
      {"Ann_mode", "9", profile.mode, kGameModeNormal},
      {"Ann_isSound", "1x", profile.isSound, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value, c.kept) << c.key;
    const std::string line = std::string("] ") + c.key + " holds \"" + c.stored +
                             "\", which no play gives: " + std::to_string(c.kept) + " is used";
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  EXPECT_EQ(profile.music, 0.7f);
  EXPECT_NE(log.find("[Ann] Ann_music holds \"7.5\", which no play gives: 0.700000 is used"),
            std::string::npos);
  EXPECT_EQ(profile.sound, 1.0f);
  EXPECT_NE(log.find("[Ann] Ann_sound holds \"nan\", which no play gives: 1.000000 is used"),
            std::string::npos);
  EXPECT_EQ(normal.lp[5], 2);
  EXPECT_EQ(normal.levelLabel, 4);
  EXPECT_EQ(profile.tips[2], 1);
  EXPECT_EQ(log.find("Ann_Normal_lp6"), std::string::npos);
  EXPECT_EQ(log.find("Ann_tips3"), std::string::npos);
  // Each repaired value stays in the file kept aside.
  EXPECT_EQ(testing_support::ReadFile(ProfilePath() + ".damaged"), original);
  EXPECT_NE(
      log.find("1.000000 is used; the file as it was is kept as " + ProfilePath() + ".damaged"),
      std::string::npos)
      << log;
  // Saved with the load: the file holds the defaults, and the next start
  // reads them without a word.
  const std::string text = ProfileText();
  EXPECT_NE(text.find("\r\nAnn_Normal_levelMax=52\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nAnn_sound=1.000000\r\n"), std::string::npos) << text;
  ClearIniCache();
  PlayerProfile again;
  again.name = "Ann";
  StartEngineLog();
  ASSERT_TRUE(again.ProfileLoad(kProfileAll));
  log = EngineLog();
  EXPECT_EQ(log.find("which no play gives"), std::string::npos) << log;
  EXPECT_FALSE(testing_support::FileExists(ProfilePath() + ".damaged2"));
  EXPECT_EQ(again.Mode(kGameModeNormal).levelMax, 52);
  EXPECT_EQ(again.Mode(kGameModeNormal).levelLabel, 4);
  EXPECT_EQ(again.sound, 1.0f);
}

// A repair whose copy of the file cannot be made (every name beside it
// taken by folders) says so and why, and repairs the value all the same.
TEST_F(PlayerProfileTest, ARepairSaysWhyTheFileCouldNotBeKeptAside) {
  WriteProfile("[Ann]\nAnn_music=7.5\n");
  for (int n = 1; n <= 100; ++n)
    std::filesystem::create_directory(ProfilePath() + ".damaged" +
                                      (n == 1 ? std::string() : std::to_string(n)));
  StartEngineLog();
  ASSERT_TRUE(profile.ProfileLoad(kProfileAll));
  const std::string log = EngineLog();
  for (int n = 1; n <= 100; ++n)
    std::filesystem::remove(ProfilePath() + ".damaged" +
                            (n == 1 ? std::string() : std::to_string(n)));
  EXPECT_EQ(profile.music, 0.7f);
  EXPECT_NE(log.find("[Ann] Ann_music holds \"7.5\", which no play gives: 0.700000 is used; the "
                     "file as it was could not be kept aside: 100 earlier copies beside it hold "
                     "other contents"),
            std::string::npos)
      << log;
  EXPECT_NE(ProfileText().find("\r\nAnn_music=0.700000\r\n"), std::string::npos);
}

// A damaged progress value never falls below what the rest of the file
// shows: in a Normal section with level 1 won (three stars, 2140 points)
// and levelMax 2, a number past its range takes the nearest end, a text
// that is no number (or an empty or missing value) the least the file
// allows: levelMax one past the button of the highest level won, a won
// level's stars what a win gives. Each is a repair like any other: a line,
// the file as it was kept aside once, the value saved at once.
TEST_F(PlayerProfileTest, ARepairLowersNoProgressTheFileShows) {
  // The map's buttons start their own levels, up to 45; level 21 is a bonus.
  SetLevelLabelLookup([](int level) { return level <= 45 && level != 21 ? level : 0; });
  const struct {
    const char* key;
    const char* stored;  // null: the line is missing
    int used;
    std::string rest = "Ann_Normal_levelLabel=1\n";
    int mode = kGameModeNormal;
    std::string won = "Ann_Normal_lw=1\nAnn_Normal_lp1=3\nAnn_Normal_sl1=2140\n";
  } cases[] = {
      {"levelMax", "53", 52},
      {"levelMax", "-2", 2},
      {"levelMax", "2.9", 2},
      {"levelMax", "0x2", 2},
      {"levelMax", "4294967298", 52},
      {"levelMax", "18446744073709551618", 52},
      {"levelMax", "-18446744073709551618", 2},
      {"levelMax", "", 2},
      {"levelMax", nullptr, 2},
      // The button the marker stands at is open; a won bonus level opens
      // no ordinary button.
      {"levelMax", "x", 7, "Ann_Normal_levelLabel=7\n"},
      {"levelMax", "x", 1, "", kGameModeNormal, "Ann_Normal_lw=000000000000000000001\n"},
      {"lp1", "abc", 1},
      {"lp1", "", 1},
      {"lp1", "-1", 1},
      {"lp1", "7", 3},
      {"lp1", nullptr, 1},
      {"lp1", "abc", 3, "", kGameModeNoTime},
      {"sl1", "99999999999", kMaxLevelScore},
      {"sl1", "-5", 0},
      {"t1", "4294967296", 1048575},
      // A reached achievement stays reached.
      {"achiv3_n", "99999999999", 1048575},
  };
  for (const auto& c : cases) {
    const std::string key = std::string("Ann_Normal_") + c.key;
    SCOPED_TRACE(key + "=" + (c.stored ? c.stored : "(missing)"));
    std::string section = "[Ann_Normal]\nAnn_Normal_version=0\nAnn_Normal_levelMax=2\n" + c.won;
    const size_t at = section.find(key + "=");
    if (at != std::string::npos) section.erase(at, section.find('\n', at) + 1 - at);
    if (c.stored) section += key + "=" + c.stored + "\n";
    section += c.rest;
    const std::string mode = c.mode == kGameModeNoTime ? "NoTime" : "Normal";
    std::string original =
        "[Ann]\nAnn_version=0\nAnn_mode=" + std::to_string(c.mode) + "\n" + section;
    for (size_t p = 0; (p = original.find("Normal", p)) != std::string::npos; p += mode.size())
      original.replace(p, 6, mode);
    for (const char* suffix : {".damaged", ".damaged2"})
      std::remove((ProfilePath() + suffix).c_str());
    Restart();
    WriteProfile(original);
    StartEngineLog();
    PlayerProfile read;
    read.name = "Ann";
    ASSERT_TRUE(read.ProfileLoad(kProfileAll));
    const std::string log = EngineLog();
    const ModeProgress& m = read.Current();
    const std::string field = c.key;
    const int got = field == "levelMax" ? m.levelMax
                    : field == "lp1"    ? m.lp[0]
                    : field == "sl1"    ? m.sl[0]
                    : field == "t1"     ? m.t[0]
                                        : m.achievements.entries[3].unlockNumber;
    EXPECT_EQ(got, c.used);
    const std::string shownKey = "Ann_" + mode + "_" + c.key;
    const std::string said =
        shownKey +
        (c.stored ? " holds \"" + std::string(c.stored) + "\", which no play gives"
                  : std::string(" is missing, though the rest of the file shows more")) +
        ": " + std::to_string(c.used) + " is used; the file as it was is kept as " + ProfilePath() +
        ".damaged";
    EXPECT_NE(log.find(said), std::string::npos) << log;
    EXPECT_EQ(testing_support::ReadFile(ProfilePath() + ".damaged"), original);
    // On disk at once, and read again without a word.
    EXPECT_NE(ProfileText().find("\r\n" + shownKey + "=" + std::to_string(c.used) + "\r\n"),
              std::string::npos)
        << ProfileText();
    Restart();
    StartEngineLog();
    PlayerProfile again;
    again.name = "Ann";
    ASSERT_TRUE(again.ProfileLoad(kProfileAll));
    EXPECT_EQ(EngineLog().find("profile.ini"), std::string::npos);
    EXPECT_FALSE(testing_support::FileExists(ProfilePath() + ".damaged2"));
  }
}

// A profile of this run alone neither reads nor writes profile.ini: its
// values live in memory, whatever it loads or saves.
// A profile key given twice keeps what loses no progress: the highest value
// its reader takes (a value out of range would be repaired to the default),
// every level flag set, a reached achievement, the line that keeps the
// section; anything else the last line's.
TEST(RepeatedProfileValues, KeepWhatLosesNoProgress) {
  const struct {
    const char* field;
    std::vector<std::string> values;
    const char* kept;
  } cases[] = {
      {"levelMax", {"2", "1"}, "2"},
      {"LEVELMAX", {"1", "2"}, "2"},
      {"levelMax", {"99", "2", "1"}, "2"},
      {"levelMax", {"99", "abc"}, "abc"},
      {"level", {"46", "3"}, "46"},
      {"lp7", {"3", "0", "\"2"}, "3"},
      {"lp7", {"4", "1"}, "1"},
      {"sl52", {"2140", "0"}, "2140"},
      {"t1", {"0", "95"}, "95"},
      {"achiv3_v", {"60000001", "12"}, "60000001"},
      {"achiv3_n", {"4", "0"}, "4"},
      {"achiv3_n", {"0", "0"}, "0"},
      {"lw", {"1010", "01", ""}, "1110"},
      {"lft", {"\"0001", "1"}, "1001"},
      {"version", {"0", "5"}, "0"},
      {"version", {"5", ""}, ""},
      {"version", {"", "5"}, ""},
      {"version", {"5", "6"}, "6"},
      // No progress: the last line's.
      {"music", {"0.5", "0.25"}, "0.25"},
      {"tips3", {"1", "0"}, "0"},
      {"lgms", {"1", "0"}, "0"},
      {"s4", {"7", "1"}, "1"},
      {"tipsX", {"1", "0"}, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeptOfRepeatedProfileValue(c.field, c.values), c.kept)
        << c.field << " " << testing::PrintToString(c.values);
}

TEST_F(PlayerProfileTest, ARunOnlyProfileLeavesTheFileAlone) {
  WriteProfile("[Ann]\nmain_name=Ann\nAnn_music=0.25\n");
  const std::string before = ProfileText();
  profile.stored = false;
  ASSERT_TRUE(profile.ProfileLoad(kProfileAll));
  EXPECT_EQ(profile.music, 1.0f);  // not read
  profile.SetLevelLabel(9, false);
  profile.music = 0.5f;
  EXPECT_TRUE(profile.SaveProfile(kProfileAll));
  EXPECT_TRUE(profile.SelectMode(kGameModeMulticlick));
  EXPECT_TRUE(profile.SelectMode(kGameModeNormal));
  EXPECT_EQ(profile.Current().levelMax, 9);  // kept in memory across the modes
  EXPECT_TRUE(profile.isChooseMode);
  EXPECT_EQ(ProfileText(), before);
}

}  // namespace
