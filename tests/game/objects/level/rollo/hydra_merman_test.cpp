// The hydra is refused without its cost, and an exorcist's arrival makes it
// sink 1500 ms later (its slot 1 held, event 199 once). The merman opens
// dialog 26 for every worker that reaches it, reports its end (197) and then
// only shows its hint; on level 29 it is done from the start and tells Rollo
// (event 49) once the barn can reach it.
#include "game/objects/level/rollo/hydra_merman.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rollo_fixture.h"

namespace {

using Map::cHydra;
using Map::cMerman;

const char kLevel[] =
    "[Hydra]\ntype=hydra\nx=400\ny=300\nanim0=walk\nanim1=walk\nworkerType=Exorcist\n"
    "Person_Get_Resource_Time=800\nPerson_Get_Resource_Time_Gold=5\n"
    "[Merman]\ntype=merman\nx=600\ny=300\nanim0=walk\nanim1=glow\n"
    "Person_Repair_Time=700\nPerson_Repair_Time_Food=4\n"
    "[Barn]\ntype=building\nsubType=barn\nx=100\ny=100\n";

class HydraMermanTest : public rollo_test::RolloFamilyTest {
 protected:
  void SetUp() override {
    RolloFamilyTest::SetUp();
    // Only the file is written here; each test loads its own objects, so it can still set the
    // level or the store before they read them.
    Write("map.ini", kLevel);
  }
};

TEST_F(HydraMermanTest, TheHydraSinks1500msAfterTheExorcistArrivesAndReportsOnce) {
  auto* hydra = Load<cHydra>("", "Hydra");
  const char *gain = nullptr, *spend = nullptr, *third = nullptr;
  hydra->GetHintKeys(gain, spend, third);
  EXPECT_STREQ(gain, "#OBJECT_HINT_GET");
  EXPECT_STREQ(spend, "#OBJECT_HINT_SPEND");
  EXPECT_TRUE(hydra->IsWorkerOperation());
  store->amounts[kResourceGold] = 4;
  EXPECT_FALSE(Order(*hydra)) << "the store lacks its gold";
  // Exactly the price is enough, and it is taken when the order is accepted, before the exorcist
  // arrives: 5 - 5 leaves 0.
  store->amounts[kResourceGold] = 5;
  ASSERT_TRUE(Order(*hydra));
  EXPECT_EQ(store->amounts[kResourceGold], 0);
  EXPECT_EQ(hydra->operation.walkAnimation, 2);
  EXPECT_EQ(hydra->operation.workAnimation, 8);
  Arrive(*hydra);
  // Set at the arrival, not when the sinking ends, so the hydra already counts as finished while
  // its event is still to come.
  EXPECT_TRUE(hydra->finished);
  EXPECT_EQ(EffectNames(), std::vector<std::string>{"ExorcistSpell"});
  EXPECT_EQ(StepUntil([&] { return !Events(kEventHydraDefeated).empty(); }, 3000), 1500);
  const GameEvent sunk = Events(kEventHydraDefeated)[0];
  EXPECT_EQ(sunk.objectId, hydra->GetId());
  EXPECT_EQ(sunk.x, 400);
  EXPECT_EQ(hydra->GetCurrentAnimation(), cHydra::kAnimSinking);
  EXPECT_TRUE(hydra->GetAnimation(cHydra::kAnimSinking).HasFlag(Core::cAnimation::StickOnEnd));
  // Twice the sinking delay again, long enough for a repeated event to show up.
  Step(3000);
  EXPECT_EQ(Events(kEventHydraDefeated).size(), 1u);
  EXPECT_FALSE(Order(*hydra)) << "finished";
}

TEST_F(HydraMermanTest, TheMermanOpensItsDialogForEveryArrivalThenReportsAndShowsItsHint) {
  auto* merman = Load<cMerman>("", "Merman");
  EXPECT_EQ(merman->done, 0);
  EXPECT_EQ(merman->GetWaitingHint(), nullptr);
  EXPECT_TRUE(merman->IsWorkerOperation());
  // Raised before the order so that CallWorkers brings a second worker. The price is still paid
  // once for the pair: 20 - 4 = 16 Food, not 12.
  merman->workersNeeded = 2;
  ASSERT_TRUE(Order(*merman));
  merman->CallWorkers();
  EXPECT_EQ(store->amounts[kResourceFood], 16);
  Arrive(*merman);
  const std::vector<GameEvent> dialogs = Events(kEventOpenDialog);
  ASSERT_EQ(dialogs.size(), 2u) << "one per worker";
  EXPECT_EQ(dialogs[1].value1, 26);
  // The dialogs belong to the arrival and the report to the end of the work, so at this point only
  // the dialogs may have been sent.
  EXPECT_TRUE(Events(kEventMermanActs).empty());
  EXPECT_NEAR(StepUntil([&] { return !Events(kEventMermanActs).empty(); }, 3000), 700, 50);
  const GameEvent acts = Events(kEventMermanActs)[0];
  EXPECT_EQ(acts.tag, merman->GetTag());
  EXPECT_EQ(acts.value1, 1);
  EXPECT_EQ(acts.x, 600);
  EXPECT_EQ(merman->done, 1);
  EXPECT_STREQ(merman->GetWaitingHint(), "#MERMAN_HINT");
  EXPECT_FALSE(merman->IsWorkerOperation());
  EXPECT_FALSE(Order(*merman)) << "a done merman takes no order";
  // The refused order must not touch the store, which still holds the 16 left by the first one.
  EXPECT_EQ(store->amounts[kResourceFood], 16);
  Step(1000);
  EXPECT_EQ(Events(kEventMermanActs).size(), 1u);
}

TEST_F(HydraMermanTest, OnLevel29TheMermanIsDoneAndAnnouncesItselfOnceTheBarnReachesIt) {
  // The level has to be set before the merman is loaded, since it is expected to be done straight
  // after loading, with no order or worker.
  SetLevel(29);
  auto* barn = Load<Map::cObject>("", "Barn");
  auto* merman = Load<cMerman>("", "Merman");
  EXPECT_EQ(merman->done, 1);
  EXPECT_EQ(merman->GetCurrentAnimation(), cMerman::kAnimDone);
  EXPECT_STREQ(merman->GetWaitingHint(), "#MERMAN_HINT");
  EXPECT_FALSE(Order(*merman));
  cPathFinder* finder = GetPathFinder();
  // Loading alone has put the merman on the path finder's waiting list; the test never adds it.
  ASSERT_EQ(finder->WaitingObjects(), std::vector<int32_t>{merman->GetId()});
  // Walled in, the barn cannot reach it: no word until the wall opens.
  finder->MarkRect(999, 0, {540, 240}, {660, 360}, true);
  // The marked square reaches 60 to each side of the merman at (600, 300). The barn is set only
  // once the square is closed, so the check that follows starts from a blocked way.
  finder->SetBarn(barn->GetId());
  finder->CheckWaitingObjects();
  EXPECT_TRUE(Events(kEventTagAnnounced).empty());
  finder->MarkRect(999, 0, {540, 240}, {660, 360}, false);
  // No second call of CheckWaitingObjects is made here: clearing the square is itself enough to
  // have the waiting merman looked at again and announced, once.
  const std::vector<GameEvent> announced = Events(kEventTagAnnounced);
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].tag, GetNameId("Merman"));
  EXPECT_TRUE(Events(kEventOpenDialog).empty());
}

}  // namespace
