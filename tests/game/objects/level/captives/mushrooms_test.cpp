// The mushrooms and the Redhood: a pick clears the three tagged obstacles
// (event 26 in order), tells the Redhood its picker (event 92), frees its
// obstacle and goes 200 ms later; she receives four bearers at once, one
// record each, and a fifth waits its turn; her hint counts down 3, 2, 1
// through the count helper, then thanks; she takes no order.
#include "game/objects/level/captives/mushrooms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captives_fixture.h"

namespace {

using Map::cMushroom;
using Map::cRedhood;

// A mushroom picked in 800 ms for 1 Food; obstacles tagged as the level's
// three (and one that is not); the Redhood receives in 1000 ms.
const char kMushroomsLevelIni[] =
    "[Mushroom1]\ntype=berry\nsubType=mushroom\nx=200\ny=300\nlayer=3\nisObstacle=1\n"
    "obstacleXS=2\nobstacleYS=2\nanim0=walk\nsoundKey=mushroom\n"
    "Person_Get_Resource_Time=800\nPerson_Get_Resource_Time_Food=1\n"
    "[WoodStone61]\ntype=stone\nsubType=stone\nx=600\ny=100\nisObstacle=1\nobstacleXS=2\n"
    "obstacleYS=2\n"
    "[Food17]\ntype=stone\nsubType=stone\nx=620\ny=100\nisObstacle=1\nobstacleXS=2\nobstacleYS=2\n"
    "[Ore1]\ntype=stone\nsubType=stone\nx=640\ny=100\nisObstacle=1\nobstacleXS=2\nobstacleYS=2\n"
    "[Ore2]\ntype=stone\nsubType=stone\nx=660\ny=100\nisObstacle=1\nobstacleXS=2\nobstacleYS=2\n"
    "[Redhood]\ntype=berry\nsubType=redhood\nx=400\ny=500\nanim0=walk\nanim1=glow\nanim2=walk\n"
    "anim3=glow\nPerson_Get_Resource_Time=1000\n";

class MushroomsTest : public captives_test::CaptivesTest {
 protected:
  // The base runs first, then both texts are written before a test calls Load, so the objects are
  // built from this level and these hints. The bare "100%" in the hint is deliberate: used as a
  // printf format, the translation would misread it, while replacing only %d leaves it whole.
  void SetUp() override {
    CaptivesTest::SetUp();
    Write("map.ini", kMushroomsLevelIni);
    Write("data/translation.ini",
          "#REDHOOD_NEEDS_MUSHROOMS=Bring %d mushrooms, 100%\n#REDHOOD_THANKS=Thank you!\n");
  }
  // Announces a pick with no mushroom behind it: only otherId, the picker, is filled in. The
  // Redhood can thus be tested without playing an 800 ms pick for each bearer.
  static void Picked(int32_t picker) {
    GameEvent picked(kEventMushroomPicked);
    picked.otherId = picker;
    SendGameEvent(picked);
  }
  // Here the worker goes in objectId and the target in otherId, the reverse of the pick event,
  // where objectId is the mushroom and otherId the worker.
  static void ArriveAt(const Map::cObject& object, int32_t worker) {
    GameEvent arrived(kEventPersonTripFinished);
    arrived.objectId = worker;
    arrived.otherId = object.GetId();
    SendGameEvent(arrived);
  }
};

TEST_F(MushroomsTest, APickClearsTheTaggedObstaclesTellsThePickerAndTheMushroomGoes) {
  // The load order matters: indexes 0 to 2 match the tags array checked below, and index 3 is
  // Ore2, the obstacle that must stay.
  std::vector<Map::cSubjectObject*> obstacles;
  for (const char* tag : {"WoodStone61", "Food17", "Ore1", "Ore2"})
    obstacles.push_back(Load<Map::cSubjectObject>("", tag));
  cMushroom* mushroom = Load<cMushroom>("", "Mushroom1");
  const char *gain = nullptr, *spend = nullptr, *third = nullptr;
  mushroom->GetHintKeys(gain, spend, third);
  EXPECT_STREQ(gain, "#OBJECT_HINT_GET");
  EXPECT_STREQ(spend, "#OBJECT_HINT_SPEND");
  EXPECT_EQ(third, nullptr);

  store->amounts[kResourceFood] = 0;
  EXPECT_FALSE(Order(*mushroom)) << "the store cannot pay it";
  store->amounts[kResourceFood] = 3;
  ASSERT_TRUE(Order(*mushroom));
  EXPECT_EQ(store->amounts[kResourceFood], 2);
  Arrive(*mushroom);
  // Read while the operation still holds its worker; the pick event is later compared with this
  // id.
  const int32_t picker = mushroom->operation.workers.At(0);
  EXPECT_EQ(mushroom->pickerId, picker);
  EXPECT_EQ(EffectNames(), std::vector<std::string>{"ResourceCollecting"});
  // One above the mushroom's own layer, 3 in the level text.
  EXPECT_EQ(effects[0].layer, 4);
  // Kept by value, because the mushroom leaves the map before the test ends and its pointer can't
  // be used after that.
  const int32_t id = mushroom->GetId();
  ASSERT_EQ(StepUntil([&] { return !Events(kEventMushroomPicked).empty(); }, 2000), 800);

  // Three clears in order, then the pick.
  ASSERT_EQ(journal->events.size(), 4u);
  const char* tags[] = {"WoodStone61", "Food17", "Ore1"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(journal->events[i].id, kEventClearObstacle);
    EXPECT_EQ(journal->events[i].tag, GetNameId(tags[i]));
  }
  // The position must be the mushroom's own x and y from the level text.
  const GameEvent picked = journal->events[3];
  EXPECT_EQ(picked.objectId, id);
  EXPECT_EQ(picked.otherId, picker);
  EXPECT_EQ(picked.subType, GetNameId("mushroom"));
  EXPECT_EQ(picked.x, 200);
  EXPECT_EQ(picked.y, 300);
  EXPECT_FALSE(mushroom->HasFlag(Map::kFlagObstacle));
  EXPECT_TRUE(mushroom->finished);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(obstacles[i]->IsObstacle()) << tags[i];
  EXPECT_TRUE(obstacles[3]->IsObstacle()) << "another tag stays";

  // 175 ms after the pick it is still on the map; 50 more make 225, so the two checks bracket the
  // 200 ms delay.
  Step(175);
  EXPECT_NE(map_->FindById(id), nullptr);
  Step(50);
  EXPECT_EQ(map_->FindById(id), nullptr);
  EXPECT_EQ(Events(kEventMushroomPicked).size(), 1u);
}

TEST_F(MushroomsTest, TheRedhoodReceivesFourAtOnceCountsDownThanksAndAFifthWaitsItsTurn) {
  cRedhood* redhood = Load<cRedhood>("", "Redhood");
  EXPECT_STREQ(redhood->GetWaitingHint(), "Bring 4 mushrooms, 100%");
  EXPECT_FALSE(Order(*redhood)) << "she never takes an order";

  // Five quick picks: four records walk at once, the fifth waits.
  for (int32_t picker = 100; picker < 105; ++picker) {
    // Indexing alone enters the person, and this comes before the pick so that the bearer exists
    // when he is called.
    workers.people[picker];
    Picked(picker);
  }
  EXPECT_EQ(redhood->BusyRecords(), 4);
  // Records fill in index order, so picker 100 + i sits in record i, and he is bound to it before
  // he arrives.
  for (int i = 0; i < cRedhood::kRecords; ++i) {
    EXPECT_EQ(redhood->records[i].presetWorker, 100 + i);
    EXPECT_TRUE(redhood->records[i].HasWorker(100 + i));
  }
  EXPECT_EQ(redhood->waiting, std::vector<int32_t>{104});

  // The bearers arrive one after another; each works her 1000 ms.
  std::vector<std::string> hints{redhood->GetWaitingHint()};
  // Stores a hint only when it differs from the last one, so the list holds the changes and not
  // one entry per step. The result lets the same lambda serve as the condition of StepUntil.
  const auto note = [&] {
    if (hints.back() != redhood->GetWaitingHint()) hints.push_back(redhood->GetWaitingHint());
    return redhood->delivered == 4;
  };
  for (int32_t picker = 100; picker < 104; ++picker) {
    // Arrivals are 250 ms apart (ten steps of 25), so the 1000 ms works overlap but end one by
    // one, near 1000, 1250, 1500 and 1750 ms after the first arrival. Were they to end together,
    // the hint could skip numbers.
    ArriveAt(*redhood, picker);
    EXPECT_EQ(redhood->GetCurrentAnimation(), cRedhood::kAnimReceiving);
    for (int i = 0; i < 10; ++i) {
      Step(25);
      note();
    }
  }
  ASSERT_GE(StepUntil(note, 2000), 0);
  // "Bring 1 mushrooms" is expected, since the translation gives a single text for every number.
  // The last delivery leads straight to the thanks, with no hint for 0.
  EXPECT_EQ(hints, (std::vector<std::string>{"Bring 4 mushrooms, 100%", "Bring 3 mushrooms, 100%",
                                             "Bring 2 mushrooms, 100%", "Bring 1 mushrooms, 100%",
                                             "Thank you!"}));
  EXPECT_EQ(redhood->GetCurrentAnimation(), cRedhood::kAnimThanks);

  // The first record freed took the fifth pick.
  Step(25);
  EXPECT_TRUE(redhood->waiting.empty());
  EXPECT_EQ(redhood->BusyRecords(), 1);
  // Picker 100 arrived first, so record 0 is the first to come free.
  EXPECT_EQ(redhood->records[0].presetWorker, 104);
  ArriveAt(*redhood, 104);
  // A delivery beyond the four needed is still counted, but the hint stays at the thanks and shows
  // no negative number.
  ASSERT_GE(StepUntil([&] { return redhood->delivered == 5; }, 2000), 0);
  EXPECT_STREQ(redhood->GetWaitingHint(), "Thank you!");
}

TEST_F(MushroomsTest, ABearerCalledAwayFreesHisRecordForTheNext) {
  cRedhood* redhood = Load<cRedhood>("", "Redhood");
  for (int32_t picker = 100; picker < 105; ++picker) {
    workers.people[picker];
    Picked(picker);
  }
  GameEvent released(kEventWorkerReleased);
  // Worker 102 holds record 2, so that is the one that must come free.
  released.objectId = 102;
  SendGameEvent(released);
  Step(25);
  // The waiting bearer takes the freed index itself, which brings the busy count back to four.
  EXPECT_EQ(redhood->records[2].presetWorker, 104);
  EXPECT_TRUE(redhood->waiting.empty());
  EXPECT_EQ(redhood->BusyRecords(), 4);
  // Giving up a record is not a delivery, so the count of mushrooms still needed must not drop.
  EXPECT_EQ(redhood->delivered, 0);
}

}  // namespace
