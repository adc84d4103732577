// The witch of level 47: her record, her fireballs at creatures, her flight
// once both necros have gone, and the fight a warrior and an exorcist win
// together.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/files/ini_cache.h"
#include "game/objects/level/witches/witch_47.h"
#include "game/rules/bin_stream.h"
#include "game/rules/random.h"
#include "witches_fixture.h"

namespace {

using Map::cWitch_47lvl;
using witches_test::WitchesTest;

constexpr int kStartX = 300, kStartY = 300;
constexpr int kFightX = 600, kFightY = 400;

class Witch47 : public WitchesTest {
 protected:
  // At the start place on layer 5: idle "walk" (400 ms) and gesture "glow"
  // (200 ms) at both places, a 10 x 5 obstacle, her fog area, the fight 2000
  // ms for 5 gold, fought by a warrior.
  static std::string WitchIni(const std::string& more = "") {
    return Section("Witch", "Witch_47lvl", kStartX, kStartY,
                   "anim0=walk\nanim1=glow\nanim2=walk\nanim3=walk\nanim4=walk\nanim5=glow\n"
                   "anim6=walk\nisObstacle=1\nobstacleXS=10\nobstacleYS=5\nisFogArea=1\n"
                   "fogAreaRadius=60\nworkerType=Warrior\nPerson_Get_Resource_Time=2000\n"
                   "Person_Get_Resource_Time_Gold=5\ntargetX=" +
                       std::to_string(kFightX) + "\ntargetY=" + std::to_string(kFightY) + "\n" +
                       more);
  }
  cWitch_47lvl* LoadWitch() { return Load<cWitch_47lvl>(WitchIni(), "Witch"); }

