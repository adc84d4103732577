// Creature obstacles: the triggers (a named bonus picked up, a fireball
// naming it), the delayed appearance with its sounds (no click finds the
// creature before it shows), the freeze on a worker's arrival, the burning
// kind, and the map files with the embedded creature.
#include "game/objects/creatures/obstacle_creature.h"

#include <gtest/gtest.h>

#include <string>

#include "creatures_fixture.h"
#include "game/map/load/object_factory.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace {

using creatures_test::CreaturesTest;
using Map::cObstacleCreature;

// Builds a bonus section at 500,400 with idle and action looks for the embedded creature. `more`
// comes last and may repeat a key: a test below sets both idle periods to 0 and relies on these
// later values being the ones read.
std::string Wolf(const std::string& tag, const std::string& more,
                 const std::string& subType = "wolf") {
  return "[" + tag + "]\ntype=bonus\nsubType=" + subType +
         "\nx=500\ny=400\nlayer=3\nanim0=walk\nanim1=act\nboundXS=20\nboundYS=20\n"
         "obstacleXS=20\nobstacleYS=10\nsoundKey=Wolf\nidlePeriodMin=500\nidlePeriodMax=900\n"
         "Person_Get_Resource_Time=1000\n" +
         more;
}

GameEvent Harvested(const char* tag) {
  GameEvent event(kEventSourceHarvested);
  event.tag = GetNameId(tag);
  return event;
}

GameEvent Fireball(const char* tag) {
  GameEvent event(kEventEvilSmokeCast);
  event.tag = GetNameId(tag);
  return event;
}

TEST_F(CreaturesTest, APickedBonusCallsItsCreatureSilentlyTwoSecondsLater) {
  // Spider names the bonus that calls it; Other waits for a trigger too but names none, so a
  // pick-up must leave it alone.
  LoadMap(Wolf("Spider", "startOnEffect=1\nDeletingBonus=Sack\n") +
          Wolf("Other", "startOnEffect=1\n"));
  auto* spider = Tagged<cObstacleCreature>("Spider");
  auto* other = Tagged<cObstacleCreature>("Other");
  ASSERT_TRUE(spider && other);
  EXPECT_TRUE(spider->IsHidden());
  EXPECT_TRUE(spider->WaitsForTrigger());
  EXPECT_EQ(spider->GetDeletingBonusId(), GetNameId("Sack"));
  rules_fixture::EventJournal journal({kEventWolvesAppear});

  // Other bonuses, and an untagged one, call nobody; nor does a creature
  // that names no bonus answer an untagged pick-up.
  SendGameEvent(Harvested("Chest"));
  SendGameEvent(Harvested(""));
  EXPECT_TRUE(spider->WaitsForTrigger());
  EXPECT_TRUE(other->WaitsForTrigger());

  SendGameEvent(Harvested("Sack"));
  EXPECT_FALSE(spider->WaitsForTrigger());
  // From the trigger on it is no longer hidden and already blocks the way, although it shows only
  // when the appear timer ends.
  EXPECT_FALSE(spider->IsHidden());
  EXPECT_TRUE(spider->IsObstacle());
  ASSERT_EQ(journal.events.size(), 1u);
  // The event is sent at the trigger, not at the appearance two seconds later, and carries the
  // creature's place.
  EXPECT_EQ(journal.events[0].x, 500);
  EXPECT_EQ(journal.events[0].y, 400);
  // Once there, later triggers change nothing.
  SendGameEvent(Harvested("Sack"));
  SendGameEvent(Fireball("Spider"));
  EXPECT_EQ(journal.events.size(), 1u);
  EXPECT_TRUE(SpawnedEffects().empty());

  // On its way it is not drawn, and a click on its place finds nothing.
  Steps(2000 / 25 - 1);
  // 79 steps make 1975 ms, so the timer lacks one step and the click still finds nothing.
  EXPECT_FALSE(spider->AppearTimer().IsFinished());
  EXPECT_EQ(map_->HitTest({500, 400}), nullptr);
  Step();
  EXPECT_TRUE(spider->AppearTimer().IsFinished());
  EXPECT_EQ(map_->HitTest({500, 400}), spider);
  ASSERT_EQ(SpawnedEffects().size(), 1u);
  EXPECT_STREQ(SpawnedEffects()[0]->GetTagName(), "WolvesAppear");
  EXPECT_EQ(SpawnedEffects()[0]->GetLayer(), 4);
  EXPECT_TRUE(sounds.played.empty()) << "called by a pick-up it comes silently";
  EXPECT_EQ(spider->GetCreatureAlpha(), 255);
}

