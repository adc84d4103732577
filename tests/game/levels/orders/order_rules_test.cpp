// The order rules over every map object class the factory registers that
// takes the player's orders, each in a level of its own with real workers,
// a working barn, the level's operations queue and the two objects other
// classes call on (a repaired well and a free fire brother):
// - an order taken back while queued (the second click), while its workers
//   walk, or once the first of two has arrived (event 71, a worker who lost
//   his way) goes back: refunded, its workers free with empty hands, the
//   object orderable; given again, its work starts only when every worker
//   has arrived, and runs its whole time;
// - taken back while the workers work, a work whose effects began at their
//   arrival (a fire going out, a ritual, a creature driven off) ends there
//   as done; any other goes back as above;
// - taken back just after the work ended, or while the work done keeps its
//   workers, nothing comes back and every worker goes free;
// - an object that leaves the map by any route (Delete, the map's deletion
//   with its children, removal, its own step saying it is gone) leaves the
//   operations queue; mid-work it sends its workers home with empty hands;
// - an obstacle that has moved and stands still again leaves the path grid
//   as a fresh marking of what stands would;
// - in the Normal mode an order while every person is busy is refused with
//   the sign, and the next one once a person is free is taken and worked;
// - an order handed on to the well or the fire brother whose object no
//   longer needs it leaves the queue unsent.
// The classes come from the factory's type table; a class that takes orders
// only once its level has brought it there is put in that state first
// (MakeReady), and a class that takes no order even so is named in the
// test's output and passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/levels/orders/order_rules_fixture.h"

