// The respawn sphere (harvested, growing back frame by frame, shining, ready
// again) and the ice statues (the surprise in one of the first broken, drawn
// from the logged stream).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bonuses_fixture.h"
#include "game/objects/bonuses/bonus_ice_statue.h"
#include "game/objects/bonuses/bonus_respawn.h"
#include "game/rules/bin_stream.h"
#include "game/rules/random.h"

namespace {

using bonuses_test::BonusesTest;
using Map::cBonusIceStatue;
using Map::cBonusRespawn;

// Takes two special bonuses through their whole course on a loaded map. The sphere goes from
// harvested through growing and regrown back to ready, and its animation slot and direction tell
// the state. The statues depend on each other: which one holds the surprise follows from the order
// in which they are broken and from one draw of the logic random stream, and a class-wide flag
// remembers that it was given. The stream must therefore be seeded after loading and before the
// first statue is broken.
std::string Sphere(const std::string& extra) {
  return "[Sphere]\ntype=bonusrespawn\nsubType=sphere\nx=500\ny=400\nlayer=1\n"
         "anim0=walk\nanim1=walk\nanim2=glow\nPerson_Get_Resource_Time=1000\n" +
         extra;
}

class SphereTest : public BonusesTest {};

// Slot 2 runs backwards while the worker harvests and forwards once the sphere has regrown, slot 1
// shows the growth and slot 0 the ready sphere. Without a growing period the growing state is
// skipped.
TEST_F(SphereTest, AHarvestFillsTheChargeAndTheSphereGrowsBackThenShinesThenIsReady) {
  struct Case {
    const char* keys;
    int32_t growing;
  };
  for (const Case& c : {Case{"growingPeriod=3000\n", 3000}, Case{"", 0}}) {
    SCOPED_TRACE(c.growing);
    cBonusRespawn* sphere = LoadMap<cBonusRespawn>(Sphere(c.keys), "Sphere");
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->GetGrowingPeriod(), c.growing);
    EXPECT_EQ(sphere->GetCurrentAnimation(), 0);
    EXPECT_TRUE(sphere->IsWorkerOperation());
    rules_fixture::EventJournal journal({kEventBonusRespawnUsed});
    ASSERT_TRUE(OrderAndArrive(*sphere));
    // The state changes on arrival, not at the end of the work, and from then on the sphere takes
    // no worker.
    EXPECT_EQ(sphere->GetState(), cBonusRespawn::kHarvested);
    EXPECT_EQ(sphere->GetCurrentAnimation(), 2);
    EXPECT_TRUE(sphere->GetAnimation(2).HasFlag(Core::cAnimation::isReverse));
    EXPECT_EQ(sphere->GetOperationState(), 4);
    EXPECT_FALSE(sphere->IsWorkerOperation());

    ASSERT_TRUE(StepUntil([&] { return !journal.events.empty(); }, 1500));
    const GameEvent& used = journal.events[0];
    EXPECT_EQ(used.tag, GetNameId("Sphere"));
    EXPECT_EQ(used.type, GetNameId("bonusrespawn"));
    EXPECT_EQ(used.x, 500);
    EXPECT_EQ(used.value1, 1);
    ASSERT_NE(LastEffect(), nullptr);
    EXPECT_EQ(LastEffect()->name, "BonusRespawnUse");
    // Two layers above the sphere, which is in layer 1.
    EXPECT_EQ(LastEffect()->GetLayer(), 3);
    if (c.growing > 0) {
      EXPECT_EQ(sphere->GetState(), cBonusRespawn::kGrowing);
      EXPECT_EQ(sphere->GetCurrentAnimation(), 1);
      int32_t shown = 0, extra = 0;
      float fraction = 0;
      // 1500 of 3000 ms gives a fraction of 0.5, and 0.5 * 4 frames gives frame 2.
      Step(1500);
      sphere->GetProgress(shown, fraction, extra);
      EXPECT_EQ(shown, 1);
      EXPECT_NEAR(fraction, 0.5f, 0.01f);
      EXPECT_EQ(sphere->GetGrowthFrame(), 2) << "half of the four frames";
      // Stops on the very tick that ends the growth, so the 975 + 25 ms counted below start
      // exactly there.
      ASSERT_TRUE(
          StepUntil([&] { return sphere->GetState() != cBonusRespawn::kGrowing; }, c.growing));
    } else {
      EXPECT_EQ(sphere->GetGrowthFrame(), 0) << "a period of 0 shows the first frame";
    }
    EXPECT_EQ(sphere->GetState(), cBonusRespawn::kRegrown);
    EXPECT_EQ(sphere->GetCurrentAnimation(), 2);
    EXPECT_FALSE(sphere->GetAnimation(2).HasFlag(Core::cAnimation::isReverse));
    // The shine lasts 1000 ms: one tick before that the sphere is still regrown, and the next tick
    // makes it ready.
    Step(975);
    EXPECT_EQ(sphere->GetState(), cBonusRespawn::kRegrown);
    Step(25);
    EXPECT_EQ(sphere->GetState(), cBonusRespawn::kReady);
    EXPECT_EQ(sphere->GetCurrentAnimation(), 0);
    // One use, one event: growing back and becoming ready announce nothing on this number.
    EXPECT_EQ(journal.events.size(), 1u);
    map_->Teardown();
  }
}