// A fireball skips the two-second wait: the appear timer is finished at once and the effect is
// spawned in the same call. What remains is a fade-in of one second, with the alpha at about 128
// after 20 steps and 255 after 40.
TEST_F(CreaturesTest, AFireballNamingTheCreatureShowsItAtOnceFadingIn) {
  LoadMap(Wolf("Ghost", "startOnEffect=1\n"));
  auto* ghost = Tagged<cObstacleCreature>("Ghost");
  ASSERT_NE(ghost, nullptr);
  SendGameEvent(Fireball("Someone"));
  EXPECT_TRUE(ghost->IsHidden());
  SendGameEvent(Fireball("Ghost"));
  EXPECT_FALSE(ghost->IsHidden());
  EXPECT_TRUE(ghost->IsObstacle());
  EXPECT_TRUE(ghost->AppearTimer().IsFinished());
  ASSERT_EQ(SpawnedEffects().size(), 1u);
  EXPECT_STREQ(SpawnedEffects()[0]->GetTagName(), "WolvesAppear");
  EXPECT_EQ(ghost->GetCreatureAlpha(), 0);
  Steps(20);
  EXPECT_NEAR(ghost->GetCreatureAlpha(), 128, 2);
  Steps(20);
  EXPECT_EQ(ghost->GetCreatureAlpha(), 255);
}

// The bonus's fade runs from loading, alongside the delay and not after it. After 1000 of its 2000
// ms the alpha is 255 / 2, about 128; a 3000 ms delay outlasts the fade, so the creature arrives
// at 255.
TEST_F(CreaturesTest, ADelayedCreatureShowsAfterItsDelayWithItsSounds) {
  struct Case {
    int delay;
    int alphaAtArrival;  // the bonus's own fade-in has ended after 2000 ms
  };
  for (const Case& c : {Case{1000, 128}, Case{3000, 255}}) {
    SCOPED_TRACE(c.delay);
    sounds.Clear();
    LoadMap(Wolf("Boar", "isSmoothAppear=1\nperiodBeforeAppear=" + std::to_string(c.delay) + "\n",
                 "boar"));
    auto* boar = Tagged<cObstacleCreature>("Boar");
    ASSERT_NE(boar, nullptr);
    EXPECT_FALSE(boar->IsHidden());
    EXPECT_EQ(map_->HitTest({500, 400}), nullptr);
    ASSERT_TRUE(StepUntil([&] { return boar->AppearTimer().IsFinished(); }, 200));
    EXPECT_EQ(map_->HitTest({500, 400}), boar);
    EXPECT_NEAR(boar->GetCreatureAlpha(), c.alphaAtArrival, 3);
    // These are sound1 and sound2 of the section named by soundKey, so a boar plays the Wolf
    // sounds. The growl, sound0, belongs to orders.
    EXPECT_EQ(sounds.Names(), (std::vector<std::string>{"appear1", "appear2"}));
    map_->Teardown();
  }
}

TEST_F(CreaturesTest, AnOrderGrowlsAndAWorkersArrivalFreezesTheCreature) {
  LoadMap(Wolf("Wolf1", "idlePeriodMin=0\nidlePeriodMax=0\n"));
  auto* wolf = Tagged<cObstacleCreature>("Wolf1");
  ASSERT_NE(wolf, nullptr);
  // With idle periods of 0 the first action starts within a few steps, so the order meets a
  // creature in the middle of one.
  ASSERT_TRUE(StepUntil([&] { return wolf->Creature().IsActing(); }, 10));
  EXPECT_EQ(wolf->Creature().GetCurrentAnimation(), 1);
  ASSERT_TRUE(OrderAndArrive(*wolf));
  EXPECT_FALSE(wolf->Creature().IsActing());
  EXPECT_EQ(wolf->Creature().GetCurrentAnimation(), 0);
  // Arrival ends the action, leaving the idle look and a finished timer. A finished timer would
  // normally lead to the next spell, so the step below shows that the freeze holds.
  EXPECT_TRUE(wolf->Creature().ActionTimer().IsFinished());
  Step();
  EXPECT_EQ(sounds.Names(), std::vector<std::string>{"growl"});
  EXPECT_EQ(wolf->Creature().GetCurrentAnimation(), 0) << "frozen while it is driven away";
  // Driven away: event 104 (it gives nothing), and it goes.
  rules_fixture::EventJournal journal({kEventCreatureDrivenAway});
  // Kept because the wolf is gone from the map by the end, and the pointer must not be used then.
  const int32_t id = wolf->GetId();
  ASSERT_TRUE(StepUntil([&] { return map_->FindById(id) == nullptr; }, 200));
  ASSERT_EQ(journal.events.size(), 1u);
  EXPECT_EQ(journal.events[0].tag, GetNameId("Wolf1"));
}

