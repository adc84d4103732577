// Game modes and titles, score values, the level's score counter with its
// threshold events, and the outcome record.
#include "game/rules/progress/scores.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/rules/progress/game_modes.h"
#include "progress_fixture.h"

namespace {

using rules_fixture::EventJournal;

// Runs the scoring rules against small ini files in a temporary working folder and compares the
// results with literal values. Put drops the ini cache after each write, so the next lookup reads
// the new text. Score events are caught by an EventJournal, which has to subscribe before points
// are added or it hears nothing. The fixture destroys the score values and the event manager
// around each test, so a test starts with neither.
class ScoresTest : public progress_fixture::ProgressTest {};

TEST_F(ScoresTest, ModeNamesAndTitles) {
  EXPECT_STREQ(GetGameModeName(kGameModeNormal), "Normal");
  EXPECT_STREQ(GetGameModeName(kGameModeNoTime), "NoTime");
  EXPECT_STREQ(GetGameModeName(kNoGameMode), "");
  EXPECT_STREQ(GetGameModeName(-1), "");
  // The lookup ignores case but needs the whole name: one trailing blank is enough to miss. Null
  // is a miss too.
  EXPECT_EQ(FindGameMode("notime"), kGameModeNoTime);
  EXPECT_EQ(FindGameMode("MULTICLICK"), kGameModeMulticlick);
  EXPECT_EQ(FindGameMode("Normal "), kNoGameMode);
  EXPECT_EQ(FindGameMode(nullptr), kNoGameMode);

  Put("data/translation.ini",
      "#GAMEMODE_Normal=Relaxed\n#LEVEL=Level\n#BONUS_LEVEL=Bonus\n#KNOWN=yes\n#EMPTY=\n"
      "[later]\n#GAMEMODE_NoTime=Late\n");
  EXPECT_EQ(std::u16string(GetGameModeTitle(kGameModeNormal)), u"Relaxed");
  EXPECT_EQ(GetGameModeTitle(kGameModeNoTime), nullptr);  // only in a section
  EXPECT_EQ(std::u16string(GetLevelTitle(45)), u"Level 45");
  // Plain levels end at 45 and the bonus count starts again from there: 46 - 45 = 1, 52 - 45 = 7.
  EXPECT_EQ(std::u16string(GetLevelTitle(46)), u"Bonus 1");
  EXPECT_EQ(std::u16string(GetLevelTitle(52)), u"Bonus 7");
  EXPECT_TRUE(IsKnownString("#KNOWN"));
  // A key with no text counts as unknown, the same as a key that is absent.
  EXPECT_FALSE(IsKnownString("#EMPTY"));
  EXPECT_FALSE(IsKnownString("#MISSING"));

  Put("data/translation.ini", "[x]\n");
  // Without #LEVEL the word is empty, but the blank and the number are still put together.
  EXPECT_EQ(std::u16string(GetLevelTitle(3)), u" 3");
}

TEST_F(ScoresTest, ValuesComeFromTheirKeys) {
  EXPECT_EQ(GetScoreValues(), nullptr);
  EXPECT_EQ(LoadScoreValues()->Get(0), 0);  // no file: every action 0 points

  Put("data/scores.ini",
      "[Main]\ncollected_resource=5\nstoneXL_removed=40\nsoul_free=-3\nbogus=9\n");
  // Loading again replaces the zeros of the first load with the file's values.
  const ScoreValues* values = LoadScoreValues();
  EXPECT_EQ(values, GetScoreValues());
  EXPECT_EQ(values->Get(0), 5);
  EXPECT_EQ(values->Get(8), 40);
  EXPECT_EQ(values->Get(55), -3);
  EXPECT_EQ(values->Get(1), 0);
  // Indexes run from 0 to 55. One past either end reads 0, as does a key the file leaves out.
  EXPECT_EQ(values->Get(56), 0);
  EXPECT_EQ(values->Get(-1), 0);
  EXPECT_STREQ(ScoreValueKey(21), "white_wolf_feeded");
  EXPECT_EQ(ScoreValueKey(56), nullptr);
  DestroyScoreValues();
  EXPECT_EQ(GetScoreValues(), nullptr);
}

TEST_F(ScoresTest, ScoreIsCappedAndSendsItsThresholdAfterEveryAdd) {
  const struct {
    int start;
    int points;
    int score;
    std::optional<int> event;
  } cases[] = {
      {5, 1000000, 999999, kEventScore10000},
      {999999, 2147483647, 999999, kEventScore10000},
      {2990, 10, 3000, kEventScore3000},
      {3000, 0, 3000, kEventScore3000},  // again, though nothing was crossed
      {4999, 1, 5000, kEventScore5000},
      {9999, 1, 10000, kEventScore10000},
      {3000, -1, 2999, std::nullopt},
      {-5, -10, -15, std::nullopt},
      {-2147483647, -100, -2147483647 - 1, std::nullopt},
  };
  // The sum is capped first and the event follows from the result: 5 + 1000000 stops at 999999 and
  // sends only the highest threshold reached, not all three. At the low end the sum stops at the
  // smallest int.
  for (const auto& c : cases) {
    EventJournal journal{kEventScore3000, kEventScore5000, kEventScore10000};
    ScoreCounter counter;
    counter.score = c.start;
    counter.Add(c.points);
    EXPECT_EQ(counter.score, c.score) << c.start << " + " << c.points;
    const std::vector<int> expected = c.event ? std::vector<int>{*c.event} : std::vector<int>{};
    EXPECT_EQ(journal.Ids(), expected) << c.start << " + " << c.points;
  }

  DestroyGameEventManager();
  ScoreCounter quiet;
  quiet.Add(20000);  // no bus: nothing to send, nothing breaks
  EXPECT_EQ(quiet.score, 20000);
}

TEST_F(ScoresTest, CollectedAmountsAndOutcome) {
  ScoreCounter counter;
  EXPECT_EQ(counter.AddCollected(2, 7), 7);
  EXPECT_EQ(counter.AddCollected(4, 9), 9);
  // A kind outside 0 to 3 still gives its amount back but is stored nowhere, so only slot 2 holds
  // anything.
  EXPECT_EQ(counter.AddCollected(-1, 9), 9);
  EXPECT_EQ(std::vector<int>(counter.collected, counter.collected + 4),
            (std::vector<int>{0, 0, 7, 0}));

  LevelStatistics statistics;
  statistics.won = 1;
  statistics.stars = 3;
  statistics.kindSeen[0] = 1;
  statistics.Init();
  EXPECT_EQ(statistics.won, 0);
  EXPECT_EQ(statistics.stars, 0);
  // Init sets the flags to fixed values rather than zeros: slot 0 is cleared even though it was 1,
  // and the other three become 1.
  EXPECT_EQ(std::vector<int>(statistics.kindSeen, statistics.kindSeen + 4),
            (std::vector<int>{0, 1, 1, 1}));
}

}  // namespace
