// The workers controller: spawning and counting persons, choosing the
// worker for an order, sending persons out and home, the way home when
// there is none, and the end-of-level walks.
#include "game/levels/workers/workers_controller.h"

#include <gtest/gtest.h>

#include "game/levels/workers/workers_fixture.h"
#include "game/map/load/map_load.h"
#include "game/rules/developer_flags.h"
#include "game/rules/rules_fixture.h"

namespace {

using Map::cPerson;
using workers_test::Subject;

// Adds nothing to the shared fixture; it only gives these tests a suite of their own. The
// positions below are laid around the fixture's barn, whose door lies near (500, 340), so moving
// the barn would upset the distances and the blocked rectangles.
class WorkersControllerTest : public workers_test::WorkersTest {};

TEST_F(WorkersControllerTest, SpawnedWorkersAreCountedAndLiveInTheBarn) {
  // The journal also listens for kEventPersonAppeared, so the exact list expected below shows that
  // a worker spawned inside the barn is not announced as appearing.
  rules_fixture::EventJournal journal(
      {kEventStoreChanged, kEventResourcesAdded, kEventPersonSpawned, kEventPersonAppeared});
  cPerson* worker = Spawn(barn_->GetSupportPoint(0));
  ASSERT_NE(worker, nullptr);
  EXPECT_EQ(journal.Ids(),
            (std::vector<int>{kEventStoreChanged, kEventResourcesAdded, kEventPersonSpawned}));
  EXPECT_EQ(journal.events[1].kind, kResourceWorker);
  EXPECT_EQ(journal.events[1].value1, 1);
  EXPECT_EQ(store_->amounts[kResourceWorker], 1);
  EXPECT_EQ(worker->homeId, barn_->GetId());
  EXPECT_TRUE(worker->inHome);
  EXPECT_TRUE(worker->IsHidden());
  EXPECT_EQ(worker->kind, Map::kPersonWorker);
  // 0.1 is the base speed, the same one a new controller puts back in the last test.
  EXPECT_FLOAT_EQ(worker->speed, 0.1f);
  EXPECT_EQ(map_->FindById(worker->GetId()), worker);

  // A person of another home is neither counted nor announced.
  journal.events.clear();
  Map::cObject* hut = AddPlain("building", "hunter", 100, 100);
  // SpawnPerson returns a plain map object, so the cast is needed to reach the person's own
  // fields. It is valid only because the call yields a person or null.
  auto* warrior =
      static_cast<cPerson*>(workers_->SpawnPerson({100, 140}, "Warrior", hut->GetId(), false));
  ASSERT_NE(warrior, nullptr);
  EXPECT_TRUE(journal.events.empty());
  EXPECT_EQ(warrior->homeId, hut->GetId());
  EXPECT_EQ(workers_->CountPersons(Map::kPersonWorker), 1);
  EXPECT_EQ(workers_->CountPersons(0), 1);  // 0 is the Worker
  EXPECT_EQ(workers_->CountPersons(Map::kPersonWarrior), 1);
  EXPECT_EQ(workers_->GetHomeOfKind(Map::kPersonWarrior), hut);
  EXPECT_EQ(workers_->GetPerson(Map::kPersonWarrior, 0), warrior);
  // The index counts from 0 within the kind, so with one warrior on the map index 1 is already
  // past the end and gives null, not a fault.
  EXPECT_EQ(workers_->GetPerson(Map::kPersonWarrior, 1), nullptr);
}

TEST_F(WorkersControllerTest, ASpawnWhoseFirstObjectIsNoPersonLeavesNothing) {
  // Taken before the attempts and compared afterwards, because the map already holds the fixture's
  // objects. An equal count means that whatever a failed spawn made on the way was removed again.
  const int32_t count = map_->Count();
  EXPECT_EQ(workers_->SpawnPerson({100, 100}, "Tree", -1, false), nullptr);
  EXPECT_EQ(workers_->SpawnPerson({100, 100}, "Nobody", -1, false), nullptr);
  EXPECT_EQ(map_->Count(), count);
  EXPECT_EQ(store_->amounts[kResourceWorker], 0);
  EXPECT_TRUE(workers_->Persons().Empty());
}

TEST_F(WorkersControllerTest, BarnExitGoesHomeUnassignable) {
  auto* worker = static_cast<cPerson*>(workers_->SpawnWorkerAtBarn(true));
  ASSERT_NE(worker, nullptr);
  EXPECT_EQ(worker->state, Map::kPersonLeavingBarn);
  EXPECT_TRUE(worker->IsSpawning());
  // A null result does not mean failure here: the worker exists but is not handed back, which is
  // why the count on the next line is 2.
  EXPECT_EQ(workers_->SpawnWorkerAtBarn(false), nullptr);  // made, stays inside
  EXPECT_EQ(workers_->CountPersons(Map::kPersonWorker), 2);
  // Moved out to walk home: the barn exit ends in event 67, and the
  // controller sends it home, not to be reassigned on the way.
  worker->SetPosition(500, 420);
  ASSERT_TRUE(StepLevelUntil([&] { return worker->state != Map::kPersonLeavingBarn; }));
  EXPECT_EQ(worker->state, Map::kPersonReturning);
  EXPECT_FALSE(worker->reassignable);
  EXPECT_FALSE(worker->IsFree());
}

TEST_F(WorkersControllerTest, ChoosesTheNearestAndTheEarliestSpawnedOnATie) {
  // The subject is 200 away from the tied pair (400 - 200) and 700 from the far worker (900 -
  // 200). The far one is spawned first, so choosing by spawn order alone would fail the first
  // expectation.
  Subject* subject = AddSubject(200, 300);
  cPerson* far = SpawnOutside({900, 300});
  cPerson* tiedFirst = SpawnOutside({400, 300});
  cPerson* tiedSecond = SpawnOutside({400, 300});
  // ChooseWorker also sends the one it picks, which removes it from the candidates. That is why
  // the same call, repeated, gives the first of the tie, then the second, then the far one, and at
  // last -1 when nobody is free.
  EXPECT_EQ(workers_->ChooseWorker(subject->GetId(), 0, Map::kAnimMove, false, -1),
            tiedFirst->GetId());
  EXPECT_EQ(tiedFirst->state, Map::kPersonWalking);
  EXPECT_EQ(tiedFirst->targetId, subject->GetId());
  EXPECT_EQ(workers_->ChooseWorker(subject->GetId(), 0, Map::kAnimMove, false, -1),
            tiedSecond->GetId());
  EXPECT_EQ(workers_->ChooseWorker(subject->GetId(), 0, Map::kAnimMove, false, -1), far->GetId());
  EXPECT_EQ(workers_->ChooseWorker(subject->GetId(), 0, Map::kAnimMove, false, -1), -1);
  // Only Warriors for a Warrior's work.
  EXPECT_EQ(workers_->ChooseWorker(subject->GetId(), static_cast<int>(Map::kPersonWarrior),
                                   Map::kAnimMove, false, -1),
            -1);
}

TEST_F(WorkersControllerTest, ASingleCandidateIsSentWithoutADistanceQuery) {
  Subject* subject = AddSubject(200, 300);
  cPerson* worker = SpawnOutside({600, 500});
  Spawn(barn_->GetSupportPoint(0))->state = Map::kPersonWorking;  // not a candidate
  cPathFinder* finder = GetPathFinder();
  // Read after both spawns, so that path queries made while placing the workers do not enter the
  // difference measured below.
  const int32_t freeBefore = finder->FreeCacheEntries();
  EXPECT_EQ(workers_->ChooseWorker(subject->GetId(), 0, Map::kAnimMove, false, -1),
            worker->GetId());
  // The reachability question and its reverse; the walk reuses it, and no
  // path length from the worker's own position was asked for.
  EXPECT_EQ(freeBefore - finder->FreeCacheEntries(), 2);
}

TEST_F(WorkersControllerTest, InBarnOnlyReassignableAndRopeRules) {
  Subject* subject = AddSubject(200, 300);
  cPerson* outside = SpawnOutside({300, 300});
  cPerson* inside = Spawn(barn_->GetSupportPoint(0));
  // With true only the free persons inside the barn are counted, with false those outside as well:
  // 1 and 2 for one worker in each place.
  EXPECT_EQ(workers_->CountFreePersons(0, true), 1);
  EXPECT_EQ(workers_->CountFreePersons(0, false), 2);
  // The outside worker stands only 100 from the subject, yet the barn-only choice passes it over.
  // This call also sends the inside worker walking, leaving the outside one as the sole candidate
  // for the checks that follow.
  EXPECT_EQ(workers_->ChooseWorker(subject->GetId(), 0, Map::kAnimMove, true, -1), inside->GetId());

  // Returning home: chosen only while reassignable.
  ASSERT_TRUE(workers_->SendHome(outside->GetId(), Map::kAnimMove, false));
  EXPECT_EQ(workers_->ChooseWorker(subject->GetId(), 0, Map::kAnimMove, false, -1), -1);
  // The worker is already on its way home from the call before; sending it again changes whether
  // it may be reassigned, and that alone turns the next choice from -1 into its id.
  ASSERT_TRUE(workers_->SendHome(outside->GetId(), Map::kAnimMove, true));
  EXPECT_EQ(workers_->ChooseWorker(subject->GetId(), 0, Map::kAnimMove, false, -1),
            outside->GetId());

  // On a rope: only the Normal mode sends it.
  outside->state = Map::kPersonFree;
  // The state was set back to free by hand, since the last choice sent the worker walking. Now
  // only the rope and the game mode can decide the outcome.
  outside->onRope = true;
  GetPlayerProfile().mode = kGameModeMulticlick;
  EXPECT_EQ(workers_->ChooseWorker(subject->GetId(), 0, Map::kAnimMove, false, -1), -1);
  GetPlayerProfile().mode = kGameModeNormal;
  EXPECT_EQ(workers_->ChooseWorker(subject->GetId(), 0, Map::kAnimMove, false, -1),
            outside->GetId());
}

TEST_F(WorkersControllerTest, SendingFromTheBarnAnnouncesTheWalk) {
  rules_fixture::EventJournal journal({kEventPersonStartedWalking, kEventWorkerWalks});
  Subject* subject = AddSubject(200, 300);
  cPerson* worker = Spawn(barn_->GetSupportPoint(0));
  ASSERT_TRUE(workers_->SendWorker(worker->GetId(), subject->GetId(), Map::kAnimMove, -1, 0));
  EXPECT_EQ(journal.Ids(), (std::vector<int>{kEventPersonStartedWalking, kEventWorkerWalks}));
  // The event's x is 500, on the barn's side, and not the subject's 200: it tells where the walk
  // begins, not where it leads.
  EXPECT_EQ(journal.events[1].x, 500);
  EXPECT_EQ(journal.events[1].y, 300);
  EXPECT_EQ(journal.events[1].value1, 0);  // it had not yet appeared
  EXPECT_FALSE(worker->inHome);
  EXPECT_FALSE(worker->IsHidden());
  EXPECT_EQ(worker->animKind, Map::kAnimMove);
  // The worker arrives and the operation-less subject leaves it free; the
  // controller sends it home 100 ms later.
  ASSERT_TRUE(StepLevelUntil([&] { return worker->state == Map::kPersonReturning; }));
  EXPECT_TRUE(worker->reassignable);
  EXPECT_EQ(worker->targetId, barn_->GetId());
  // The worker could be reassigned at this moment, as checked above, so the refusal comes from the
  // target id, which belongs to no object.
  EXPECT_FALSE(workers_->SendWorker(worker->GetId(), 9999, Map::kAnimMove, -1, 0));
}

TEST_F(WorkersControllerTest, WithoutAWayHomeThePersonIsPutThereAndDelivers) {
  rules_fixture::EventJournal journal(
      {kEventCargoStored, kEventPersonTripFinished, kEventPersonAppeared, kEventPersonSentHome});
  cPerson* worker = SpawnOutside({200, 200});
  worker->SetCargo(kResourceOre, 3);
  // Drops what the spawn itself raised, so that the list below holds only the events of SendHome.
  journal.events.clear();
  // The barn's door is blocked.
  GetPathFinder()->MarkRect(1, 0, {480, 320}, {520, 360}, true);
  // False means that no walk home began, not that nothing happened: the person is moved into the
  // barn and its 3 ore are stored within this same call. kEventPersonSentHome is listened for and
  // must not come.
  EXPECT_FALSE(workers_->SendHome(worker->GetId(), Map::kAnimMove, true));
  EXPECT_EQ(journal.Ids(),
            (std::vector<int>{kEventCargoStored, kEventPersonTripFinished, kEventPersonAppeared}));
  EXPECT_EQ(journal.events[1].otherId, barn_->GetId());
  EXPECT_EQ(store_->amounts[kResourceOre], 3);
  EXPECT_TRUE(worker->inHome);
  EXPECT_EQ(worker->GetIntPosition(), barn_->GetSupportPoint(0));
}

TEST_F(WorkersControllerTest, RemoveWorkerTakesFromTheStoreOnlyWhatLeft) {
  rules_fixture::EventJournal journal({kEventStoreChanged, kEventResourcesSpent});
  cPerson* outside = SpawnOutside({200, 200});
  ASSERT_EQ(store_->amounts[kResourceWorker], 1);
  journal.events.clear();
  workers_->RemoveWorker();  // nobody in the barn
  EXPECT_TRUE(journal.events.empty());
  EXPECT_EQ(store_->amounts[kResourceWorker], 1);
  EXPECT_FALSE(outside->IsDeleted());

  // The second worker brings the store to 2, so the 1 expected after the removal is one taken
  // away, and the one person left in the list is the worker outside.
  cPerson* inside = Spawn(barn_->GetSupportPoint(0));
  journal.events.clear();
  workers_->RemoveWorker();
  EXPECT_TRUE(inside->IsDeleted());
  EXPECT_EQ(journal.Ids(), (std::vector<int>{kEventStoreChanged, kEventResourcesSpent}));
  EXPECT_EQ(store_->amounts[kResourceWorker], 1);
  EXPECT_EQ(workers_->Persons().Count(), 1);
}

TEST_F(WorkersControllerTest, AnUnreachableTargetTurnsTheWalkerHome) {
  rules_fixture::EventJournal journal({kEventWorkerReleased});
  Subject* subject = AddSubject(200, 300);
  cPerson* worker = SpawnOutside({600, 500});
  ASSERT_TRUE(workers_->SendWorker(worker->GetId(), subject->GetId(), Map::kAnimMove, -1, 0));
  // One step puts the worker on its way while the subject can still be reached; the wall must come
  // after this, or the order itself could not be given.
  StepLevel();
  GetPathFinder()->MarkRect(1, 0, {150, 250}, {250, 350}, true);  // the subject walled in
  events_->Send(GameEvent(55));
  // No step is taken after event 55, so the controller turns the walker round while handling the
  // event, and the release names both the worker and the target it gave up.
  EXPECT_EQ(worker->state, Map::kPersonReturning);
  ASSERT_EQ(journal.Ids(), std::vector<int>{kEventWorkerReleased});
  EXPECT_EQ(journal.events[0].objectId, worker->GetId());
  EXPECT_EQ(journal.events[0].otherId, subject->GetId());
}

TEST_F(WorkersControllerTest, EndOfLevelWalksOut) {
  Spawn(barn_->GetSupportPoint(0));
  Spawn(barn_->GetSupportPoint(0));
  cPerson* outside = SpawnOutside({200, 200});
  // Workers in the barn and outside are treated differently: the two inside become walkers, while
  // the one already outside just goes idle where it stands. None of the three counts as free any
  // more.
  workers_->SendAllWorkersOut();
  EXPECT_TRUE(workers_->allWorkersOut);
  EXPECT_EQ(workers_->CountFreePersons(0, false), 0);
  EXPECT_EQ(workers_->WalkersOut().Count(), 2);
  EXPECT_EQ(outside->state, Map::kPersonIdle);
  // Once all workers are out, an order to go home is refused and leaves the state alone; otherwise
  // the worker would walk off in the middle of the ending.
  EXPECT_FALSE(workers_->SendHome(outside->GetId(), Map::kAnimMove, true));
  EXPECT_EQ(outside->state, Map::kPersonIdle);
  // Out of the barn the walkers celebrate where they stop.
  ASSERT_TRUE(StepLevelUntil([&] { return workers_->WalkersOut().Empty(); }));
  // The list holds ids, so each is looked up again. It covers all three workers, the two walkers
  // as well as the one that was outside from the start.
  for (int32_t id : workers_->Persons())
    EXPECT_EQ(Game::cWorkersController::FindPersonObject(id)->state, Map::kPersonIdle);
}

TEST_F(WorkersControllerTest, WithNoExitPointTheWorkerWalksToTheBarnDoor) {
  cPerson* worker = Spawn(barn_->GetSupportPoint(0));
  // Everything below the barn blocked: every drawn exit point fails.
  GetPathFinder()->MarkRect(1, 0, {300, 370}, {720, 420}, true);
  workers_->SendWorkerOut(worker->GetId());
  EXPECT_EQ(worker->state, Map::kPersonWalking);
  const PathPoints& path = worker->mover.Points();
  // Must stop the test when the path is empty, since the lines below read the point at Count() -
  // 1, which would then be index -1.
  ASSERT_GT(path.Count(), 0);
  EXPECT_NEAR(path.At(path.Count() - 1).x, 500, 5);
  EXPECT_NEAR(path.At(path.Count() - 1).y, 340, 5);
}

TEST_F(WorkersControllerTest, SendAllWorkersToTheExit) {
  rules_fixture::EventJournal journal({kEventWorkerSent});
  Map::cObject* exit = AddPlain("decor", "exit", 900, 600);
  // One worker stands outside and one is hidden in the barn, so both ways of setting out are
  // covered; the hidden one must also be made visible.
  cPerson* a = SpawnOutside({200, 200});
  cPerson* b = Spawn(barn_->GetSupportPoint(0));
  workers_->SendAllWorkersTo(exit->GetId());
  EXPECT_EQ(journal.Ids(), (std::vector<int>{kEventWorkerSent, kEventWorkerSent}));
  for (cPerson* p : {a, b}) {
    EXPECT_EQ(p->state, Map::kPersonWalking);
    EXPECT_EQ(p->targetId, exit->GetId());
    EXPECT_FALSE(p->IsHidden());
  }
}

TEST_F(WorkersControllerTest, ReachabilityFromHomeAndFromPersons) {
  Subject* subject = AddSubject(200, 300);
  // Asking from the home still needs a worker to exist: with none spawned the answer is false,
  // although the way from the barn is open.
  EXPECT_FALSE(workers_->IsReachable(subject->GetId(), true, 0, false));  // no worker yet
  cPerson* worker = Spawn(barn_->GetSupportPoint(0));
  EXPECT_TRUE(workers_->IsReachable(subject->GetId(), true, 0, false));
  EXPECT_TRUE(workers_->IsReachable(subject->GetId(), false, 0, true));
  worker->state = Map::kPersonWorking;
  // The last argument limits the question to free persons. The only worker is busy, so the answer
  // is false here and true on the next line, where busy ones count too.
  EXPECT_FALSE(workers_->IsReachable(subject->GetId(), false, 0, true));
  EXPECT_TRUE(workers_->IsReachable(subject->GetId(), false, 0, false));
  EXPECT_FALSE(workers_->IsReachable(9999, true, 0, false));
  GetPathFinder()->MarkRect(1, 0, {150, 250}, {250, 350}, true);
  EXPECT_FALSE(workers_->IsReachable(subject->GetId(), true, 0, false));
}

TEST_F(WorkersControllerTest, TheControllerIsTheOperationsWorkersWhileItLives) {
  EXPECT_EQ(Game::GetPersonOperationWorkers(), workers_.get());
  EXPECT_EQ(Game::GetLevelWorkers(), workers_.get());
  // Set away from the base speed first, so that the check inside the block shows the new
  // controller resetting it from 0.3 to 0.1.
  SetWorkerSpeed(0.3f);
  {
    Game::cWorkersController another;
    EXPECT_FLOAT_EQ(GetWorkerSpeed(), 0.1f);  // back to the base speed
  }
  // The fixture's controller still lives here, but the end of the inner one leaves null: the
  // earlier controller is not put back.
  EXPECT_EQ(Game::GetPersonOperationWorkers(), nullptr);
}

}  // namespace
