// Simple creatures: the facings of movement vectors, idling and acting
// (which action slot, the sound only after the shared timer), clicks and
// orders (the achievement events once, the reaction), the highlight of an
// embedded creature, the logged draws of each way of loading, and the map
// files.
#include "game/objects/creatures/simple_creature.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "creatures_fixture.h"
#include "game/map/load/object_factory.h"
#include "game/map/map_math.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace {

using creatures_test::CreaturesTest;
using Map::cSimpleCreature;

std::string Creature(const std::string& tag, const std::string& looks, int idleMin = 1000,
                     int idleMax = 2000, const std::string& more = "") {
  return "[" + tag + "]\ntype=creature\nsubType=simple\nx=300\ny=200\n" + looks +
         "idlePeriodMin=" + std::to_string(idleMin) + "\nidlePeriodMax=" + std::to_string(idleMax) +
         "\n" + more;
}

// Facings count clockwise from 0, up, in steps of 45 degrees, with y pointing down, and no
// movement counts as right. Sectors meet 22.5 degrees off each axis, where the slope is about
// 0.414: 100,-41 is still 2 and 100,-42 already 1.
TEST(Facings, EveryVectorFacesItsSector) {
  struct Case {
    int dx, dy, facing;
  };
  for (const Case& c :
       {Case{0, 0, 2}, Case{1, 0, 2}, Case{0, 1, 4}, Case{-1, 0, 6}, Case{0, -1, 0}, Case{1, 1, 3},
        Case{-1, 1, 5}, Case{-1, -1, 7}, Case{1, -1, 1}, Case{100, -10, 2}, Case{100, -41, 2},
        Case{100, -42, 1}, Case{100, 41, 2}, Case{100, 42, 3}}) {
    EXPECT_EQ(Map::DirectionFromVector(c.dx, c.dy), c.facing) << c.dx << "," << c.dy;
  }
}

TEST_F(CreaturesTest, IdleAndActionAlternateWithTheActionSlotDrawnWhenThereAreTwo) {
  struct Case {
    std::string looks;
    std::set<int> actionSlots;  // empty: the look never changes
  };
  // Slot 2 is drawn against slot 1 only if both exist. With slot 2 alone the look stays at 0,
  // though the acting flag still changes.
  for (const Case& c :
       {Case{"anim0=walk\nanim1=act\n", {1}}, Case{"anim0=walk\nanim1=act\nanim2=act2\n", {1, 2}},
        Case{"anim0=walk\nanim2=act2\n", {}}}) {
    SCOPED_TRACE(c.looks);
    LoadMap(Creature("Cat", c.looks, 0, 0));
    auto* cat = Tagged<cSimpleCreature>("Cat");
    ASSERT_NE(cat, nullptr);
    std::set<int> seen;
    int flips = 0;
    bool acting = cat->IsActing();
    for (int i = 0; i < 400; ++i) {
      Step();
      if (cat->IsActing() != acting) ++flips;
      acting = cat->IsActing();
      const int slot = cat->GetCurrentAnimation();
      if (slot != 0) {
        seen.insert(slot);
        // An action lasts one loop of its slot.
        EXPECT_EQ(cat->ActionTimer().period, cat->GetAnimation(slot).GetPeriod());
      }
      if (!acting) {
        EXPECT_EQ(slot, 0);
      }
    }
    EXPECT_EQ(seen, c.actionSlots);
    // Even if each action were act2, 600 ms or 24 steps plus a step of idling, 400 steps would
    // hold about 16 rounds and so about 32 flips.
    EXPECT_GT(flips, 20) << "the acting flag flips at every completion";
    map_->Teardown();
  }
}

// A click picks the other way round from the timed action: a draw below 50
// gives slot 2.
TEST_F(CreaturesTest, AClickActsAtOnceWithTheDrawMappedTheOtherWay) {
  // The idle spell of 60 seconds keeps timed actions, which would draw as well, out of the way.
  LoadMap(Creature("Cat", "anim0=walk\nanim1=act\nanim2=act2\n", 60000, 60000));
  auto* cat = Tagged<cSimpleCreature>("Cat");
  ASSERT_NE(cat, nullptr);
  std::set<int> slots;
  for (int seed = 1; seed < 200000; seed += 17011) {
    // Ends the action of the previous round, since a click on an acting creature is ignored.
    cat->StopAction();
    Random::Init(seed);
    // Looks ahead at the draw the click will make; seeding again with the same number lets
    // OnSelect get the same value.
    const int draw = Random::get(100);
    Random::Init(seed);
    EXPECT_TRUE(cat->OnSelect(0));
    const int expected = draw < 50 ? 2 : 1;
    EXPECT_EQ(cat->GetCurrentAnimation(), expected) << seed;
    EXPECT_TRUE(cat->IsActing());
    EXPECT_EQ(cat->ActionTimer().period, cat->GetAnimation(expected).GetPeriod());
    slots.insert(expected);
    // Acting already: a second click changes nothing and draws nothing.
    const int32_t state = Random::LogicState();
    EXPECT_TRUE(cat->OnSelect(0));
    // A stray draw here would change the random choices that follow it in the logic stream.
    EXPECT_EQ(Random::LogicState(), state);
  }
  // Both halves of the draw have to occur among the twelve seeds, or one branch would go untested.
  EXPECT_EQ(slots.size(), 2u);
  EXPECT_TRUE(sounds.played.empty());
}