  static void Away(const char* tag) {
    GameEvent away(kEventCreatureDrivenAway);
    away.tag = GetNameId(tag);
    SendGameEvent(away);
  }
  static void Creature(int x, int y) {
    GameEvent appeared(kEventWolvesAppear);
    appeared.x = x;
    appeared.y = y;
    SendGameEvent(appeared);
  }
  // Both necros gone and the flight over.
  void FlyToTheFight(cWitch_47lvl& witch) {
    Away("Necro_SE1");
    Away("Necro_SE2");
    ASSERT_EQ(witch.state, cWitch_47lvl::kFlying);
    Run(cWitch_47lvl::kFlightMs);
    ASSERT_EQ(witch.state, cWitch_47lvl::kIdle);
  }
  // The workers of both records that are on their way arrive.
  static void Arrive(cWitch_47lvl& witch) {
    std::vector<int32_t> ids(witch.operation.workers.begin(), witch.operation.workers.end());
    ids.insert(ids.end(), witch.exorcistOperation.workers.begin(),
               witch.exorcistOperation.workers.end());
    for (int32_t id : ids) {
      GameEvent arrived(kEventPersonTripFinished);
      arrived.objectId = id;
      arrived.otherId = witch.GetId();
      SendGameEvent(arrived);
    }
  }
  // The idle loops of the state timer's period.
  static int32_t IdleLoops(cWitch_47lvl& witch) {
    const int32_t period = witch.GetAnimation(witch.animBase).GetPeriod();
    EXPECT_EQ(witch.stateTimer.period % period, 0);
    return witch.stateTimer.period / period;
  }
};

TEST_F(Witch47, HerRecordAndSectionKeepTheFightingPlace) {
  cWitch_47lvl* witch = LoadWitch();
  EXPECT_FLOAT_EQ(witch->targetX, kFightX);
  EXPECT_FLOAT_EQ(witch->targetY, kFightY);
  const std::vector<uint8_t> record = Record(*witch);
  cWitch_47lvl* again = LoadRecord<cWitch_47lvl>(record);
  EXPECT_FLOAT_EQ(again->targetX, kFightX);
  EXPECT_FLOAT_EQ(again->targetY, kFightY);
  EXPECT_EQ(Record(*again), record);

  // Cut anywhere in the fighting place, the record is refused.
  for (size_t cut : {1u, 4u, 7u}) {
    BinReader reader;
    reader.Assign(record.data(), record.size() - cut);
    cWitch_47lvl short_;
    reader.ReadString();
    reader.ReadString();
    EXPECT_FALSE(short_.LoadBinary(reader)) << cut;
  }

  // The section takes the place to the nearest whole pixel.
  witch->targetX = 600.6f;
  witch->targetY = 399.4f;
  witch->SaveToIni("saved.ini");
  EXPECT_EQ(GetIniInt("saved.ini", "Witch", "targetX", 0), 601);
  EXPECT_EQ(GetIniInt("saved.ini", "Witch", "targetY", 0), 399);
}

TEST_F(Witch47, HerIdlesAreWholeLoopsDrawnFromTheLoggedStream) {
  std::set<int32_t> firstIdles;
  for (int seed = 1; seed <= 40; ++seed) {
    map_->Teardown();
    Random::Init(seed * 7919);
    cWitch_47lvl* witch = LoadWitch();
    const int32_t loops = IdleLoops(*witch);
    EXPECT_GE(loops, 6);
    EXPECT_LE(loops, 10);
    firstIdles.insert(loops);
    // The same seed draws the same idle.
    map_->Teardown();
    Random::Init(seed * 7919);
    EXPECT_EQ(IdleLoops(*LoadWitch()), loops);
  }
  EXPECT_GE(firstIdles.size(), 3u);

  // At the fighting place, 20 to 30 loops of her idle there.
  Random::Init(11);
  map_->Teardown();
  cWitch_47lvl* witch = LoadWitch();
  FlyToTheFight(*witch);
  for (int idle = 0; idle < 5; ++idle) {
    ASSERT_EQ(witch->state, cWitch_47lvl::kIdle);
    EXPECT_EQ(witch->GetCurrentAnimation(), cWitch_47lvl::kFightingBase);
    const int32_t loops = IdleLoops(*witch);
    EXPECT_GE(loops, 20);
    EXPECT_LE(loops, 30);
    // The gesture follows, then the next idle.
    ASSERT_GE(RunUntil([&] { return witch->state == cWitch_47lvl::kGesture; }), 0);
    EXPECT_EQ(witch->GetCurrentAnimation(), cWitch_47lvl::kFightingBase + 1);
    ASSERT_GE(RunUntil([&] { return witch->state == cWitch_47lvl::kIdle; }), 0);
  }
}

TEST_F(Witch47, EachCreatureGetsAFireballWhileOneIsFree) {
  cWitch_47lvl* witch = LoadWitch();
  Creature(500, 350);
  const cWitch_47lvl::Fireball& first = witch->fireballs[0];
  const cWitch_47lvl::Fireball& second = witch->fireballs[1];
  EXPECT_EQ(witch->state, cWitch_47lvl::kCast);
  EXPECT_EQ(witch->GetCurrentAnimation(), 2);
  ASSERT_EQ(first.effect->Path().size(), 2u);
  // From her to the creature over the midpoint lifted 100 pixels.
  EXPECT_FLOAT_EQ(first.effect->Path()[0].x, kStartX);
  EXPECT_FLOAT_EQ(first.effect->Path()[1].x, 500.0f);
  EXPECT_FLOAT_EQ(first.effect->Path()[1].y, 350.0f);
  EXPECT_FLOAT_EQ(first.effect->Path()[1].controlX, 400.0f);
  EXPECT_FLOAT_EQ(first.effect->Path()[1].controlY, 225.0f);
  EXPECT_EQ(first.effect->GetDuration(), 1000);

  // One still waiting to leave is not taken over: the second creature gets
  // the second fireball, a third none.
  Run(500);
  Creature(100, 600);
  ASSERT_EQ(second.effect->Path().size(), 2u);
  EXPECT_FLOAT_EQ(second.effect->Path()[1].x, 100.0f);
  Creature(900, 700);
  EXPECT_FLOAT_EQ(first.effect->Path()[1].x, 500.0f);
  EXPECT_FLOAT_EQ(second.effect->Path()[1].x, 100.0f);

  // 1000 ms after each creature its fireball flies for 1000 ms.
  Run(475);
  EXPECT_FALSE(first.effect->IsFlying());
  Run(25);
  EXPECT_TRUE(first.effect->IsFlying());
  EXPECT_FALSE(second.effect->IsFlying());
  ASSERT_GE(RunUntil([&] { return first.IsFree(); }, 2000), 0);
  Creature(800, 100);
  EXPECT_FLOAT_EQ(first.effect->Path()[1].x, 800.0f);
}

// The flight starts on the second necro gone, whichever it is (the same
// tag twice counts twice); the path grid is closed at the fighting place
// at once while she still stands at the start; she posts 98 and can be
// ordered only once there.
TEST_F(Witch47, BothNecrosGoneSendHerToTheFightingPlace) {
  const struct {
    const char* first;
    const char* second;
  } cases[] = {{"Necro_SE1", "Necro_SE2"}, {"Necro_SE2", "Necro_SE1"}, {"Necro_SE1", "Necro_SE1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    map_->Teardown();
    listener.seen.clear();
    finder.marks.clear();
    cWitch_47lvl* witch = LoadWitch();
    ASSERT_TRUE(witch->IsObstacle());
    Away("Wolf_SE1");
    Away(c.first);
    EXPECT_EQ(witch->necroCount, 1);
    EXPECT_NE(witch->state, cWitch_47lvl::kFlying);
    EXPECT_FALSE(Witch47::Order(*witch));
    const size_t marksBefore = finder.marks.size();
    Away(c.second);
    EXPECT_EQ(witch->state, cWitch_47lvl::kFlying);
    ASSERT_EQ(Heard(kEventWitch47Acts).size(), 1u);
    ASSERT_EQ(finder.marks.size(), marksBefore + 2);
    EXPECT_FALSE(finder.marks[marksBefore].set);
    EXPECT_EQ(finder.marks[marksBefore].from, (IntPair{kStartX - 10, kStartY - 5}));
    EXPECT_TRUE(finder.marks[marksBefore + 1].set);
    EXPECT_EQ(finder.marks[marksBefore + 1].from, (IntPair{kFightX - 10, kFightY - 5}));
    EXPECT_FLOAT_EQ(witch->GetX(), kStartX);
    EXPECT_FALSE(witch->HasFlag(Map::kFlagClickable));

    // A third necro event and a creature on the way change nothing.
    Run(1500);
    const float halfway = witch->GetX();
    EXPECT_GT(halfway, kStartX);
    EXPECT_LT(halfway, kFightX);
    Away("Necro_SE2");
    Creature(100, 100);
    EXPECT_EQ(witch->state, cWitch_47lvl::kFlying);
    EXPECT_TRUE(witch->fireballs[0].IsFree());
    EXPECT_FALSE(witch->HasFlag(Map::kFlagClickable));
    Run(1500);
    EXPECT_EQ(witch->state, cWitch_47lvl::kIdle);
    EXPECT_FLOAT_EQ(witch->GetX(), kFightX);
    EXPECT_FLOAT_EQ(witch->GetY(), kFightY);
    EXPECT_TRUE(witch->HasFlag(Map::kFlagClickable));
    EXPECT_EQ(witch->animBase, cWitch_47lvl::kFightingBase);
    EXPECT_EQ(witch->GetLayer(), 4);
    EXPECT_EQ(Heard(kEventWitch47Acts).size(), 1u);
  }
}

TEST_F(Witch47, SheTakesTheFightOnlyWithAWarriorAndAnExorcist) {
  const struct {
    int warriors, exorcists, freeWarriors, freeExorcists;
    bool anyEnough, freeEnough;
  } cases[] = {
      {1, 1, 1, 1, true, true},   {2, 1, 2, 0, true, false}, {1, 0, 1, 0, false, false},
      {0, 3, 0, 3, false, false}, {1, 1, 0, 1, true, false},
  };
  cWitch_47lvl* witch = LoadWitch();
  for (const auto& c : cases) {
    fighters.warriors = c.warriors, fighters.exorcists = c.exorcists;
    fighters.freeWarriors = c.freeWarriors, fighters.freeExorcists = c.freeExorcists;
    EXPECT_EQ(witch->HasEnoughWorkers(true), c.anyEnough);
    EXPECT_EQ(witch->HasEnoughWorkers(false), c.freeEnough);
  }
}

TEST_F(Witch47, AnOrderTheStoreCannotPayIsRefused) {
  cWitch_47lvl* witch = LoadWitch();
  FlyToTheFight(*witch);
  store->amounts = {{0, 20, 20, 4}};
  EXPECT_FALSE(Order(*witch));
  EXPECT_FALSE(witch->finished);
  store->amounts = {{0, 20, 20, 5}};
  EXPECT_TRUE(Order(*witch));
  EXPECT_TRUE(witch->finished);
  EXPECT_EQ(store->amounts[3], 0);
  // A taken-back order leaves her to be ordered again.
  witch->CancelOperation();
  EXPECT_FALSE(witch->finished);
  EXPECT_EQ(store->amounts[3], 5);
  EXPECT_TRUE(Order(*witch));
}

// The warrior is called with the order, the exorcist 500 ms later, and
// again each step while none is free; the end of the exorcist's work beats
// her: fog, 97, bats after 800 ms, off to (512, 1000), her place free, gone.
TEST_F(Witch47, AWarriorAndAnExorcistBeatHer) {
  for (const int32_t busyMs : {0, 300}) {
    SCOPED_TRACE(busyMs);
    map_->Teardown();
    listener.seen.clear();
    finder.marks.clear();
    effects.clear();
    fighters.chosenTypes.clear();
    store->amounts = {{0, 20, 20, 20}};
    cWitch_47lvl* witch = LoadWitch();
    const int32_t id = witch->GetId();
    FlyToTheFight(*witch);
    fighters.exorcistBusy = busyMs > 0;
    ASSERT_TRUE(Order(*witch));
    EXPECT_EQ(fighters.chosenTypes, std::vector<NameId>{kNameWarrior});
    Run(475);
    EXPECT_TRUE(witch->exorcistOperation.workers.Empty());
    Run(busyMs);
    EXPECT_TRUE(witch->exorcistOperation.workers.Empty());
    EXPECT_EQ(fighters.chosenTypes, std::vector<NameId>{kNameWarrior});
    fighters.exorcistBusy = false;
    Run(25);
    EXPECT_EQ(fighters.chosenTypes, (std::vector<NameId>{kNameWarrior, kNameExorcist}));
    Arrive(*witch);
    ASSERT_EQ(EffectNames(), (std::vector<std::string>{"WarriorAttack", "ExorcistSpell"}));
    EXPECT_EQ(effects[0].point, (IntPair{kFightX, kFightY + 1}));
    EXPECT_EQ(effects[1].point, (IntPair{kFightX, kFightY + 2}));
    EXPECT_EQ(effects[0].layer, witch->GetLayer());

    ASSERT_GE(RunUntil([&] { return !Heard(kEventWitchFlewAway).empty(); }, 3000), 0);
    const int32_t beaten = Heard(kEventWitchFlewAway)[0].at;
    EXPECT_EQ(witch->state, cWitch_47lvl::kBeaten);
    const auto fog = Heard(kEventFogRevealed);
    ASSERT_EQ(fog.size(), 1u);
    EXPECT_EQ(fog[0].at, beaten);
    Run(775);
    EXPECT_TRUE(witch->effects[0]->IsFinished(true));
    Run(25);
    EXPECT_FALSE(witch->effects[0]->IsFinished(true));
    Run(200);
    EXPECT_EQ(witch->state, cWitch_47lvl::kLeaving);
    EXPECT_FALSE(witch->IsObstacle());
    ASSERT_FALSE(finder.marks.empty());
    EXPECT_FALSE(finder.marks.back().set);
    EXPECT_EQ(finder.marks.back().from, (IntPair{kFightX - 10, kFightY - 5}));
    EXPECT_FALSE(witch->HasFlag(Map::kFlagClickable));
    Run(3000);
    EXPECT_FLOAT_EQ(witch->GetX(), 512.0f);
    EXPECT_FLOAT_EQ(witch->GetY(), 1000.0f);
    EXPECT_EQ(witch->state, cWitch_47lvl::kFading);
    ASSERT_GE(RunUntil([&] { return !InMap(id); }, 3000), 0);
    const auto gone = Heard(kEventObjectDeleted);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].at - beaten, 1000 + 3000 + 2000);
    EXPECT_EQ(Heard(kEventWitchFlewAway).size(), 1u);
  }
}

