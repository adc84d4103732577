// The castle: the repair, the roses counted in every state before the
// upgrade may start, the waiting hint with the number still missing (a
// translation is never a format), the rebuilt castle passable with its
// action reported once, and the glow's levels from the logged stream.
#include "game/objects/level/castle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/files/folders.h"
#include "engine/core/files/log.h"
#include "game/objects/gathering/gathering_fixture.h"
#include "game/rules/data_values.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"

namespace {

using Map::cCastle;

// Works of 1400 ms for 3 Ore each; two roses needed.
const char kCastleLevelIni[] =
    "[Castle]\ntype=castle\nsubType=castle\nx=400\ny=300\nanim0=walk\nanim1=walk\nanim2=walk\n"
    "anim3=glow\nisObstacle=1\nobstacleXS=2\nobstacleYS=2\nmax_roses_count=2\n"
    "Person_Repair_Time=1400\nPerson_Repair_Time_Ore=3\n"
    "Person_Uprade_Time=1400\nPerson_Uprade_Time_Ore=3\n";

class CastleTest : public gathering_test::GatheringTest {
 protected:
  void SetUp() override {
    GatheringTest::SetUp();
    journal.reset();
    journal.emplace(std::initializer_list<int>{kEventActionCompleted, kEventProgressWorkStarted});
    Write("map.ini", kCastleLevelIni);
    Write("data/translation.ini", "#CASTLE_NEEDS_ROSES=%d more roses, 100%\n");
  }
  static void DeliverRose() { SendGameEvent(GameEvent(kEventRosesCargoHome)); }
  // Ordered, its workers arrived, the work done: the state after it.
  int32_t Work(cCastle& castle) {
    EXPECT_TRUE(Order(castle));
    Arrive(castle);
    const int32_t working = castle.state;
    EXPECT_GE(StepUntil([&] { return castle.state != working; }, 4000), 0);
    return castle.state;
  }
};

TEST_F(CastleTest, RepairedItWaitsForTheRosesThenIsRebuiltPassableAndReportsOnce) {
  cCastle* castle = Load<cCastle>("", "Castle");
  ASSERT_NE(castle, nullptr);
  EXPECT_EQ(castle->maxRoses, 2);
  // A rose home before the repair counts toward the upgrade.
  DeliverRose();
  ASSERT_TRUE(Order(*castle));
  Arrive(*castle);
  EXPECT_EQ(castle->state, cCastle::kRepairing);
  EXPECT_EQ(EffectNames(), std::vector<std::string>{"RepairDust_verybig"});
  // Seven fade steps of 36 over the work; late reports never reach below 0.
  Step(1400);
  EXPECT_GE(castle->FadeAlpha(), 0);
  ASSERT_GE(StepUntil([&] { return castle->state == cCastle::kRepaired; }, 2000), 0);
  EXPECT_EQ(castle->GetCurrentAnimation(), cCastle::kAnimRepaired);
  Step(25);  // the workers leave

  ASSERT_NE(castle->GetWaitingHint(), nullptr);
  EXPECT_STREQ(castle->GetWaitingHint(), "1 more roses, 100%");
  EXPECT_FALSE(Order(*castle)) << "refused while roses are missing";
  DeliverRose();
  EXPECT_EQ(castle->GetWaitingHint(), nullptr);

  EXPECT_EQ(Work(*castle), cCastle::kRebuilt);
  EXPECT_EQ(castle->GetCurrentAnimation(), cCastle::kAnimRebuilt);
  EXPECT_FALSE(castle->HasFlag(Map::kFlagObstacle));
  EXPECT_TRUE(castle->finished);
  // Roses beyond the need change nothing; the action is reported once.
  DeliverRose();
  Step(3000);
  ASSERT_EQ(Events(kEventActionCompleted).size(), 1u);
  EXPECT_EQ(Events(kEventActionCompleted)[0].objectId, castle->GetId());
  EXPECT_EQ(Events(kEventProgressWorkStarted).size(), 2u);
}

// The hint tells the number in its form: the key itself for one, its "4"
// form for two to four, its "5" form for five or more, each the key itself
// when the form has no text.
TEST_F(CastleTest, TheWaitingHintCountsWhatIsMissingAndNeverFormatsTheTranslation) {
  struct Case {
    const char* translation;
    int maxRoses;
    int delivered;
    const char* hint;  // null: none shown, the upgrade is not blocked
    const char* forms = "";
  };
  const char* forms =
      "#CASTLE_NEEDS_ROSES4=Bring %d roses (two to four)\n"
      "#CASTLE_NEEDS_ROSES5=Bring %d roses (five or more)\n";
  const Case cases[] = {
      {"Bring %d roses", 3, 0, "Bring 3 roses"},
      {"Bring %d roses", 3, 1, "Bring 2 roses"},
      {"Bring %d roses", 3, 2, "Bring 1 roses"},
      {"Bring %d roses", 3, 3, nullptr},
      {"%s wants %d roses %n", 3, 1, "%s wants 2 roses %n"},
      {"Bring %d roses", 0, 0, nullptr},
      {"Bring %d roses", -2, 0, nullptr},
      {"", 3, 0, ""},
      {"Bring %d rose", 6, 0, "Bring 6 roses (five or more)", forms},
      {"Bring %d rose", 6, 1, "Bring 5 roses (five or more)", forms},
      {"Bring %d rose", 6, 2, "Bring 4 roses (two to four)", forms},
      {"Bring %d rose", 6, 4, "Bring 2 roses (two to four)", forms},
      {"Bring %d rose", 6, 5, "Bring 1 rose", forms},
      {"Bring %d rose", 3, 1, "Bring 2 rose",
       "#CASTLE_NEEDS_ROSES4=\n#CASTLE_NEEDS_ROSES5=Bring %d roses (five or more)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.translation + std::string(" ") + std::to_string(c.maxRoses) + "/" +
                 std::to_string(c.delivered) + " " + c.forms);
    Write("data/translation.ini",
          std::string("#CASTLE_NEEDS_ROSES=") + c.translation + "\n" + c.forms);
    Write("map.ini",
          std::string(kCastleLevelIni) + "max_roses_count=" + std::to_string(c.maxRoses) + "\n");
    cCastle* castle = Load<cCastle>("", "Castle");
    castle->SetState(cCastle::kRepaired);
    for (int i = 0; i < c.delivered; ++i) DeliverRose();
    if (c.hint) {
      ASSERT_NE(castle->GetWaitingHint(), nullptr);
      EXPECT_STREQ(castle->GetWaitingHint(), c.hint);
    } else {
      EXPECT_EQ(castle->GetWaitingHint(), nullptr);
      EXPECT_NE(castle->EvaluateOrder(false), 1);
    }
    map_->Remove(castle->GetId());
  }
}

TEST_F(CastleTest, ALongTranslationIsCutAtAWholeCharacter) {
  std::string text(98, 'a');
  text += "\xC3\xA9%d";  // the two-byte character would straddle the field's end
  Write("data/translation.ini", "#CASTLE_NEEDS_ROSES=" + text + "\n");
  cCastle* castle = Load<cCastle>("", "Castle");
  EXPECT_EQ(castle->rosesText, std::string(98, 'a'));
}

TEST_F(CastleTest, TheGlowAlternatesHighAndLowLevelsTheSameInAReplay) {
  auto glow = [&] {
    Random::Init(77);
    cCastle* castle = Load<cCastle>("", "Castle");
    castle->SetState(cCastle::kRebuilt);
    EXPECT_EQ(castle->GlowAlpha(), 0);
    std::vector<int32_t> levels;
    while (levels.size() < 12) {
      const int32_t before = castle->fadeStep;
      Step(25);
      EXPECT_GE(castle->GlowAlpha(), 0);
      EXPECT_LE(castle->GlowAlpha(), 255);
      if (castle->fadeStep != before) levels.push_back(castle->fadeAlpha);
    }
    map_->Remove(castle->GetId());
    return levels;
  };
  const std::vector<int32_t> levels = glow();
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(i);
    if (i % 2 == 0) {
      // The first rises from dark to 200..255; later highs are 245..255.
      EXPECT_GE(levels[i], i == 0 ? 200 : 245);
      EXPECT_LE(levels[i], 255);
    } else {
      EXPECT_GE(levels[i], 164);
      EXPECT_LE(levels[i], 199);
    }
  }
  EXPECT_EQ(glow(), levels);
}