TEST_F(CreaturesTest, TheFirstOrderOfAPropTellsTheAchievementsOnceAndNoOrderIsTaken) {
  struct Case {
    const char* look;
    int event;  // 0: none
  };
  // The look in slot 0 decides which event is sent. helmet0 sends none, so resembling Helmet0g is
  // not enough.
  for (const Case& c :
       {Case{"Hammer0", kEventCreatureClickedFirst}, Case{"Helmet0g", kEventCreatureClickedSecond},
        Case{"helmet0", 0}, Case{"walk", 0}}) {
    SCOPED_TRACE(c.look);
    rules_fixture::EventJournal journal({kEventCreatureClickedFirst, kEventCreatureClickedSecond});
    LoadMap(Creature("Prop", std::string("anim0=") + c.look + "\n"));
    auto* prop = Tagged<cSimpleCreature>("Prop");
    ASSERT_NE(prop, nullptr);
    // Each order is refused, yet the first one counts: WasOrdered stays set, and three orders send
    // the event once.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(prop->RequestOperation(true));
    EXPECT_TRUE(prop->WasOrdered());
    EXPECT_EQ(journal.Ids(), c.event ? std::vector<int>{c.event} : std::vector<int>{});
    map_->Teardown();
  }
}

TEST_F(CreaturesTest, AnOrderStartsAReactionThatCannotBeRestartedWhileItPlays) {
  LoadMap(Creature("Cat", "anim0=walk\nanim1=act\nanim3=react\nanim4=react2\n", 60000, 60000) +
          Creature("Still", "anim0=walk\nanim1=act\n", 60000, 60000));
  auto* cat = Tagged<cSimpleCreature>("Cat");
  ASSERT_NE(cat, nullptr);
  std::set<int> slots;
  for (int seed = 1; seed < 200000; seed += 17011) {
    cat->StopAction();
    Random::Init(seed);
    const int draw = Random::get(100);
    Random::Init(seed);
    // The order is refused and yet the reaction begins, so the return value does not tell whether
    // one did.
    EXPECT_FALSE(cat->RequestOperation(true));
    // Here a draw of 50 or more picks the higher slot, the reverse of the click above, where a low
    // draw gives slot 2.
    const int expected = draw >= 50 ? 4 : 3;
    EXPECT_EQ(cat->GetCurrentAnimation(), expected);
    EXPECT_TRUE(cat->IsActing());
    slots.insert(expected);
    const int32_t state = Random::LogicState();
    EXPECT_FALSE(cat->RequestOperation(true));
    EXPECT_EQ(Random::LogicState(), state);
  }
  EXPECT_EQ(slots.size(), 2u);
  // Back to idle at the end of the loop.
  ASSERT_TRUE(StepUntil([&] { return !cat->IsActing(); }, 40));
  EXPECT_EQ(cat->GetCurrentAnimation(), 0);
  // Without slot 3 an order changes nothing.
  auto* still = Tagged<cSimpleCreature>("Still");
  EXPECT_FALSE(still->RequestOperation(true));
  EXPECT_EQ(still->GetCurrentAnimation(), 0);
  EXPECT_FALSE(still->IsActing());
}

TEST_F(CreaturesTest, OnlyAnEmbeddedCreatureShowsTheSelectionAndItIgnoresClicksAndOrders) {
  LoadMap(Creature("Cat", "anim0=walk\nanim1=act\nanim3=react\n", 60000, 60000));
  auto* cat = Tagged<cSimpleCreature>("Cat");
  ASSERT_NE(cat, nullptr);
  cat->SetFlag(Map::kFlagSelected, true);
  EXPECT_FALSE(cat->IsHighlighted());
  // A parent id is what makes a creature embedded; no object with this id has to be in the map.
  cat->SetParentId(77);
  EXPECT_TRUE(cat->IsHighlighted());
  cat->SetFlag(Map::kFlagSelected, false);
  EXPECT_FALSE(cat->IsHighlighted());
  cat->SetFlag(Map::kFlagBlinking, true);
  EXPECT_TRUE(cat->IsHighlighted());
  // The click is reported as taken although the creature does nothing with it.
  EXPECT_TRUE(cat->OnSelect(0));
  EXPECT_FALSE(cat->RequestOperation(true));
  EXPECT_EQ(cat->GetCurrentAnimation(), 0);
  EXPECT_FALSE(cat->IsActing());
}

