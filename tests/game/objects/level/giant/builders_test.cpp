// The builders scene: the master builder refuses orders until roses are
// home (his hint counts them through the count helper), gives his sign when
// the worker is there, and every builder of his walks found paths to his two
// houses, builds each for 10 s and walks home; each house fades in over
// eight ticks and reports its action once, a house loaded built never.
#include "game/objects/level/giant/builders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/map/path_finder.h"
#include "game/objects/persons/person.h"
#include "game/rules/game_event_ids.h"
#include "giant_fixture.h"

namespace {

using Map::cBuilder;
using Map::cHouse;
using Map::cMainBuilder;

const char kLevel[] =
    "[Master]\ntype=mainbuilder\nsubType=master\nx=100\ny=100\nanim0=walk\nanim1=walk\n"
    "anim2=glow\nuseRoses=1\nPerson_Repair_Time=500\nPerson_Repair_Time_Food=2\n"
    "[B1]\ntype=builder\nx=120\ny=600\nMainBuilder=Master\nFirstHouse=H1\nSecondHouse=H2\n"
    "[B2]\ntype=builder\nx=160\ny=600\nMainBuilder=Master\nFirstHouse=H2\nSecondHouse=\n"
    "[B3]\ntype=builder\nx=200\ny=600\nMainBuilder=Other\nFirstHouse=H1\n"
    "[H1]\ntype=house\nx=500\ny=300\nanim0=walk\nanim1=walk\nanim2=glow\nsupportX=0\n"
    "supportY=40\n"
    "[H2]\ntype=house\nx=800\ny=650\nanim0=walk\nanim1=walk\nanim2=glow\nsupportX=-30\n"
    "supportY=0\n"
    "[Built]\ntype=house\nx=900\ny=100\nanim0=walk\nanim1=walk\nanim2=glow\nstate=2\n";

class BuildersTest : public giant_test::GiantTest {
 protected:
  void SetUp() override {
    GiantTest::SetUp();
    journal.reset();
    journal.emplace(std::initializer_list<int>{kEventActionCompleted, kEventMainBuilderFinished,
                                               kEventBuildersWork});
    std::string table = "[Builder]\n";
    for (int s = 0; s < cBuilder::kStates; ++s)
      for (int d = 0; d < cBuilder::kDirections; ++d)
        table += std::string(cBuilder::StateName(s)) + "_anim" + std::to_string(d) + "=" +
                 (d == 7 && s == cBuilder::kMove ? "null" : "walk") + "\n";
    Write("data/creatures/builders/builders.ini", table);
    Write("data/translation.ini", "#BUILDER_NEEDS_ROSES=Bring %d rose, 100%\n");
    Write("map.ini", kLevel);
    CreatePathFinder()->LoadPathGrid({1024, 768}, nullptr);
  }
  void TearDown() override {
    DestroyPathFinder();
    GiantTest::TearDown();
  }
  // Paths end on the centre of the home point's 10 x 10 cell.
  static bool NearHome(const cBuilder& builder) {
    const IntPair at = builder.GetIntPosition();
    return at.x / 10 == builder.home.x / 10 && at.y / 10 == builder.home.y / 10;
  }
  static void DeliverRoses() { SendGameEvent(GameEvent(kEventRosesCargoHome)); }
};

TEST_F(BuildersTest, RosesThenTheOrderThenEveryBuilderOfTheMasterBuildsHisTwoHousesAndGoesHome) {
  auto* master = Load<cMainBuilder>("", "Master");
  auto* b1 = Load<cBuilder>("", "B1");
  auto* b2 = Load<cBuilder>("", "B2");
  auto* b3 = Load<cBuilder>("", "B3");
  auto* h1 = Load<cHouse>("", "H1");
  auto* h2 = Load<cHouse>("", "H2");
  auto* built = Load<cHouse>("", "Built");
  ASSERT_NE(master->GetWaitingHint(), nullptr);
  EXPECT_STREQ(master->GetWaitingHint(), "Bring 1 rose, 100%");
  EXPECT_FALSE(Order(*master)) << "no roses yet";
  DeliverRoses();
  EXPECT_EQ(master->GetWaitingHint(), nullptr);
  ASSERT_TRUE(Order(*master));
  EXPECT_EQ(store->amounts[kResourceFood], 18);
  Arrive(*master);
  EXPECT_EQ(master->state, cMainBuilder::kSign);
  EXPECT_TRUE(master->finished);
  // The sign lasts its look (200 ms), then event 150 with his tag.
  ASSERT_GE(StepUntil([&] { return !Events(kEventMainBuilderFinished).empty(); }, 400), 175);
  EXPECT_EQ(Events(kEventMainBuilderFinished)[0].tag, master->GetTag());
  Step(25);
  EXPECT_EQ(b1->state, cBuilder::kMove);
  EXPECT_EQ(b2->state, cBuilder::kMove);
  EXPECT_NE(b3->state, cBuilder::kMove) << "another master's builder";

  // Both houses are built: H1 by B1, H2 by B2 and then by B1 (a second
  // work while it fades restarts its timer only).
  ASSERT_GE(StepUntil([&] { return Events(kEventActionCompleted).size() == 2; }, 60000), 0);
  EXPECT_EQ(h1->state, cHouse::kBuilt);
  EXPECT_EQ(h2->state, cHouse::kBuilt);
  // Everyone home and idle at last; the first house's builder stood there.
  ASSERT_GE(StepUntil(
                [&] {
                  return b1->state <= cBuilder::kIdle1 && b2->state <= cBuilder::kIdle1 &&
                         NearHome(*b1);
                },
                60000),
            0);
  EXPECT_TRUE(NearHome(*b2));
  const std::vector<GameEvent> works = Events(kEventBuildersWork);
  ASSERT_EQ(works.size(), 3u);
  EXPECT_EQ(works[0].value1, 10000);
  std::vector<NameId> built_houses;
  for (const GameEvent& work : works) built_houses.push_back(static_cast<NameId>(work.extra));
  EXPECT_EQ(std::count(built_houses.begin(), built_houses.end(), h1->GetTag()), 1);
  EXPECT_EQ(std::count(built_houses.begin(), built_houses.end(), h2->GetTag()), 2);
  for (const GameEvent& done : Events(kEventActionCompleted))
    EXPECT_NE(done.objectId, built->GetId()) << "a house loaded built never reports";
  EXPECT_EQ(Events(kEventActionCompleted).size(), 2u);
}

TEST_F(BuildersTest, AHouseFadesInOverEightTicksOfASeventhOfTheWorkAndReportsOnce) {
  auto* house = Load<cHouse>("", "H1");
  auto* built = Load<cHouse>("", "Built");
  EXPECT_EQ(built->state, cHouse::kBuilt);
  GameEvent work(kEventBuildersWork);
  work.extra = static_cast<int32_t>(house->GetTag());
  work.value1 = 10000;
  SendGameEvent(work);
  work.extra = static_cast<int32_t>(built->GetTag());
  SendGameEvent(work);
  EXPECT_EQ(house->state, cHouse::kBuilding);
  EXPECT_EQ(built->state, cHouse::kBuilt) << "a built house stays built";
  EXPECT_EQ(EffectNames(), std::vector<std::string>{"RepairDust_big"});
  std::vector<int32_t> levels;
  int32_t doneAt = -1;
  for (int32_t t = 25; t <= 13000 && doneAt < 0; t += 25) {
    const int32_t before = house->level;
    Step(25);
    if (house->level != before) levels.push_back(house->level);
    if (!Events(kEventActionCompleted).empty()) doneAt = t;
  }
  EXPECT_EQ(levels, (std::vector<int32_t>{219, 183, 147, 111, 75, 39, 3, 0}));
  // Eight ticks of 1428 ms, each ending on the 25 ms step after it: about
  // 11.4 s.
  EXPECT_EQ(doneAt, 8 * 1450);
  Step(10000);
  ASSERT_EQ(Events(kEventActionCompleted).size(), 1u);
  EXPECT_EQ(Events(kEventActionCompleted)[0].objectId, house->GetId());
  EXPECT_GE(house->OverlayAlpha(), 0);
  EXPECT_LE(house->OverlayAlpha(), 255);
}

TEST_F(BuildersTest, BuildersFaceTheirWayAndEndCleanlyWithoutHousesOrLooks) {
  // The walk turns to each segment's facing, from the eight of the table.
  Load<cHouse>("", "H1");
  Load<cHouse>("", "H2");
  auto* b1 = Load<cBuilder>("", "B1");
  GameEvent sign(kEventMainBuilderFinished);
  sign.tag = GetNameId("Master");
  SendGameEvent(sign);
  ASSERT_EQ(b1->state, cBuilder::kMove);
  for (int32_t t = 0; t < 4000 && b1->state == cBuilder::kMove; t += 25) {
    const IntPair delta = b1->mover.GetSegmentDelta();
    if (!b1->mover.IsFinished()) {
      EXPECT_EQ(b1->direction, Map::DirectionFromVector(delta.x, delta.y));
    }
    Step(25);
  }
  EXPECT_GE(b1->state, cBuilder::kBuild0) << "arrived and building";

  // A cell without a look, an empty first house, a house not on the map.
  struct Case {
    const char* section;
    int32_t expected;  // the state soon after the sign
  };
  Write("map.ini",
        "[Lone]\ntype=builder\nx=300\ny=300\nMainBuilder=M2\nFirstHouse=\n"
        "[Lost]\ntype=builder\nx=300\ny=400\nMainBuilder=M2\nFirstHouse=Nowhere\n");
  auto* lone = Load<cBuilder>("", "Lone");
  auto* lost = Load<cBuilder>("", "Lost");
  lone->state = cBuilder::kMove;
  lone->direction = 7;  // "null" in the table: no look
  lone->SetCellFrame(3);
  EXPECT_EQ(lone->CellFrame(), 0);
  lone->state = cBuilder::kIdle0;
  sign.tag = GetNameId("M2");
  SendGameEvent(sign);
  Step(50);
  EXPECT_LE(lone->state, cBuilder::kIdle1) << "home at once";
  EXPECT_GE(lost->state, cBuilder::kBuild0) << "builds where it stands";
  ASSERT_GE(StepUntil([&] { return lost->state <= cBuilder::kIdle1; }, 25000), 0);
  EXPECT_TRUE(NearHome(*lost));
}

TEST_F(BuildersTest, WithoutRosesNeededTheMasterTakesTheOrderAtOnce) {
  Write("map.ini", std::string(kLevel) +
                       "[Free]\ntype=mainbuilder\nx=300\ny=100\nanim2=glow\n"
                       "useRoses=0\nPerson_Repair_Time=500\n");
  auto* master = Load<cMainBuilder>("", "Free");
  EXPECT_FALSE(master->useRoses);
  EXPECT_EQ(master->GetWaitingHint(), nullptr);
  EXPECT_TRUE(Order(*master));
}

TEST_F(BuildersTest, RecordsWriteBackWhatTheyRead) {
  for (const char* section : {"Master", "B1", "H1", "Built"}) {
    SCOPED_TRACE(section);
    Map::cObject* object = nullptr;
    const std::string type = GetIniString("map.ini", section, "type", "");
    if (type == "mainbuilder") object = Load<cMainBuilder>("", section);
    if (type == "builder") object = Load<cBuilder>("", section);
    if (type == "house") object = Load<cHouse>("", section);
    const std::vector<uint8_t> record = Record(*object);
    Map::cObject* copy =
        type == "mainbuilder" ? static_cast<Map::cObject*>(LoadRecord<cMainBuilder>(record))
        : type == "builder"   ? static_cast<Map::cObject*>(LoadRecord<cBuilder>(record))
                              : static_cast<Map::cObject*>(LoadRecord<cHouse>(record));
    EXPECT_EQ(Record(*copy), record);
    // Cut short, the record loads nothing.
    for (size_t cut : {size_t{1}, size_t{4}}) {
      std::vector<uint8_t> shorter(record.begin(), record.end() - static_cast<long>(cut));
      BinReader reader;
      reader.Assign(shorter.data(), shorter.size());
      reader.ReadString();
      reader.ReadString();
      auto fresh = type == "mainbuilder" ? Map::MakeMapObject<cMainBuilder>(nullptr)
                   : type == "builder"   ? Map::MakeMapObject<cBuilder>(nullptr)
                                         : Map::MakeMapObject<cHouse>(nullptr);
      EXPECT_FALSE(fresh->LoadBinary(reader));
    }
  }
  auto* b1 = static_cast<cBuilder*>(map_->FindByTag("B1"));
  b1->SaveToIni("saved.ini");
  EXPECT_STREQ(GetIniString("saved.ini", "B1", "SecondHouse", ""), "H2");
}

}  // namespace