// With 20 Gold against a price of 50 the sphere answers 2, stays idle and counts no refusal. With
// exactly 50 it answers 0 and the store is left at 0.
TEST_F(SphereTest, AnOrderTheStoreCannotPayIsNeitherStartedNorRefused) {
  cBonusRespawn* sphere = LoadMap<cBonusRespawn>(
      Sphere("growingPeriod=100\nPerson_Get_Resource_Time_Gold=50\n"), "Sphere");
  EXPECT_EQ(sphere->EvaluateOrder(true), 2);
  EXPECT_EQ(sphere->operation.state, Game::PersonOperation::kIdle);
  EXPECT_EQ(sphere->refusalCount, 0);
  store->amounts[kResourceGold] = 50;
  EXPECT_EQ(sphere->EvaluateOrder(true), 0);
  EXPECT_EQ(store->amounts[kResourceGold], 0);

  BinWriter first;
  sphere->SaveBinary(first);
  BinReader reader;
  reader.Assign(first.Bytes().data(), first.Bytes().size());
  Map::ObjectPtr copy = Map::MakeMapObject<cBonusRespawn>(nullptr);
  // Both strings come before the part LoadBinary reads and must be taken off in this order.
  copy->SetType(reader.ReadString());
  copy->SetSubType(reader.ReadString());
  ASSERT_TRUE(copy->LoadBinary(reader));
  EXPECT_EQ(static_cast<cBonusRespawn*>(copy.get())->GetGrowingPeriod(), 100);
  BinWriter again;
  copy->SaveBinary(again);
  EXPECT_TRUE(again.Bytes() == first.Bytes());
}

// Four statues at x = 100, 200, 300 and 400. The repair time of 800 and the get-resource time of
// 600 differ on purpose, so the announced duration tells which of them the work used.
std::string Statues() {
  std::string text;
  for (int i = 1; i <= 4; ++i) {
    text += "[Statue" + std::to_string(i) +
            "]\ntype=bonusicestatue\nsubType=icestatue\nx=" + std::to_string(100 * i) +
            "\ny=500\nanim0=walk\nanim1=glow\nanim2=walk\nanim3=walk\n"
            "Person_Repair_Time=800\nPerson_Get_Resource_Time=600\n";
  }
  return text;
}

// A seed whose first logic draw of 0..99 is above 86, or not.
int32_t SeedWhoseFirstDraw(bool above) {
  // Each try seeds the stream anew, so only the first draw of a seed is judged. The search uses up
  // that draw, and the caller has to seed again with the result. -1 means that no seed below 10000
  // fits.
  for (int32_t seed = 1; seed < 10000; ++seed) {
    Random::Init(seed);
    if ((Random::get(100) > cBonusIceStatue::kSurpriseDrawAbove) == above) return seed;
  }
  return -1;
}

class StatueTest : public BonusesTest {};

