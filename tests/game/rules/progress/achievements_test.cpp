// The achievement table: loading from the data files, counting progress,
// unlock ranks, the list form with hidden texts, and the pop-up.
#include "game/rules/progress/achievements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress_fixture.h"

namespace {

// Drives the achievement table from data files through counting, unlocking, saving to a list and
// reloading from a profile. The fixture writes the translation and achievement files before
// loading the table, because the records name their texts by key. Tests then change progress
// through AddProgress or LoadFromList and read the results back with At or CopyToList. Unlock
// pop-ups reach this vector only while RecordPopup is installed as the hook.
std::vector<std::u16string> gPopups;
void RecordPopup(const char16_t* text) {
  gPopups.push_back(text);
}

class AchievementsTest : public progress_fixture::ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    gPopups.clear();
    Put("data/translation.ini",
        "#ACH_FIRST=First steps\n#ACH_SECRET=Secret found\n#ACH_HIDDEN=???\n"
        "#ACH_LONG=" +
            std::string(130, 'x') + "\n[other]\n#ACH_SECTIONED=no\n");
    // The records cover the separate cases: ach0 is plain, ach1 is invisible, ach2 has a text too
    // long and a visible value other than 1, and ach3 has no target. ach63 is the last valid index
    // and ach64 lies just past it.
    Put("data/interface/achievements.ini",
        "[Main]\nHiddenAchText=#ACH_HIDDEN\n"
        "[ach0]\ntext=#ACH_FIRST\nvalueToAchieve=3\nvisible=1\n"
        "[ach1]\ntext=#ACH_SECRET\nvalueToAchieve=2\nvisible=0\n"
        "[ach2]\ntext=#ACH_LONG\nvalueToAchieve=1\nvisible=7\n"
        "[ach3]\ntext=#ACH_SECTIONED\nvalueToAchieve=0\nvisible=1\n"
        "[ach63]\nvalueToAchieve=1\n[ach64]\nvalueToAchieve=1\n");
    table = LoadAchievementTable();
  }
  // Points at the same table that GetAchievementTable returns, so the fixture does not delete it.
  AchievementTable* table = nullptr;
};

TEST_F(AchievementsTest, LoadReadsSixtyFourRecordsAndTheirTexts) {
  ASSERT_EQ(table, GetAchievementTable());
  EXPECT_EQ(table->Count(), kAchievementCount);
  EXPECT_EQ(table->At(0).entry.text, u"First steps");
  EXPECT_EQ(table->At(0).entry.valueToAchieve, 3);
  EXPECT_TRUE(table->At(0).visible);
  EXPECT_FALSE(table->At(1).visible);
  EXPECT_TRUE(table->At(2).visible);
  EXPECT_EQ(table->At(2).entry.text, std::u16string(127, u'x'));  // cut to 127
  EXPECT_EQ(table->At(3).entry.text, u"");  // only in a section of translation.ini
  EXPECT_EQ(table->At(10).entry.text, u"");
  EXPECT_EQ(table->At(10).entry.valueToAchieve, 0);
  EXPECT_EQ(table->At(63).entry.valueToAchieve, 1);
  EXPECT_EQ(table->At(64).entry.valueToAchieve, 0);  // not in the table
  EXPECT_EQ(table->HiddenText(), u"???");
}

TEST_F(AchievementsTest, ProgressReachesTheTargetOnce) {
  SetAchievementPopupHook(RecordPopup);
  EXPECT_FALSE(table->AddProgress(0, 1));
  EXPECT_FALSE(table->AddProgress(0, 1));
  EXPECT_TRUE(table->AddProgress(0, 1));
  // Once unlocked, an achievement takes no more progress: the count stays at 3 and the rank is not
  // given again.
  EXPECT_FALSE(table->AddProgress(0, 1));
  EXPECT_EQ(table->At(0).entry.progress, 3);
  EXPECT_EQ(table->At(0).entry.unlockNumber, 1);

  EXPECT_TRUE(table->AddProgress(1, 5));  // past the target at once
  // Progress is not cut to the target: a single step of 5 is kept whole against a target of 2.
  EXPECT_EQ(table->At(1).entry.progress, 5);
  EXPECT_EQ(table->At(1).entry.unlockNumber, 2);
  // The pop-up shows the real text, also of an invisible achievement.
  EXPECT_EQ(gPopups, (std::vector<std::u16string>{u"First steps", u"Secret found"}));

  EXPECT_FALSE(table->AddProgress(3, 100));  // a target of 0 is never reached
  EXPECT_EQ(table->At(3).entry.progress, 0);
  EXPECT_FALSE(table->AddProgress(64, 1));
  EXPECT_FALSE(table->AddProgress(-1, 1));

  SetAchievementPopupHook(nullptr);
  EXPECT_TRUE(table->AddProgress(2, 1));  // counted without a HUD all the same
  EXPECT_EQ(table->At(2).entry.unlockNumber, 3);
  EXPECT_EQ(gPopups.size(), 2u);
}

