#pragma once
// The gate and cave tests' common ground, on the gathered objects' fixture
// (workers, queue and map effects as stand-ins): a path finder that notes
// the obstacle marks, a journal of the family's events, a level with an arm
// and its door, an appearing obstacle, a cave block and two covers from one
// map.ini, and persons as plain map objects that tests move about.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objects/gates/appear_obstacle.h"
#include "game/objects/gates/arm.h"
#include "game/objects/gates/arm_door.h"
#include "game/objects/gates/cave.h"
#include "game/objects/gathering/gathering_fixture.h"

namespace gates_test {

// The door's animation ("glow") lasts 200 ms; its rectangle spans 480..520
// by 380..420. The appearing obstacle's spans 585..615 by 285..315.
inline const char kLevelIni[] =
    "[Door]\ntype=brokenPath\nsubType=armdoor\nx=500\ny=400\nanim0=glow\n"
    "isObstacle=1\nobstacleXS=20\nobstacleYS=20\ncloseTimeout=1000\n"
    "effectName=DoorDust\neffectOffsetX=5\neffectOffsetY=-10\n"
    "[Arm]\ntype=arm\nsubType=lever\nx=300\ny=400\nanim0=walk\nanim1=walk\nanim3=glow\n"
    "doortag=Door\nPerson_Repair_Time=800\nPerson_Repair_Time_Ore=2\n"
    "Person_Get_Resource_Time=400\n"
    "[Appear]\ntype=appear_obstacle\nsubType=simple\nx=600\ny=300\nanim0=walk\n"
    "obstacleXS=15\nobstacleYS=15\nhandlerName=Arm\neffectName=Smoke\nsoundKey=Rocks\n"
    "personVisibleState=12\nPerson_Get_Resource_Time=600\nPerson_Get_Resource_Time_Gold=1\n"
    "[Block]\ntype=caveblock\nsubType=rock\nx=200\ny=200\nanim0=walk\nisObstacle=1\n"
    "obstacleXS=10\nobstacleYS=10\nPerson_Repair_Time=700\nPerson_Repair_Time_Food=1\n"
    "[Cover]\ntype=cavecover\nsubType=cover\nx=200\ny=180\nanim0=walk\nblockname=Block\n"
    "[Elsewhere]\ntype=cavecover\nsubType=cover\nx=260\ny=180\nanim0=walk\nblockname=Other\n";

class GatesTest : public gathering_test::GatheringTest {
 protected:
  void SetUp() override {
    GatheringTest::SetUp();
    map_->SetPathFinder(&finder);
    journal.reset();
    journal.emplace(std::initializer_list<int>{kEventActionCompleted, kEventProgressWorkStarted,
                                               kEventObjectDeleted});
    Write("map.ini", kLevelIni);
  }

  // The arm and its door, the door first so that the arm finds it.
  void LoadArmAndDoor() {
    door = Load<Map::cArmDoor>("", "Door");
    arm = Load<Map::cArm>("", "Arm");
  }
  // The map object standing for a worker.
  map_test::TestObject* Person(int32_t id, float x, float y) { return Add(id, x, y); }
  void MoveTo(map_test::TestObject& person, float x, float y) {
    person.SetPosition(x, y);
    Step(25);
  }
  static void Send(int id, NameId tag = 0) {
    GameEvent event(id);
    event.tag = tag;
    SendGameEvent(event);
  }
  // The alpha of the first thing the object draws; -1 for nothing.
  int DrawnAlpha(Map::cObject& object) {
    MapDrawContext context;
    context.target = map_;
    const std::vector<sVertexXYZDST2> drawn = DrawnVertices([&] { object.Draw(context); });
    return drawn.empty() ? -1 : static_cast<int>(drawn[0].diffuse >> 24);
  }
  // Whether the last obstacle mark of the object set its rectangle.
  bool LastMarkSet(const Map::cObject& object) const {
    const std::string prefix = "mark " + std::to_string(object.GetId()) + " ";
    for (auto it = finder.calls.rbegin(); it != finder.calls.rend(); ++it)
      if (it->rfind(prefix, 0) == 0) return it->ends_with(" set");
    ADD_FAILURE() << "no mark";
    return false;
  }

  map_test::RecordingPathFinder finder;
  Map::cArm* arm = nullptr;
  Map::cArmDoor* door = nullptr;
};

}  // namespace gates_test