TEST_F(CreaturesTest, TheCreatureSharesTheObstaclesPlaceAndSelection) {
  LoadMap(Wolf("Fire", "", "fireelem") + Wolf("Wolf1", "parentTag=0\n"));
  auto* fire = Tagged<cObstacleCreature>("Fire");
  ASSERT_NE(fire, nullptr);
  ASSERT_TRUE(fire->effects[0]);
  EXPECT_STREQ(fire->effects[0]->GetName(), "FireElemental");
  EXPECT_FALSE(Tagged<cObstacleCreature>("Wolf1")->effects[0]);
  // The parent id marks the creature as embedded, which is what lets it show a selection and
  // refuse orders and clicks.
  EXPECT_EQ(fire->Creature().GetParentId(), fire->GetId());
  fire->SetFlag(Map::kFlagSelected, true);
  Step();
  EXPECT_TRUE(fire->Creature().IsHighlighted());
  EXPECT_EQ(fire->Creature().GetIntPosition(), (IntPair{500, 400}));
  // Neither orders nor clicks reach the embedded creature.
  EXPECT_FALSE(fire->Creature().RequestOperation(true));
  EXPECT_FALSE(fire->Creature().WasOrdered() && fire->Creature().IsActing());
}

TEST_F(CreaturesTest, BothMapFormsKeepTheObstacleAndItsCreature) {
  LoadMap(Wolf("Spider",
               "startOnEffect=1\nDeletingBonus=Sack\nperiodBeforeAppear=1500\n"
               "actionPeriodMin=3\nactionPeriodMax=4\nflipX=1\nscale=1.5\n",
               "spider"));
  auto* spider = Tagged<cObstacleCreature>("Spider");
  ASSERT_NE(spider, nullptr);
  EXPECT_FLOAT_EQ(spider->Creature().scale, 1.5f);
  EXPECT_TRUE(spider->Creature().IsFlipX());

  BinWriter first;
  spider->SaveBinary(first);
  // SaveBinary does not write the string that ends a record, so the test adds it, and adds the
  // same one to the copy to keep the bytes comparable.
  first.WriteString("data/bonus/icons.ini");
  BinReader reader;
  reader.Assign(first.Bytes().data(), first.Bytes().size());
  MapObjectList made;
  ASSERT_TRUE(GetObjectFactory()->CreateFromStream(reader, made, {0, 0}));
  auto* copy = dynamic_cast<cObstacleCreature*>(made[0].get());
  ASSERT_NE(copy, nullptr);
  // 300 ms is the period of the act look, so the embedded creature's slots came through the stream
  // as well.
  EXPECT_EQ(copy->Creature().GetAnimation(1).GetPeriod(), 300);
  EXPECT_STREQ(copy->GetDeletingBonus(), "Sack");
  BinWriter second;
  copy->SaveBinary(second);
  second.WriteString("data/bonus/icons.ini");
  EXPECT_EQ(first.Bytes(), second.Bytes());
  // The closing string has 20 characters, so cutting 26 bytes reaches beyond them, and cutting 200
  // goes deeper still. Either way the factory has to refuse the record.
  for (size_t cut : {first.Bytes().size() - 26, first.Bytes().size() - 200}) {
    BinReader shortReader;
    shortReader.Assign(first.Bytes().data(), cut);
    MapObjectList none;
    EXPECT_FALSE(GetObjectFactory()->CreateFromStream(shortReader, none, {0, 0})) << cut;
  }

  spider->SaveToIni("saved.ini");
  ASSERT_GT(SaveIniIfLoaded("saved.ini"), 0u);
  const std::string saved = testing_support::ReadFile("saved.ini");
  // The reload has to parse the written file, not the sections still cached from saving.
  ClearIniCache();
  map_->Teardown();
  LoadMapObjectFromIni("saved.ini", "Spider");
  map_->LinkAll();
  Tagged<cObstacleCreature>("Spider")->SaveToIni("again.ini");
  ASSERT_GT(SaveIniIfLoaded("again.ini"), 0u);
  EXPECT_EQ(testing_support::ReadFile("again.ini"), saved);
  EXPECT_NE(saved.find("DeletingBonus=Sack"), std::string::npos);
}

}  // namespace
