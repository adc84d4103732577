#pragma once
// The fire and well tests' common ground, on the gathered objects' fixture
// (workers, queue and map effects as stand-ins): a hint arrow that notes its
// targets, a journal of the fire family's events, a level with a well and
// fires from one map.ini, and the steps of the water's road: the well's
// repair, a drawing at the well and the worker's arrival at the fire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/map_interfaces.h"
#include "game/objects/fire/fire.h"
#include "game/objects/fire/fire_house.h"
#include "game/objects/fire/well.h"
#include "game/objects/gathering/gathering_fixture.h"

namespace fire_test {

// The hint arrow (type "icon", subType "objectHintMarker").
class HintMarkerProbe : public Map::cObject, public IObjectHintMarker {
 public:
  HintMarkerProbe() {
    SetType("icon");
    SetSubType("objectHintMarker");
  }
  bool AddTarget(int32_t objectId, bool) override {
    targets.push_back(objectId);
    return true;
  }
  void* FindInterface(NameId id) override {
    return id == IObjectHintMarker::kInterface ? static_cast<IObjectHintMarker*>(this)
                                               : Map::cObject::FindInterface(id);
  }
  std::vector<int32_t> targets;
};

// A well (repaired in 800 ms for 4 Ore, water drawn in 600 ms), two fires
// (put out in T = 5000 and 1000 ms, each for 3 Food) and a burning house
// (put out in 1000 ms for 3 Food, repaired in 1400 ms for 2 Ore).
inline const char kLevelIni[] =
    "[Well]\ntype=well\nsubType=well\nx=100\ny=600\nlayer=2\nanim0=walk\nanim1=glow\n"
    "Person_Repair_Time=800\nPerson_Repair_Time_Ore=4\nPerson_Get_Resource_Time=600\n"
    "workerType=Warrior\n"
    "[Fire1]\ntype=fireforwell\nsubType=fire\nx=400\ny=300\nanim0=walk\nanim1=glow\n"
    "isObstacle=1\nobstacleXS=10\nobstacleYS=10\n"
    "Person_Repair_Time=5000\nPerson_Repair_Time_Food=3\n"
    "[Fire2]\ntype=fireforwell\nsubType=fire\nx=500\ny=300\nanim0=walk\nanim1=glow\n"
    "Person_Repair_Time=1000\nPerson_Repair_Time_Food=3\n"
    "[House]\ntype=firehouse\nsubType=house\nx=700\ny=300\nanim0=walk\nanim1=glow\nanim2=walk\n"
    "Person_Repair_Time=1000\nPerson_Repair_Time_Food=3\n"
    "Person_Get_Resource_Time=1400\nPerson_Get_Resource_Time_Ore=2\n";

class FireTest : public gathering_test::GatheringTest {
 protected:
  void SetUp() override {
    GatheringTest::SetUp();
    journal.reset();
    journal.emplace(std::initializer_list<int>{kEventActionCompleted, kEventProgressWorkStarted,
                                               kEventFireWorkStarted, kEventFirePutOut,
                                               kEventObjectDeleted});
    Write("map.ini", kLevelIni);
  }

  // The player's order on a fire: true when the fire was handed to the
  // well (the model queues nothing either way).
  bool OrderFire(Map::cFire& fire) {
    const size_t before = Events(kEventFireWorkStarted).size();
    EXPECT_FALSE(fire.RequestOperation(true));
    return Events(kEventFireWorkStarted).size() > before;
  }
  // Orders the repair, lets its worker arrive and steps to its end.
  void Repair(Map::cWell& well) {
    ASSERT_TRUE(Order(well));
    Arrive(well);
    ASSERT_GE(StepUntil([&] { return well.IsRepaired(); }), 0);
    Step(50);
  }
  // The queue serves the well, the worker arrives and draws water, and the
  // well hands the worker on; its id.
  int32_t DrawWater(Map::cWell& well) {
    EXPECT_TRUE(well.busy);
    well.CallWorkers();
    const int32_t worker = well.operation.workers.At(0);
    Arrive(well);
    EXPECT_EQ(well.arrivedWorkers.At(0), worker);
    EXPECT_GE(StepUntil([&] { return well.arrivedWorkers.Empty(); }), 0);
    return worker;
  }
  // One worker of the operation arrives (event 61).
  static void ArriveOne(Map::cSubjectObject& object, int32_t workerId) {
    GameEvent arrived(kEventPersonTripFinished);
    arrived.objectId = workerId;
    arrived.otherId = object.GetId();
    SendGameEvent(arrived);
  }
  static void Rain() { SendGameEvent(GameEvent(kEventDrumsSounded)); }
  // The alpha of the first thing the object draws; -1 for nothing.
  int DrawnAlpha(Map::cObject& object) {
    MapDrawContext context;
    context.target = map_;
    const std::vector<sVertexXYZDST2> drawn = DrawnVertices([&] { object.Draw(context); });
    return drawn.empty() ? -1 : static_cast<int>(drawn[0].diffuse >> 24);
  }
  // The queue serves the fire with the worker the well handed on, who
  // arrives.
  static void BringWater(Map::cFire& fire) {
    fire.CallWorkers();
    Arrive(fire);
  }
  int Food() const { return store->amounts[kResourceFood]; }
};

}  // namespace fire_test