// The sound is heard only when an action begins in the step right after the
// shared timer completes (or while it is still finished from its start).
TEST_F(CreaturesTest, TheSoundWaitsForTheSharedTimer) {
  LoadMap(Creature("Cat", "anim0=walk\n", 0, 0, "sound=meow\n"));
  auto* cat = Tagged<cSimpleCreature>("Cat");
  ASSERT_NE(cat, nullptr);
  int actions = 0, meows = 0;
  for (int i = 0; i < 40000 / 25; ++i) {
    // Step moves the map first and the shared timer last, so an action sees the timer as the
    // previous step left it. That state has to be read before stepping.
    const bool timerFinished = Map::CreatureSoundTimer().IsFinished();
    const bool wasActing = cat->IsActing();
    const size_t before = sounds.played.size();
    Step();
    const bool began = cat->IsActing() && !wasActing;
    actions += began;
    if (sounds.played.size() != before) {
      ++meows;
      EXPECT_TRUE(timerFinished && began) << "step " << i;
      EXPECT_EQ(sounds.played.back().name, "meow");
    }
  }
  // With idle periods of 0 and no action slot the flag flips at nearly each step, so 1600 steps
  // give close to 800 actions, while no more than three of them may be heard.
  EXPECT_GT(actions, 700);
  EXPECT_GE(meows, 1);
  EXPECT_LE(meows, 3);
}

TEST_F(CreaturesTest, AMapIniLevelDrawsTheIdleTwiceAndAMapBinLevelOnce) {
  const std::string ini = Creature("Cat", "anim0=walk\nanim1=act\n", 1000, 3000);
  Random::Init(5);
  LoadMap(ini);
  const int32_t fromIni = Random::LogicState();
  // The expected draws are replayed from the same seed; one draw more or fewer would leave the
  // stream in another state.
  Random::Init(5);
  Random::getPeriod(1000, 3000);
  Random::getPeriod(1000, 3000);
  EXPECT_EQ(fromIni, Random::LogicState());

  BinWriter writer;
  Tagged<cSimpleCreature>("Cat")->SaveBinary(writer);
  writer.WriteString("");  // the childScript
  map_->Teardown();
  BinReader reader;
  reader.Assign(writer.Bytes().data(), writer.Bytes().size());
  // Seeded only now, so that saving and tearing down cannot add to the count.
  Random::Init(5);
  MapObjectList made;
  ASSERT_TRUE(GetObjectFactory()->CreateFromStream(reader, made, {0, 0}));
  // CreateFromStream only fills the list; the objects still have to be handed to the map and
  // linked before the draws are compared. The list's pointers are moved from here.
  for (Map::ObjectPtr& object : made) map_->AddObject(std::move(object));
  map_->LinkAll();
  const int32_t fromBin = Random::LogicState();
  Random::Init(5);
  Random::getPeriod(1000, 3000);
  EXPECT_EQ(fromBin, Random::LogicState());
  EXPECT_NE(Tagged<cSimpleCreature>("Cat"), nullptr);
}

TEST_F(CreaturesTest, BothMapFormsKeepEveryField) {
  LoadMap(Creature("Cat", "anim0=walk\nanim1=act\n", 1000, 3000,
                   "actionPeriodMin=7\nactionPeriodMax=9\nflipX=1\nscale=0\nsound=meow\n"));
  auto* cat = Tagged<cSimpleCreature>("Cat");
  ASSERT_NE(cat, nullptr);
  EXPECT_TRUE(cat->IsFlipX());
  EXPECT_FLOAT_EQ(cat->scale, 1.0f);
  EXPECT_STREQ(cat->GetSound(), "meow");
  EXPECT_EQ(cat->actionPeriodMax, 9);

  BinWriter first;
  cat->SaveBinary(first);
  first.WriteString("");
  BinReader reader;
  reader.Assign(first.Bytes().data(), first.Bytes().size());
  MapObjectList made;
  ASSERT_TRUE(GetObjectFactory()->CreateFromStream(reader, made, {0, 0}));
  BinWriter second;
  made[0]->SaveBinary(second);
  second.WriteString("");
  EXPECT_EQ(first.Bytes(), second.Bytes());
  // A record cut anywhere in the creature's fields fails to load.
  for (size_t cut = first.Bytes().size() - 12; cut < first.Bytes().size() - 1; ++cut) {
    BinReader shortReader;
    shortReader.Assign(first.Bytes().data(), cut);
    MapObjectList none;
    EXPECT_FALSE(GetObjectFactory()->CreateFromStream(shortReader, none, {0, 0})) << cut;
  }

  cat->SaveToIni("saved.ini");
  ASSERT_GT(SaveIniIfLoaded("saved.ini"), 0u);
  const std::string saved = testing_support::ReadFile("saved.ini");
  // Without this the reload could take the sections still cached from the save and prove nothing
  // about the file.
  ClearIniCache();
  map_->Teardown();
  LoadMapObjectFromIni("saved.ini", "Cat");
  map_->LinkAll();
  Tagged<cSimpleCreature>("Cat")->SaveToIni("again.ini");
  ASSERT_GT(SaveIniIfLoaded("again.ini"), 0u);
  // A field that is written but not read back would show here as a difference, as long as its
  // value is not the default.
  EXPECT_EQ(testing_support::ReadFile("again.ini"), saved);
  EXPECT_NE(saved.find("sound=meow"), std::string::npos);
}

}  // namespace