// The first statue is always empty. The second has the surprise when the draw is above
// kSurpriseDrawAbove; otherwise the third has it without fail, and the fourth gets nothing in
// either case.
TEST_F(StatueTest, TheSurpriseIsInTheSecondStatueByChanceElseInTheThird) {
  struct Case {
    bool drawAbove;
    int withSurprise;  // 1..4
  };
  for (const Case& c : {Case{true, 2}, Case{false, 3}}) {
    SCOPED_TRACE(c.withSurprise);
    const int32_t seed = SeedWhoseFirstDraw(c.drawAbove);
    ASSERT_GT(seed, 0);
    LoadMap<cBonusIceStatue>(Statues(), "Statue1");
    // Seeded only after the map is loaded, so whatever was drawn before cannot shift the draw that
    // the second statue makes.
    Random::Init(seed);
    rules_fixture::EventJournal journal(
        {kEventStatueSurprise, kEventSearchedEmpty, kEventProgressWorkStarted});
    for (int i = 1; i <= 4; ++i) {
      auto* statue = Find<cBonusIceStatue>(("Statue" + std::to_string(i)).c_str());
      ASSERT_NE(statue, nullptr);
      EXPECT_EQ(statue->GetOperationState(), 0);
      // Emptied for each statue, so index 0 is its own work start and index 1 its own result.
      journal.events.clear();
      ASSERT_TRUE(OrderAndArrive(*statue));
      EXPECT_EQ(statue->operation.workAnimation, 10);
      ASSERT_EQ(journal.events.size(), 1u);
      EXPECT_EQ(journal.events[0].id, kEventProgressWorkStarted);
      EXPECT_EQ(journal.events[0].value1, 600) << "the get-resource time";
      ASSERT_TRUE(StepUntil([&] { return journal.events.size() == 2; }, 1000));
      const bool surprise = i == c.withSurprise;
      EXPECT_EQ(statue->HasSurprise(), surprise);
      EXPECT_EQ(journal.events[1].id, surprise ? kEventStatueSurprise : kEventSearchedEmpty);
      EXPECT_EQ(journal.events[1].objectId, statue->GetId());
      EXPECT_EQ(journal.events[1].x, 100 * i);
      // Slot 1 shows the surprise and slot 2 the empty statue; only slot 1 passes on to slot 3
      // later.
      EXPECT_EQ(statue->GetCurrentAnimation(), surprise ? 1 : 2);
      EXPECT_FALSE(statue->HasFlag(Map::kFlagClickable));
      EXPECT_FALSE(statue->RequestOperation(true)) << "broken";
      if (surprise) {
        Step(200);
        EXPECT_EQ(statue->GetCurrentAnimation(), 3) << "after the surprise's own length";
      }
    }
    // The flag belongs to the class and not to a statue. The second case still finds a surprise,
    // so the flag has to be cleared between one map and the next.
    EXPECT_TRUE(cBonusIceStatue::SurpriseGiven());
    // Broken statues are not removed; a second is long enough to notice if one were.
    Step(1000);
    for (int i = 1; i <= 4; ++i)
      EXPECT_NE(Find<cBonusIceStatue>(("Statue" + std::to_string(i)).c_str()), nullptr);
    map_->Teardown();
  }
}

// A statue not yet broken asks for the repair price of 30 Ore and not for the 2 Food of the
// get-resource keys. The store has 20, so the order is answered with 1, where the sphere above
// answers 2.
TEST_F(StatueTest, TheFirstBreakCostsTheRepairAndTheMapFilesKeepOnlyTheBase) {
  cBonusIceStatue* statue = LoadMap<cBonusIceStatue>(
      "[Statue]\ntype=bonusicestatue\nsubType=icestatue\n"
      "Person_Repair_Time_Ore=30\nPerson_Get_Resource_Time_Food=2\n",
      "Statue");
  ResourceAmounts gain, spend, willGet;
  EXPECT_FALSE(statue->HasResourcesForOperation(gain, spend, willGet));
  EXPECT_EQ(spend, (ResourceAmounts{{0, 0, 30, 0}}));
  EXPECT_EQ(statue->EvaluateOrder(true), 1);
  const char *a = nullptr, *b = nullptr, *c = nullptr;
  statue->GetHintKeys(a, b, c);
  EXPECT_STREQ(b, "#OBJECT_HINT_SPEND");
  ASSERT_NE(statue->effects[0].get(), nullptr);
  EXPECT_STREQ(statue->effects[0]->GetName(), "IceSparkles");
  EXPECT_EQ(statue->effects[0]->GetState(), FxManager::cSimplePyro::kRunning);

  BinWriter statueRecord;
  statue->SaveBinary(statueRecord);
  BinWriter baseRecord;
  // The qualified call skips the overrides and writes the base record alone. Equal bytes mean that
  // the statue adds nothing of its own to the file.
  statue->Map::cSubjectObject::SaveBinary(baseRecord);
  EXPECT_TRUE(statueRecord.Bytes() == baseRecord.Bytes());
}

}  // namespace