// A count no level gives (a damaged file's INT_MAX) is pulled to the largest
// count, with its line in the engine log.
TEST_F(CastleTest, ARosesCountNoLevelGivesIsPulledInWithALine) {
  std::string ini = kCastleLevelIni;
  ini.replace(ini.find("max_roses_count=2"), 17, "max_roses_count=2147483647");
  Write("map.ini", ini);
  const std::string log = platform::NativePath(GetTempFolder() + "/gerr.log");
  LogClose();
  std::remove(log.c_str());
  SetLogEnabled(true);
  cCastle* castle = Load<cCastle>("", "Castle");
  LogClose();
  SetLogEnabled(false);
  ASSERT_NE(castle, nullptr);
  EXPECT_EQ(castle->maxRoses, kDataCountMax);
  EXPECT_NE(testing_support::ReadFile(log).find(
                "[Castle] max_roses_count=2147483647 is outside 0 to 100000: 100000 is used"),
            std::string::npos)
      << testing_support::ReadFile(log);
}

TEST_F(CastleTest, TheRecordKeepsTheRosesNeeded) {
  cCastle* castle = Load<cCastle>("", "Castle");
  const std::vector<uint8_t> record = Record(*castle);
  cCastle* again = LoadRecord<cCastle>(record);
  EXPECT_EQ(again->maxRoses, 2);
  EXPECT_EQ(Record(*again), record);
  // A record cut before its count fails to load.
  const std::vector<uint8_t> cut(record.begin(), record.end() - 2);
  BinReader reader;
  reader.Assign(cut.data(), cut.size());
  auto broken = Map::MakeMapObject<cCastle>(nullptr);
  broken->SetType(reader.ReadString());
  broken->SetSubType(reader.ReadString());
  EXPECT_FALSE(broken->LoadBinary(reader));
}

}  // namespace