namespace order_rules {

// The first order reaches each stage in turn; at each one it is taken back
// and the object ordered again. A stage the class passes through between two
// steps is not seen, and passed over; the stage of one worker arrived while
// others still walk is only the classes' whose work takes several. The work
// taken back while it runs goes back as an order not yet worked on does,
// unless the class says it has taken effect: then it ends there as done. The
// last order given again must start its work with every worker there, from
// nothing, and end.
bool OrderRulesTest::TakeBackAtEachStage(int32_t id, const std::string& held) {
  enum Stage { kQueued, kWalking, kOneArrived, kWorking };
  const char* kStageNames[] = {"queued", "walking", "one of several arrived", "working"};
  const auto state = [&] { return StateOf(id); };
  bool givenAgain = false;
  for (int stage = kQueued; stage <= kWorking; ++stage) {
    SCOPED_TRACE(kStageNames[stage]);
    if (stage == kOneArrived && Live(id) && Live(id)->workersNeeded < 2) continue;
    const auto reached = [&] {
      const Map::cSubjectObject* object = Live(id);
      if (!object) return false;
      const PersonOperation& operation = object->operation;
      switch (stage) {
        case kQueued:
          return Queued(*Live(id));
        case kWalking:
          return Walking(*Live(id)) && operation.arrived == 0;
        case kOneArrived:
          return operation.state == PersonOperation::kAssigned && operation.arrived > 0;
        default:
          return Working(*object);
      }
    };
    // Past the stage, or the work over (a class whose work ends between two
    // steps, or whose work done takes it off the map).
    const auto past = [&] {
      const Map::cSubjectObject* object = Live(id);
      if (!object) return true;
      const int32_t s = object->operation.state;
      const bool over = s == PersonOperation::kStopped || s == PersonOperation::kKept;
      switch (stage) {
        case kQueued:
          return over || s >= PersonOperation::kAssigned;
        case kWalking:
          return over || s >= PersonOperation::kArrived ||
                 (s == PersonOperation::kAssigned && object->operation.arrived > 0);
        case kOneArrived:
          return over || s >= PersonOperation::kArrived;
        default:
          return over || s == PersonOperation::kIdle;
      }
    };
    if (!StepLevelUntil([&] { return reached() || past(); }, kStageSteps)) {
      ADD_FAILURE() << "the order went nowhere; state " << state();
      return false;
    }
    if (!reached()) continue;
    Map::cSubjectObject& object = *Live(id);
    if (stage == kWorking) {
      if (givenAgain) {
        EXPECT_TRUE(AllArrived(object)) << "the work started before all arrived";
      }
      givenAgain = false;
    }
    const std::vector<int32_t> hands = Hands(object);
    const bool actsAtOnce = stage == kWorking && object.WorkHasTakenEffect();
    if (stage == kQueued)
      EXPECT_FALSE(Click(object)) << "the second click takes the order back";
    else if (stage == kWorking)
      object.CancelOperation();
    else
      LetGo(object, true);
    if (actsAtOnce) {
      EXPECT_EQ(state(), PersonOperation::kStopped) << "ended as done";
      // The object may leave the map once its work is done.
      EXPECT_TRUE(StepLevelUntil(
          [&] {
            return (state() == PersonOperation::kIdle || state() == PersonOperation::kKept) &&
                   AllFree();
          },
          kStageSteps));
      return true;
    }
    EXPECT_EQ(state(), PersonOperation::kIdle) << "the order goes back";
    EXPECT_EQ(Held(), held) << "what was paid comes back";
    ExpectEmptyHands(hands);
    const bool freed = StepLevelUntil([&] { return AllFree(); }, kStageSteps);
    EXPECT_TRUE(freed) << "a worker is left working";
    EXPECT_EQ(Held(), held);
    arrivals_.ids.clear();
    if (!freed || !Live(id) || !Click(*Live(id)) || !Planned(id)) {
      ADD_FAILURE() << "the object is not ordered again";
      return false;
    }
    givenAgain = true;
  }
  // The order given last starts its work with all its workers, from
  // nothing, and the work ends.
  if (!StepLevelUntil([&] { return !Live(id) || Working(*Live(id)); }, kStageSteps) || !Live(id)) {
    ADD_FAILURE() << "given again, the work never starts; state " << state();
    return false;
  }
  EXPECT_TRUE(AllArrived(*Live(id))) << "given again, the work started before all arrived";
  EXPECT_LE(Live(id)->operation.workTimer.current, 2 * kStepMs)
      << "given again, the work goes on from where it was taken back";
  EXPECT_TRUE(StepLevelUntil(
      [&] {
        return !Live(id) || state() == PersonOperation::kStopped ||
               state() == PersonOperation::kKept || state() == PersonOperation::kIdle;
      },
      kStageSteps))
      << "given again, the work never ends";
  return false;
}

TEST_F(OrderRulesTest, AnOrderTakenBackAtAnyStageLeavesTheObjectOrderableAndRefunded) {
  std::string passedOver, tried, endedAsDone;
  for (const ObjectTypeRow* row : OneRowPerClass()) {
    SCOPED_TRACE(row->className);
    Map::cSubjectObject* object = StartScene(*row);
    const std::string held = Held();
    if (!object || !Click(*object)) {
      passedOver += std::string(" ") + row->className;
      continue;
    }
    tried += std::string(" ") + row->className;
    if (TakeBackAtEachStage(object->GetId(), held))
      endedAsDone += std::string(" ") + row->className;
  }
  std::printf(
      "Ordered and taken back:%s\nTaken back while worked on, ended as done:%s\n"
      "Taking no plain order:%s\n",
      tried.c_str(), endedAsDone.c_str(), passedOver.c_str());
  for (const char* named : {"Map::cIceHouse ", "Map::cAutumnRock ", "Map::cFire ", "Map::cWell ",
                            "Map::cBrokenPathPatch ", "Map::cDragon ", "Map::cWaterBrother ",
                            "Map::cFireBrother ", "Map::cMegaBridge ", "Map::cSummerCage ",
                            "Map::cAutumnChains ", "Map::cJumpingHeart ", "Map::cWitch_47lvl "})
    EXPECT_NE((tried + " ").find(named), std::string::npos) << named;
  // Work that changes nothing that cannot be changed back never ends early.
  for (const char* named : {"Map::cBarn ", "Map::cOreGenerator ", "Map::cBrokenPathPatch ",
                            "Map::cFoodBush ", "Map::cMushroom "})
    EXPECT_EQ((endedAsDone + " ").find(named), std::string::npos) << named;
}

// The order runs until its record is in `doneState` (6, the step its work
// ended, or 1, its workers kept after it) and is taken back there: nothing
// comes back, and every worker goes free.
bool OrderRulesTest::TakeBackWhenDone(const ObjectTypeRow& row, int32_t doneState) {
  Map::cSubjectObject* object = StartScene(row);
  if (!object || !Click(*object)) return false;
  const int32_t id = object->GetId();
  if (!StepLevelUntil([&] { return !Live(id) || StateOf(id) == doneState; }, 3 * kStageSteps) ||
      !Live(id))
    return false;
  const bool keeps = Live(id)->operation.keepWorkers;
  const std::string held = Held();
  Live(id)->CancelOperation();
  EXPECT_EQ(Held(), held) << "a work done is not paid back";
  EXPECT_TRUE(StepLevelUntil([&] { return AllFree(); }, kStageSteps)) << "a worker is left working";
  return keeps;
}

// Only the classes whose work done keeps its workers come to state 1.
TEST_F(OrderRulesTest, AWorkTakenBackOnceDoneLetsEveryWorkerGo) {
  for (const ObjectTypeRow* row : OneRowPerClass()) {
    SCOPED_TRACE(row->className);
    bool keeps = false;
    {
      SCOPED_TRACE("just ended");
      keeps = TakeBackWhenDone(*row, PersonOperation::kStopped);
    }
    if (keeps) {
      SCOPED_TRACE("workers kept");
      TakeBackWhenDone(*row, PersonOperation::kKept);
    }
  }
}

// Whichever way it leaves, a queued object's entry goes with it; one left
// mid-work sends its workers home, carrying nothing of the work unless the
// work had taken effect. Mid-work each class leaves by one way, the ways
// taken in turn over the classes.
TEST_F(OrderRulesTest, AnObjectLeavingTheMapByAnyWayLeavesTheQueueAndSendsEveryWorkerHome) {
  int turn = 0;
  for (const ObjectTypeRow* row : OneRowPerClass()) {
    SCOPED_TRACE(row->className);
    for (int way = 0; way < static_cast<int>(std::size(kLeavings)); ++way) {
      // Under the sanitizers each class leaves its queue by one way, the
      // ways taken in turn over the classes.
      if (testing_support::kSanitizedBuild && way != turn % static_cast<int>(std::size(kLeavings)))
        continue;
      const Leaving leaving = kLeavings[way];
      SCOPED_TRACE(std::string("queued, leaving by ") + LeavingName(leaving));
      Map::cSubjectObject* object = StartScene(*row);
      if (!object || !Click(*object)) break;
      const int32_t id = object->GetId();
      if (!queue_->Contains(id)) break;
      Leave(id, leaving);
      ASSERT_TRUE(StepLevelUntil([&] { return !map_->FindById(id); }, 2));
      EXPECT_FALSE(queue_->Contains(id));
      EXPECT_TRUE(StepLevelUntil([&] { return queue_->Count() == 0 && AllFree(); }, kStageSteps));
    }
    const Leaving leaving = kLeavings[turn % std::size(kLeavings)];
    SCOPED_TRACE(std::string("working, leaving by ") + LeavingName(leaving));
    Map::cSubjectObject* object = StartScene(*row);
    if (!object || !Click(*object)) continue;
    const int32_t id = object->GetId();
    if (!StepLevelUntil([&] { return Live(id) && Working(*Live(id)); }, kStageSteps)) continue;
    ++turn;
    const std::vector<int32_t> hands = Hands(*Live(id));
    // What a work gives as it begins (a heart to its bearer) stays given.
    const bool tookEffect = Live(id)->WorkHasTakenEffect();
    Leave(id, leaving);
    ASSERT_TRUE(StepLevelUntil([&] { return !map_->FindById(id); }, 2));
    if (!tookEffect) ExpectEmptyHands(hands);
    EXPECT_FALSE(queue_->Contains(id));
    EXPECT_TRUE(StepLevelUntil([&] { return AllFree(); }, kStageSteps));
    EXPECT_TRUE(StaleObstacleCells().empty());
  }
}

// In the Normal mode an order given while every person is busy is refused,
// and the player sees it: the refusal sign plays over the object, nothing
// is paid and nothing is queued. The persons then come free where their
// work left them, outside: the next click is taken and its work starts (the
// classes that take their workers from the barn have them walk in first).
// A class that takes no order even with its workers free is passed over.
TEST_F(OrderRulesTest, AnOrderWhileEveryPersonIsBusyIsRefusedWithTheSignAndTheNextOnceFreeIsTaken) {
  ASSERT_EQ(GetPlayerProfile().mode, kGameModeNormal);
  constexpr IntPair kOutside{180, 420};
  const auto setBusy = [&](bool busy) {
    for (int32_t id : workers_->Persons())
      if (Map::cPerson* person = Game::cWorkersController::FindPersonObject(id)) {
        person->state = busy ? Map::kPersonIdle : Map::kPersonFree;
        person->inHome = false;
        person->SetHidden(false);
        person->SetPositionFromPoint(kOutside);
      }
  };
  for (const ObjectTypeRow* row : OneRowPerClass()) {
    SCOPED_TRACE(row->className);
    Map::cSubjectObject* object = StartScene(*row);
    // Under the sanitizers the next click is tried only on the classes that
    // take their workers from the barn.
    const bool tryNext =
        object && (!testing_support::kSanitizedBuild || object->TakesWorkersTogether());
    const bool takesOrders = tryNext && Click(*object);
    if (tryNext) object = StartScene(*row);
    if (!object) continue;
    // A building is broken, and has no upgrade levels, as most have.
    if (auto* building = dynamic_cast<Map::cBuilding*>(object)) {
      building->SetState(Map::kBuildingBroken, false);
      building->upgradeLevelMax = 0;
    }
    const std::string held = Held();
    setBusy(true);
    const bool taken = Click(*object);
    const bool shown = object->GetSignToDraw() == Map::cSubjectObject::Sign::kNoAnimated;
    setBusy(false);
    EXPECT_FALSE(taken) << "taken while every person is busy";
    EXPECT_FALSE(queue_->IsQueued(object->GetId()));
    EXPECT_EQ(Held(), held) << "nothing is paid";
    if (!taken && !shown) {
      EXPECT_FALSE(Click(*object)) << "refused without the sign";
      continue;
    }
    if (!takesOrders) continue;
    const int32_t id = object->GetId();
    EXPECT_TRUE(Click(*object)) << "refused with every person free";
    EXPECT_TRUE(StepLevelUntil(
        [&] {
          const int32_t state = StateOf(id);
          return !Live(id) || state >= PersonOperation::kArrived || state == PersonOperation::kKept;
        },
        2 * kStageSteps))
        << "taken with every person free, the work never starts; state " << StateOf(id);
  }
}

// A fire whose put-out waits in the queue for a free worker is put out by
// the drums meanwhile: its entry goes at once, no longer needed, rather than
// wait for the fire's fade (a worker freed then would walk to a fire going
// out); its own step ends it, no Delete comes first (the barn is heard
// again only with the queue empty).
TEST_F(OrderRulesTest, AFireTheDrumsPutOutWhileItsOrderWaitsLeavesTheQueue) {
  const ObjectTypeRow* row = RowOfClass("Map::cFire");
  ASSERT_NE(row, nullptr);
  auto* fire = dynamic_cast<Map::cFire*>(StartScene(*row, Crew::kNobody));
  ASSERT_NE(fire, nullptr);
  const int32_t id = fire->GetId();
  ASSERT_TRUE(fire->QueueExtinguish(-1));
  for (int i = 0; i < 4; ++i) StepLevel();
  ASSERT_TRUE(queue_->Contains(id)) << "no worker is free: the order waits";
  SendGameEvent(GameEvent(kEventDrumsSounded));
  StepLevel();
  EXPECT_FALSE(queue_->Contains(id)) << "the put-out of a fire going out waits on";
  EXPECT_EQ(fire->operation.state, PersonOperation::kIdle);
  ASSERT_TRUE(StepLevelUntil([&] { return !map_->FindById(id); }, kStageSteps));
  EXPECT_FALSE(queue_->Contains(id));
  EXPECT_EQ(queue_->Count(), 0);
}

// In the Multiclick and NoTime modes an order waits in the queue for a
// free worker. What the well's water or the fire brother's torch is drawn
// for may go meanwhile: rain puts the fire out, the ice object leaves the
// map. The drawing then leaves the queue unsent, refunded at once, and no
// worker goes for it once one is free.
TEST_F(OrderRulesTest, AHandedOnOrderWhoseObjectNoLongerNeedsItLeavesTheQueueUnsent) {
  const auto setBusy = [&](bool busy) {
    for (int32_t id : workers_->Persons())
      if (Map::cPerson* person = Game::cWorkersController::FindPersonObject(id))
        person->state = busy ? Map::kPersonIdle : Map::kPersonFree;
  };
  struct Case {
    const char* className;
    const char* helper;
  };
  for (const int mode : {kGameModeMulticlick, kGameModeNoTime}) {
    SCOPED_TRACE(mode == kGameModeMulticlick ? "Multiclick" : "NoTime");
    for (const Case& test : {Case{"Map::cFire", "Well"}, Case{"Map::cIceHouse", "Brother"}}) {
      SCOPED_TRACE(test.className);
      GetPlayerProfile().mode = mode;
      const ObjectTypeRow* row = RowOfClass(test.className);
      ASSERT_NE(row, nullptr);
      Map::cSubjectObject* object = StartScene(*row);
      auto* helper = dynamic_cast<Map::cSubjectObject*>(Tagged(test.helper));
      ASSERT_TRUE(object && helper);
      const int32_t helperId = helper->GetId();
      const std::string held = Held();
      setBusy(true);
      ASSERT_TRUE(Click(*object)) << "handed on";
      ASSERT_TRUE(StepLevelUntil([&] { return queue_->Contains(helperId); }, kStageSteps))
          << "the drawing waits for a worker";
      EXPECT_NE(Held(), held) << "the drawing is paid";
      if (dynamic_cast<Map::cFire*>(object))
        SendGameEvent(GameEvent(kEventDrumsSounded));
      else
        object->Delete();
      StepLevel();
      EXPECT_FALSE(queue_->Contains(helperId)) << "the drawing for nothing waits on";
      EXPECT_EQ(Held(), held) << "the drawing for nothing is not refunded at once";
      setBusy(false);
      const bool sent = StepLevelUntil(
          [&] { return !helper->operation.workers.Empty() || !AllFree(); }, kStageSteps);
      EXPECT_FALSE(sent) << "a worker goes for nothing";
      EXPECT_EQ(Held(), held);
    }
  }
}

}  // namespace order_rules