// Beaten by the exorcist while her warrior came late: she leaves the map with
// him still fighting, and he goes free with her going.
TEST_F(Witch47, AWarriorStillFightingWhenSheLeavesGoesFree) {
  cWitch_47lvl* witch = LoadWitch();
  const int32_t id = witch->GetId();
  FlyToTheFight(*witch);
  ASSERT_TRUE(Order(*witch));
  Run(500);
  ASSERT_EQ(witch->operation.workers.Count(), 1);
  ASSERT_EQ(witch->exorcistOperation.workers.Count(), 1);
  const int32_t warrior = witch->operation.workers.At(0);
  const auto arrive = [&](int32_t person) {
    GameEvent arrived(kEventPersonTripFinished);
    arrived.objectId = person;
    arrived.otherId = id;
    SendGameEvent(arrived);
  };
  arrive(witch->exorcistOperation.workers.At(0));
  ASSERT_GE(RunUntil([&] { return !Heard(kEventWitchFlewAway).empty(); }, 3000), 0);
  Run(5000);
  arrive(warrior);
  ASSERT_TRUE(fighters.people[warrior].working);
  ASSERT_GE(RunUntil([&] { return !InMap(id); }, 3000), 0);
  EXPECT_FALSE(fighters.people[warrior].working);
  EXPECT_TRUE(fighters.people[warrior].waiting || fighters.people[warrior].sentHome);
}

}  // namespace
