// The snowball's stage record (keys, bytes) and the ball itself: what each
// push costs, where the pushers stand, the obstacle that jumps ahead, the
// roll of one animation period, the burst after the last stage and both
// map forms.
#include "game/objects/together/snowball.h"

#include <filesystem>

#include "engine/core/files/ini_cache.h"
#include "game/map/path_finder.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "together_fixture.h"

namespace together_test {
namespace {

using SnowballTest = TogetherTest;

TEST_F(SnowballTest, TheStageRecordReadsItsKeysAndKeepsItsBytes) {
  WriteIni("s.ini",
           "[A]\nresourceType2=gold\nresourceValue2=5\ntime3=9000\n"
           "[B]\nresourceType1=Wood\nresourceValue1=7\nresourceType4=ore\ntime0=1\n");
  SnowballStages a;
  a.ReadIni("s.ini", "A");
  EXPECT_EQ(a.Reward(1).kind, kResourceGold);
  EXPECT_EQ(a.Reward(1).amount, 5);
  for (int i : {0, 2, 3}) {
    EXPECT_EQ(a.Reward(i).kind, kResourceNone);
    EXPECT_EQ(a.Reward(i).amount, 0);
  }
  EXPECT_EQ(a.Time(3), 9000);
  EXPECT_EQ(a.Time(0) + a.Time(1) + a.Time(2), 0);
  SnowballStages b;
  b.ReadIni("s.ini", "B");
  EXPECT_EQ(b.Reward(0).kind, kResourceNone);  // an unknown name
  EXPECT_EQ(b.Reward(0).amount, 7);
  EXPECT_EQ(b.Reward(3).kind, kResourceOre);
  EXPECT_EQ(b.Time(0), 1);

  // Indices outside the four stages read neutral values and write nothing.
  const SnowballStages before = a;
  a.SetReward(4, {kResourceGold, 9});
  a.SetTime(-1, 5);
  EXPECT_EQ(a.Reward(-1).kind, kResourceNone);
  EXPECT_EQ(a.Time(4), 0);
  BinWriter one, two;
  before.WriteBin(one);
  a.WriteBin(two);
  EXPECT_EQ(one.Bytes(), two.Bytes());

  ASSERT_EQ(one.Bytes().size(), static_cast<size_t>(kSnowballStagesBytes));
  BinReader reader;
  reader.Assign(one.Bytes().data(), one.Bytes().size());
  SnowballStages back;
  back.ReadBin(reader);
  BinWriter again;
  back.WriteBin(again);
  EXPECT_EQ(again.Bytes(), one.Bytes());
  EXPECT_EQ(reader.Remaining(), 0);

  // Written back, the keys read as they were.
  a.WriteIni("out.ini", "A");
  SnowballStages reread;
  reread.ReadIni("out.ini", "A");
  BinWriter third;
  reread.WriteBin(third);
  EXPECT_EQ(third.Bytes(), one.Bytes());
  EXPECT_STREQ(GetIniString("out.ini", "A", "resourceType1", "x"), "");
  EXPECT_STREQ(GetIniString("out.ini", "A", "resourceType2", "x"), "Gold");
}

// The stages are saved to the file with each reward amount: the file on
// disk holds them; a file that cannot be written is reported and the value
// stays in the cache.
TEST_F(SnowballTest, TheStageRecordIsSavedWithItsRewardAmounts) {
  SnowballStages stages;
  stages.SetReward(1, {kResourceGold, 5});
  stages.SetReward(3, {kResourceOre, 2});
  ASSERT_TRUE(stages.WriteIni("stages.ini", "Ball"));
  ClearIniCache();
  SnowballStages reread;
  reread.ReadIni("stages.ini", "Ball");
  EXPECT_EQ(reread.Reward(1).kind, kResourceGold);
  EXPECT_EQ(reread.Reward(1).amount, 5);
  EXPECT_EQ(reread.Reward(3).amount, 2);

  testing_support::MessageBoxRecorder boxes;
  std::filesystem::create_directory("taken.ini");
  EXPECT_FALSE(stages.WriteIni("taken.ini", "Ball"));
  EXPECT_EQ(GetIniInt("taken.ini", "Ball", "resourceValue2", 0), 5);
  EXPECT_EQ(boxes.Requests().size(), 1u);
}

std::string Ball(int stagesMax) {
  // Four stage costs of Food 1, 2, 3 and 4 (operation kinds 1 to 4).
  return "[Ball]\ntype=Snowball\nsubType=snowball\nx=300\ny=400\nboundXS=20\nboundYS=20\n"
         "isObstacle=1\nobstacleXS=15\nobstacleYS=15\nsupportsAmount=2\nsupportX=-30\n"
         "support1X=30\nanim0=walk\nanim1=walk\nanim2=walk\nanim9=glow\nanim10=walk\n"
         "Person_Get_Resource_Time_Food=1\nPerson_Repair_Time_Food=2\n"
         "Person_PutOutFire_Time_Food=3\nPerson_Uprade_Time_Food=4\nstagesMax=" +
         std::to_string(stagesMax) +
         "\ntarget1X=500\ntarget1Y=400\ntarget2X=700\ntarget2Y=400\ntarget3X=700\n"
         "target3Y=600\ntarget4X=500\ntarget4Y=600\nunderlayX=280\nunderlayY=380\n";
}

TEST_F(SnowballTest, EachStageCostsItsKindAndTheLastBursts) {
  LoadMap(Ball(7));
  auto* ball = Tagged<Map::cSnowball>("Ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->stagesMax, 4);
  EXPECT_EQ(ball->workersNeeded, 2);
  const int32_t period = ball->GetAnimation(Map::cSnowball::kRollingLook).GetPeriod();
  rules_fixture::EventJournal journal({kEventSnowballRemoved});
  for (int stage = 0; stage < 4; ++stage) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(ball->state, Map::cSnowball::kWaiting);
    const int32_t food = store_->amounts[kResourceFood];
    ASSERT_TRUE(ball->RequestOperation(true));
    EXPECT_EQ(food - store_->amounts[kResourceFood], stage + 1);
    ball->CallWorkers();
    ASSERT_EQ(ball->operation.workers.Count(), 2);
    ArriveAll(*ball);
    EXPECT_EQ(ball->state, Map::cSnowball::kRolling);
    const int32_t started = Random::GetStepTime();
    ASSERT_TRUE(StepUntil([&] { return ball->state != Map::cSnowball::kRolling; }, 400));
    // The roll lasts one period of the rolling look.
    EXPECT_EQ(Random::GetStepTime() - started, period);
    EXPECT_EQ(ball->stage, stage + 1);
    EXPECT_EQ(journal.events.size(), static_cast<size_t>(stage + 1));
    EXPECT_TRUE(ball->operation.workers.Empty());
  }
  EXPECT_EQ(ball->state, Map::cSnowball::kBursting);
  EXPECT_EQ(ball->GetCurrentAnimation(), Map::cSnowball::kBurst);
  EXPECT_FALSE(ball->RequestOperation(true));
  StepMs(Map::kSnowballBurstMs);
  EXPECT_EQ(ball->state, Map::cSnowball::kGone);
}

TEST_F(SnowballTest, PushersStandBesideTheTargetAndTheObstacleJumpsToThePathsEnd) {
  Map::cPerson* first = AddPerson(250, 400);
  Map::cPerson* second = AddPerson(350, 400);
  workers.persons = {first->GetId(), second->GetId()};
  LoadMap(Ball(2));
  auto* ball = Tagged<Map::cSnowball>("Ball");
  ASSERT_NE(ball, nullptr);
  const cPathFinder* finder = GetPathFinder();
  ASSERT_EQ(finder->CellObstacleId(30, 40, 0), ball->GetId());

  ASSERT_TRUE(ball->RequestOperation(true));
  ball->CallWorkers();
  ball->CallWorkers();
  ball->AssignWorker(first->GetId());
  EXPECT_EQ(ball->GetCurrentAnimation(), Map::cSnowball::kOnePusher);
  EXPECT_EQ(first->GetIntPosition(), (IntPair{480, 400}));
  ball->AssignWorker(second->GetId());
  EXPECT_EQ(second->GetIntPosition(), (IntPair{480, 416}));
  EXPECT_EQ(ball->GetSupportOffset(1), (IntPair{-20, 16}));

  // The whole roll the obstacle stands at the first target.
  EXPECT_EQ(finder->CellObstacleId(30, 40, 0), -1);
  EXPECT_EQ(finder->CellObstacleId(50, 40, 0), ball->GetId());
  EXPECT_EQ(ball->GetIntPosition(), (IntPair{300, 400}));
  Step();
  EXPECT_GT(ball->GetX(), 300.0f);
  ASSERT_TRUE(StepUntil([&] { return ball->state == Map::cSnowball::kWaiting; }, 400));
  // The roll of one 400 ms period ends on the way: 18 pixels along the path
  // at 0.045 pixels per ms.
  EXPECT_LT(ball->GetX(), 325.0f);
  EXPECT_EQ(ball->stage, 1);

  // A roll longer than its path waits at the path's end.
  ball->GetAnimation(Map::cSnowball::kRollingLook).SetPeriod(10000);
  workers.persons = {first->GetId(), second->GetId()};
  ASSERT_TRUE(ball->RequestOperation(true));
  ball->CallWorkers();
  ball->CallWorkers();
  ArriveAll(*ball);
  EXPECT_EQ(first->GetIntPosition(), (IntPair{680, 400}));
  ASSERT_TRUE(StepUntil([&] { return ball->state != Map::cSnowball::kRolling; }, 500));
  EXPECT_EQ(ball->GetIntPosition(), (IntPair{705, 405}));
  EXPECT_EQ(ball->state, Map::cSnowball::kBursting);
}

// A roll that ends short leaves the ball's rectangle where the ball stopped,
// not at the target it rolled for; the next roll opens those cells again.
TEST_F(SnowballTest, AfterEachRollTheGridIsAFreshMarkingOfWhereTheBallStands) {
  LoadMap(Ball(3));
  auto* ball = Tagged<Map::cSnowball>("Ball");
  ASSERT_NE(ball, nullptr);
  const cPathFinder* finder = GetPathFinder();
  const auto push = [&] {
    ASSERT_TRUE(ball->RequestOperation(true));
    ball->CallWorkers();
    ArriveAll(*ball);
    ASSERT_EQ(ball->state, Map::cSnowball::kRolling);
    ASSERT_TRUE(StepUntil([&] { return ball->state != Map::cSnowball::kRolling; }, 500));
  };
  push();
  ASSERT_LT(ball->GetX(), 325.0f) << "the roll ended short";
  EXPECT_TRUE(StaleObstacleCells().empty());
  EXPECT_EQ(finder->CellObstacleId(50, 40, 0), -1);
  ball->GetAnimation(Map::cSnowball::kRollingLook).SetPeriod(10000);
  push();
  EXPECT_EQ(ball->GetIntPosition(), (IntPair{705, 405}));
  EXPECT_TRUE(StaleObstacleCells().empty());
  EXPECT_EQ(finder->CellObstacleId(31, 40, 0), -1);
  EXPECT_EQ(finder->CellObstacleId(50, 40, 0), -1);
}

TEST_F(SnowballTest, BothMapFormsKeepTheBallsFields) {
  LoadMap(Ball(3));
  auto* ball = Tagged<Map::cSnowball>("Ball");
  ASSERT_NE(ball, nullptr);
  ball->stageTable.SetReward(2, {kResourceOre, 6});
  ball->stageTable.SetTime(1, 1234);
  BinWriter writer;
  ball->SaveBinary(writer);

  BinReader reader;
  reader.Assign(writer.Bytes().data(), writer.Bytes().size());
  reader.ReadString();  // type and subType: the factory reads them
  reader.ReadString();
  Map::cSnowball copy;
  ASSERT_TRUE(copy.LoadBinary(reader));
  EXPECT_EQ(copy.stagesMax, 3);
  EXPECT_EQ(copy.targets[2], (IntPair{700, 600}));
  EXPECT_EQ(copy.underlayY, 380);
  EXPECT_EQ(copy.stageTable.Reward(2).amount, 6);
  BinWriter again;
  copy.SetType("Snowball");
  copy.SetSubType("snowball");
  copy.SaveBinary(again);
  EXPECT_EQ(again.Bytes(), writer.Bytes());

  // A record cut anywhere in the ball's own fields does not load.
  for (size_t cut : {size_t{1}, size_t{40}, size_t{49}, size_t{60}}) {
    BinReader shortReader;
    shortReader.Assign(writer.Bytes().data(), writer.Bytes().size() - cut);
    shortReader.ReadString();
    shortReader.ReadString();
    Map::cSnowball partial;
    EXPECT_FALSE(partial.LoadBinary(shortReader)) << cut;
  }

  ball->SaveToIni("saved.ini");
  Map::cSnowball fromText;
  ASSERT_TRUE(fromText.LoadFromIni("saved.ini", "Ball"));
  EXPECT_EQ(fromText.stagesMax, 3);
  EXPECT_EQ(fromText.targets[3], (IntPair{500, 600}));
  EXPECT_EQ(fromText.stageTable.Time(1), 1234);
  EXPECT_EQ(fromText.stageTable.Reward(2).kind, kResourceOre);
  EXPECT_STREQ(GetIniString("saved.ini", "Ball", "childScript", ""), "data/obstacles/icons.ini");
}

}  // namespace
}  // namespace together_test
