// Persons: delivery at the end of a trip, walking speed under the Speed
// bonus and in passages, the order phrase, and the faults a person must not
// have (a missing base speed, a passage that goes while the person is in it,
// a draw that changes the person).
#include "game/objects/persons/person.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/map/level_services.h"
#include "game/map/load/map_load.h"
#include "game/map/map_math.h"
#include "game/objects/persons/person_fixture.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/rules_fixture.h"

namespace {

using Map::cPerson;

// Each test here builds persons on a free path grid, starts a walk, timer or order, and steps the
// map 25 ms at a time until the person reaches the state under test. Most then read the person's
// own fields, while the delivery and timer tests also read a journal of the events sent. The base
// speed of 0.1 pixels per ms gives 2.5 pixels a step, and the expected distances and step counts
// follow from that. The game mode, voices and level services are shared by all persons, so tests
// that change them depend on the fixture or their own last lines to restore them.
class PersonsTest : public person_test::PersonTest {};

// Facings run clockwise in eighths from 0 for straight up, with y growing downwards: 2 is right, 4
// down, 6 left. A zero vector gives 2. The last case, (100, -10), is about 6 degrees off the
// horizontal and still counts as right, so small slopes don't turn a person to a diagonal.
TEST_F(PersonsTest, DirectionFromVectorBySector) {
  struct Case {
    int dx, dy, facing;
  };
  for (const Case& c :
       {Case{0, 0, 2}, Case{10, 0, 2}, Case{10, 10, 3}, Case{0, 10, 4}, Case{-10, 10, 5},
        Case{-10, 0, 6}, Case{-10, -10, 7}, Case{0, -10, 0}, Case{10, -10, 1}, Case{100, -10, 2}}) {
    EXPECT_EQ(Map::DirectionFromVector(c.dx, c.dy), c.facing) << c.dx << "," << c.dy;
  }
}

TEST_F(PersonsTest, DeliveryAtTheEndOfATripInOrder) {
  // The journal notes only the listed kinds, in the order they are sent, so comparing its ids as a
  // whole checks both the order and that nothing was sent twice.
  rules_fixture::EventJournal journal({kEventPersonTripFinished, kEventCargoStored,
                                       kEventStoreChanged, kEventResourcesAdded,
                                       kEventBerryCargoHome});
  cPerson* person = AddPerson(100, 100);
  person->OnEvent(GameEvent(kEventActivateMoreResourcesBonus));
  person->SetCargo(kResourceFood, 5);
  person->SetCarriedGoods(static_cast<int>(NameIdOf("berry")));
  person->StartWalk(Path({{100, 100, 0}, {150, 100, 0}}), 77, true, 0.0f);
  ASSERT_TRUE(StepUntil([&] { return person->state == Map::kPersonFree; }));

  EXPECT_EQ(journal.Ids(),
            (std::vector<int>{kEventStoreChanged, kEventResourcesAdded, kEventCargoStored,
                              kEventBerryCargoHome, kEventPersonTripFinished}));
  EXPECT_EQ(store_->amounts[kResourceFood], 6);  // 5 and one for the bonus
  // Index 2 is the cargo-stored event in the order checked above. It reports what went into the
  // store, 5 carried plus 1 for the bonus, while the trip's own event further down reports the 5
  // that were carried.
  const GameEvent& stored = journal.events[2];
  EXPECT_EQ(stored.amount, 6);
  EXPECT_EQ(stored.x, 150);
  const GameEvent& arrived = journal.events.back();
  EXPECT_EQ(arrived.objectId, person->GetId());
  EXPECT_EQ(arrived.otherId, 77);
  EXPECT_EQ(arrived.kind, kResourceFood);
  EXPECT_EQ(arrived.amount, 5);
  // The person's hands must be empty after the delivery, or the next trip home would store the
  // same goods again.
  EXPECT_EQ(person->GetCargoKind(), kResourceNone);
  EXPECT_EQ(person->goodsId, 0u);
  // The walk ends on the last point, not past it.
  EXPECT_EQ(person->GetX(), 150.0f);
}

// A worker who brings a joining worker home (a worker bonus picked up)
// has the level spawn him as a person at the home, who counts in the store
// as every spawned worker does; without a spawner the store alone counts
// him.
TEST_F(PersonsTest, AJoiningWorkerBroughtHomeIsSpawnedThere) {
  // Stands in for the level's spawner: it notes each call and makes no person. The kind is kept as
  // a string, so the note doesn't depend on the caller's pointer.
  struct Spawner : Map::IPersonSpawner {
    Map::cObject* SpawnPerson(IntPair point, const char* kind, int32_t homeId,
                              bool withSpawnTimer) override {
      calls.push_back({point, kind, homeId, withSpawnTimer});
      return nullptr;
    }
    struct Call {
      IntPair point;
      std::string kind;
      int32_t homeId;
      bool withSpawnTimer;
    };
    std::vector<Call> calls;
  } spawner;
  Map::cObject* barn = AddPlain("building", "barn", 150, 100);
  barn->SetSupportOffset(0, {10, 20});
  // The spawner's turn comes first, and the single call counted after the loop shows that the
  // second turn never reached it.
  for (const bool withSpawner : {true, false}) {
    SCOPED_TRACE(withSpawner ? "spawner" : "no spawner");
    Map::SetLevelServices({withSpawner ? &spawner : nullptr, nullptr});
    store_->amounts[kResourceWorker] = 2;
    cPerson* person = AddPerson(100, 100);
    person->homeId = barn->GetId();
    person->SetCargo(kResourceWorker, 1);
    person->StartWalk(Path({{100, 100, 0}, {150, 100, 0}}), barn->GetId(), true, 0.0f);
    ASSERT_TRUE(StepUntil([&] { return person->state == Map::kPersonFree; }));
    EXPECT_EQ(store_->amounts[kResourceWorker], withSpawner ? 2 : 3);
  }
  Map::SetLevelServices({});
  ASSERT_EQ(spawner.calls.size(), 1u);
  // The spawn point is the barn's position plus its support offset: (150, 100) + (10, 20) = (160,
  // 120).
  EXPECT_EQ(spawner.calls[0].point.x, 160);
  EXPECT_EQ(spawner.calls[0].point.y, 120);
  EXPECT_EQ(spawner.calls[0].kind, "Worker");
  EXPECT_EQ(spawner.calls[0].homeId, -1);
  EXPECT_TRUE(spawner.calls[0].withSpawnTimer);
}

TEST_F(PersonsTest, SpeedBonusRaisesWalkAndStepsAndReachesNewPersons) {
  cPerson* slow = AddPerson(100, 100);
  cPerson* fast = AddPerson(100, 200);
  // The event goes straight to one person, so the slow one keeps its speed of 0.1, yet the shared
  // worker speed rises too. That shared value is what a person added later starts with.
  fast->OnEvent(GameEvent(kEventActivateSpeedBonus));
  EXPECT_FLOAT_EQ(fast->speed, 0.15f);
  EXPECT_FLOAT_EQ(GetWorkerSpeed(), 0.15f);
  slow->SetAnimationKind(Map::kAnimMove);
  fast->SetAnimationKind(Map::kAnimMove);
  EXPECT_TRUE(fast->trailShown);
  EXPECT_FALSE(slow->trailShown);
  slow->StartWalk(Path({{100, 100, 0}, {900, 100, 0}}), -1, false, 0.0f);
  fast->StartWalk(Path({{100, 200, 0}, {900, 200, 0}}), -1, false, 0.0f);
  const auto walkTime = [](cPerson* p) {
    return p->AnimationOf(Map::kAnimMove, p->facing).Timer().current;
  };
  Step();
  // The walk animation follows: a 25 ms step plays 38 ms of it.
  EXPECT_EQ(walkTime(slow), 25);
  // The animation is scaled by the same ratio as the walk: 25 ms x 0.15 / 0.1 = 37.5, rounded to
  // 38.
  EXPECT_EQ(walkTime(fast), 38);
  // Starts at 1 because one step was already taken above, which makes 40 steps or 1000 ms in all.
  // At 0.15 per ms the fast person covers 150 pixels, from 100 to 250.
  for (int i = 1; i < 40; ++i) Step();
  EXPECT_NEAR(slow->GetX(), 200.0f, 0.5f);  // 0.1 per ms for 1000 ms
  EXPECT_NEAR(fast->GetX(), 250.0f, 0.5f);

  cPerson* later = AddPerson(100, 300);
  EXPECT_FLOAT_EQ(later->speed, 0.15f);
  fast->OnEvent(GameEvent(kEventSpeedBonusEnded));
  EXPECT_FLOAT_EQ(fast->speed, 0.1f);
  EXPECT_FALSE(fast->trailShown);
  EXPECT_FLOAT_EQ(GetWorkerSpeed(), 0.1f);
}

TEST_F(PersonsTest, PassagesSlowHoldAndPassOnThePerson) {
  struct Case {
    const char* type;
    const char* subType;
    float fromY;  // the walk goes from (200, fromY) to (200, 500 - fromY + 500)
    float factor;
  };
  const Case cases[] = {
      {"windhole", "windhole", 300, 0.3f},
      {"brokenPath", "VLadder", 700, 0.25f},  // going up the ladder
      {"brokenPath", "VLadder", 300, 0.35f},  // going down: getting on first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.subType) + " from " + std::to_string(c.fromY));
    Map::cObject* passage = AddPlain(c.type, c.subType, 200, 500, {30, 60});
    cPerson* person = AddPerson(200, c.fromY);
    // Mirrors the start about the passage at y 500, so a walk from 300 ends at 700 and the other
    // way round, and each one crosses the whole passage.
    const float toY = 1000 - c.fromY;
    person->SetAnimationKind(Map::kAnimMove);
    person->StartWalk(
        Path({{200, static_cast<int32_t>(c.fromY), 0}, {200, static_cast<int32_t>(toY), 0}}), -1,
        false, 0.0f);
    ASSERT_TRUE(StepUntil([&] { return person->speedFactor != 1.0f; }));
    EXPECT_FLOAT_EQ(person->speedFactor, c.factor);
    const float before = person->GetY();
    Step();
    // A step is normally 0.1 x 25 = 2.5 pixels, so the wind hole's 0.3 leaves 0.75. The absolute
    // value lets one check serve both walking directions.
    EXPECT_NEAR(std::fabs(person->GetY() - before), 2.5f * c.factor, 0.01f);
    if (std::string(c.subType) == "VLadder") {
      EXPECT_TRUE(person->onLadder);
      // y grows downwards, so a start below the ladder, at 700, means climbing up. Going down uses
      // the start-climb animation played in reverse.
      EXPECT_EQ(person->goingUp, c.fromY > 500);
      const int climbing = c.fromY > 500 ? Map::kAnimClimb : Map::kAnimStartClimb;
      EXPECT_EQ(person->animKind, climbing);
      EXPECT_EQ(person->AnimationOf(climbing, person->facing).HasFlag(Core::cAnimation::isReverse),
                c.fromY < 500);
    }
    ASSERT_TRUE(StepUntil([&] { return person->state == Map::kPersonFree; }));
    EXPECT_FLOAT_EQ(person->speedFactor, 1.0f);
    EXPECT_FALSE(person->onLadder);
    // The next case puts its passage at the same point, so this passage and person must be gone
    // first, or two passages would act on the new person.
    passage->Delete();
    map_->DeleteWithChildren(person->GetId());
    Step();
  }
}

TEST_F(PersonsTest, TeleporterHidesThePersonAndItWalksOnFromTheExit) {
  Map::cObject* teleporter = AddPlain("brokenPath", "teleporter", 300, 300, {20, 20});
  teleporter->SetSupportOffset(0, {200, 0});  // the exit at (500, 300)
  cPerson* person = AddPerson(200, 300);
  person->SetAnimationKind(Map::kAnimMove);
  person->StartWalk(Path({{200, 300, 0}, {700, 300, 0}}), -1, false, 0.0f);
  ASSERT_TRUE(StepUntil([&] { return person->inTeleporter; }));
  EXPECT_EQ(person->animKind, Map::kAnimNone);
  const float inside = person->GetX();
  int hiddenSteps = 0;
  // The limit of 100 steps turns a person who never comes out into a failed count below instead of
  // an endless loop.
  while (person->inTeleporter && hiddenSteps < 100) {
    Step();
    ++hiddenSteps;
  }
  EXPECT_EQ(hiddenSteps, 500 / 25);
  EXPECT_GT(person->GetX(), 500.0f - 1.0f);
  EXPECT_GT(person->GetX(), inside);
  EXPECT_EQ(person->animKind, Map::kAnimMove);
  ASSERT_TRUE(StepUntil([&] { return person->state == Map::kPersonFree; }));
  // The new path ends in the centre of the destination's cell.
  EXPECT_NEAR(person->GetX(), 700.0f, 5.0f);
}

TEST_F(PersonsTest, APassageThatGoesWhileThePersonIsInItLetsItGo) {
  Map::cObject* teleporter = AddPlain("brokenPath", "teleporter", 300, 300, {20, 20});
  Map::cObject* rope = AddPlain("brokenPath", "vRope", 300, 500, {20, 20});
  cPerson* first = AddPerson(200, 300);
  cPerson* second = AddPerson(200, 500);
  first->StartWalk(Path({{200, 300, 0}, {600, 300, 0}}), -1, false, 0.0f);
  second->StartWalk(Path({{200, 500, 0}, {600, 500, 0}}), -1, false, 0.0f);
  // Both persons start 100 pixels left of their passage and walk at the same speed, so there is a
  // step at which both are inside. The passages are deleted only then, as the test is about losing
  // one midway.
  ASSERT_TRUE(StepUntil([&] { return first->inTeleporter && second->onRope; }));
  teleporter->Delete();
  rope->Delete();
  ASSERT_TRUE(StepUntil(
      [&] { return first->state == Map::kPersonFree && second->state == Map::kPersonFree; }));
  EXPECT_NEAR(first->GetX(), 600.0f, 5.0f);
  EXPECT_NEAR(second->GetX(), 600.0f, 5.0f);
  EXPECT_FALSE(first->inTeleporter);
  EXPECT_FALSE(second->onRope);
}

TEST_F(PersonsTest, OrderPhraseCounter) {
  cPerson* worker = AddPerson(100, 100);
  cPerson* warrior = AddPerson(100, 200);
  warrior->SetKind(Map::kPersonWarrior);
  EXPECT_EQ(warrior->phraseCounter, 0);
  warrior->PlayOrderPhrase();  // speaks on its first order
  EXPECT_GE(warrior->phraseCounter, 3);

  // A worker is silent on its first order, speaks on its second and then
  // on every fourth to sixth.
  ASSERT_EQ(worker->phraseCounter, 1);
  std::vector<int> spoken;
  for (int order = 1; order <= 30; ++order) {
    const int before = worker->phraseCounter;
    worker->PlayOrderPhrase();
    if (before == 0) {
      spoken.push_back(order);
      EXPECT_GE(worker->phraseCounter, 3);
      EXPECT_LE(worker->phraseCounter, 5);
    }
  }
  // Even with the longest gaps the phrases fall on orders 2, 8, 14, 20 and 26, so 30 orders give
  // at least five.
  ASSERT_GE(spoken.size(), 5u);
  EXPECT_EQ(spoken[0], 2);
  for (size_t i = 1; i < spoken.size(); ++i) {
    EXPECT_GE(spoken[i] - spoken[i - 1], 4);
    EXPECT_LE(spoken[i] - spoken[i - 1], 6);
  }

  // With voices off an order must not move the counter either, so the rhythm goes on where it
  // stopped.
  GetPlayerProfile().voices = false;
  const int counter = worker->phraseCounter;
  worker->PlayOrderPhrase();
  EXPECT_EQ(worker->phraseCounter, counter);
}

TEST_F(PersonsTest, FreeStatesAndTheRopeInMulticlick) {
  cPerson* person = AddPerson(100, 100);
  struct Case {
    int state;
    bool reassignable, free;
  };
  // States 0 and 6 are free even when not reassignable, state 3 only when reassignable, and the
  // remaining states are not free even with the flag set.
  for (const Case& c : {Case{0, false, true}, Case{6, false, true}, Case{3, true, true},
                        Case{3, false, false}, Case{2, true, false}, Case{4, true, false},
                        Case{1, true, false}, Case{7, true, false}, Case{8, true, false}}) {
    person->state = c.state;
    person->reassignable = c.reassignable;
    EXPECT_EQ(person->IsFree(), c.free) << c.state;
  }
  person->state = Map::kPersonFree;
  // Being on a rope leaves a free person free in the normal mode the fixture sets, but not in the
  // multiclick or no-time modes.
  person->onRope = true;
  EXPECT_TRUE(person->IsFree());
  GetPlayerProfile().mode = kGameModeMulticlick;
  EXPECT_FALSE(person->IsFree());
  GetPlayerProfile().mode = kGameModeNoTime;
  EXPECT_FALSE(person->IsFree());
}

TEST_F(PersonsTest, WithoutABaseSpeedTheWalkAnimationPlaysAtItsOwnSpeed) {
  DestroyMapFactoryAndFog();
  // The file has to be rewritten before the level starts again, so that the new level comes up
  // with a base speed of 0. The speed ratio, which has nothing to divide by then, falls back to 1.
  WriteIni("data/balance.ini", "[Worker]\n");
  StartLevel();
  ASSERT_EQ(GetBaseWorkerSpeed(), 0.0f);
  EXPECT_EQ(Map::WorkerSpeedRatio(0.2f), 1.0f);
  cPerson* person = AddPerson(100, 100);
  person->speed = 0.2f;
  person->SetAnimationKind(Map::kAnimMove);
  // Setting the time to 0 makes the timer read exactly what the one call to Animate plays.
  person->AnimationOf(Map::kAnimMove, person->facing).SetTime(0);
  person->Animate(25);
  EXPECT_EQ(person->AnimationOf(Map::kAnimMove, person->facing).Timer().current, 25);
}

TEST_F(PersonsTest, LayerAndHeightComeFromTheLogicStepNotTheDraw) {
  cPerson* person = AddPerson(100, 100);
  person->SetHidden(false);
  // A path whose first segment runs on the grid's second level.
  person->StartWalk(Path({{100, 100, 10}, {400, 100, 10}}), -1, false, 0.0f);
  Step();
  EXPECT_EQ(person->GetLayer(), -10);
  EXPECT_EQ(person->HeightOffset(), 0.0f);
  MapDrawContext context;
  const int32_t layer = person->GetLayer();
  // Layer 5 is a value the path would not give, so a draw that worked the layer out again would
  // show up as -10.
  person->SetLayer(5);
  person->Draw(context);  // no target: nothing, and nothing changes
  EXPECT_EQ(person->GetLayer(), 5);
  person->SetLayer(layer);
  person->StartWalk(Path({{100, 100, 0}, {400, 100, 0}}), -1, false, 0.0f);
  Step();
  EXPECT_EQ(person->GetLayer(), 0);
}

TEST_F(PersonsTest, IdleWaitingAndBarnExitTimers) {
  rules_fixture::EventJournal journal({kEventPersonIdleTimeout, kEventPersonLeftBarn});
  cPerson* person = AddPerson(100, 100);
  person->StartIdle(100, 1);
  EXPECT_EQ(person->animKind, Map::kAnimHappy);
  EXPECT_FALSE(person->IsHidden());
  // Four steps of 25 ms make up the 100 ms of idling; the 50 ms wait below takes two.
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_EQ(journal.Ids(), std::vector<int>{kEventPersonIdleTimeout});

  person->StartWaiting(50);
  EXPECT_EQ(person->state, Map::kPersonWaiting);
  Step();
  Step();
  EXPECT_EQ(person->state, Map::kPersonFree);

  journal.events.clear();
  person->StartBarnExit();
  EXPECT_EQ(person->animKind, Map::kAnimGreetings);
  // The barn exit lasts 2000 ms: 79 steps reach 1975 ms without an event, and the 80th sends it.
  for (int i = 0; i < 79; ++i) Step();
  EXPECT_TRUE(journal.events.empty());
  Step();
  EXPECT_EQ(journal.Ids(), std::vector<int>{kEventPersonLeftBarn});

  person->StartSpawnTimer();
  EXPECT_TRUE(person->IsSpawning());
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_FALSE(person->IsSpawning());
}

}  // namespace