TEST_F(AchievementsTest, UnlockRanksContinueFromTheLoadedList) {
  AchievementList list;
  list.entries[5].unlockNumber = 1;
  list.entries[5].progress = 9;
  list.entries[9].unlockNumber = 4;
  table->LoadFromList(list);
  // The counter takes the highest rank in the list, 4, and not the number of unlocked entries, 2.
  // The next unlock therefore gets 5 and cannot repeat a loaded rank.
  EXPECT_EQ(table->UnlockCounter(), 4);
  EXPECT_EQ(table->At(5).entry.progress, 9);
  ASSERT_TRUE(table->AddProgress(0, 3));
  EXPECT_EQ(table->At(0).entry.unlockNumber, 5);

  table->ResetProgress();
  EXPECT_EQ(table->At(0).entry.progress, 0);
  EXPECT_EQ(table->At(0).entry.unlockNumber, 0);
  ASSERT_TRUE(table->AddProgress(0, 3));
  EXPECT_EQ(table->At(0).entry.unlockNumber, 6);  // the counter was kept
}

TEST_F(AchievementsTest, ListFormHidesInvisibleOpenAchievements) {
  AchievementList list;
  // Stale text shows that CopyToList overwrites every field it is checked on, even for a record
  // without a text.
  list.entries[7].text = u"old";
  table->CopyToList(list);
  EXPECT_EQ(list.entries[0].text, u"First steps");
  // An invisible achievement shows the common hidden text while its target is unmet; its target
  // value is still copied.
  EXPECT_EQ(list.entries[1].text, u"???");
  EXPECT_EQ(list.entries[1].valueToAchieve, 2);
  EXPECT_EQ(list.entries[7].text, u"");  // no target: never open, never hidden
  EXPECT_EQ(list.entries[63].index, 63);

  table->AddProgress(1, 2);
  table->CopyToList(list);
  EXPECT_EQ(list.entries[1].text, u"Secret found");
  EXPECT_EQ(list.entries[1].progress, 2);
  EXPECT_EQ(list.entries[1].unlockNumber, 1);

  AchievementList copy;
  AchievementList::Copy(copy, list);
  EXPECT_EQ(copy, list);
  copy.Init();
  EXPECT_EQ(copy, AchievementList());
}

TEST_F(AchievementsTest, LoadTakesTheCurrentPlayersModeProgress) {
  PlayerProfile& profile = GetPlayerProfile();
  profile.mode = kGameModeMulticlick;
  profile.Mode(kGameModeMulticlick).achievements.entries[0].progress = 2;
  profile.Mode(kGameModeMulticlick).achievements.entries[0].unlockNumber = 0;
  // The two modes hold different values, 2 and 1, so the number read back tells which mode was
  // loaded.
  profile.Mode(kGameModeNormal).achievements.entries[0].progress = 1;
  table->Load();
  EXPECT_EQ(table->At(0).entry.progress, 2);
  // The loaded 2 counts towards the target: one more step makes 3 and unlocks it.
  EXPECT_TRUE(table->AddProgress(0, 1));

  profile.mode = kNoGameMode;  // no mode: no progress
  // The table still holds 3 here, so reading 0 afterwards proves that loading without a mode
  // clears the old progress.
  table->Load();
  EXPECT_EQ(table->At(0).entry.progress, 0);
}

}  // namespace
