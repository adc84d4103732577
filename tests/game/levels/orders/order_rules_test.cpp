// Two rules over every map object class the factory registers that takes
// the player's orders, each in a level of its own with real workers, the
// level's operations queue and the two objects other classes call on (a
// repaired well and a free fire brother):
// - an order taken back while queued (the second click) or while its
//   workers walk (event 71, a worker who lost his way) leaves the object
//   orderable and refunds what was paid; taken back while they work, the
//   work ends there as done (what it does has begun at their arrival) and
//   the object goes on as after its work, never left waiting;
// - an object that leaves the map while its workers work sends them home:
//   every worker is free again.
// The classes come from the factory's type table; a class that takes orders
// only once its level has brought it there is put in that state first
// (MakeReady), and a class that takes no order even so is named in the
// test's output and passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/workers/operations_queue.h"
#include "game/levels/workers/workers_fixture.h"
#include "game/map/load/map_load.h"
#include "game/map/load/object_types.h"
#include "game/map/path_finder.h"
#include "game/objects/bonuses/register_bonuses.h"
#include "game/objects/buildings/building.h"
#include "game/objects/buildings/register_buildings.h"
#include "game/objects/creatures/register_creatures.h"
#include "game/objects/decor/register_decor.h"
#include "game/objects/effects/register_effects.h"
#include "game/objects/fire/register_fire.h"
#include "game/objects/gates/register_gates.h"
#include "game/objects/gathering/register_gathering.h"
#include "game/objects/icons/register_icons.h"
#include "game/objects/level/brothers/dragon.h"
#include "game/objects/level/brothers/event_npcs.h"
#include "game/objects/level/brothers/register_brothers.h"
#include "game/objects/level/captives/autumn_chains.h"
#include "game/objects/level/captives/register_captives.h"
#include "game/objects/level/captives/summer_cage.h"
#include "game/objects/level/giant/mega_bridge.h"
#include "game/objects/level/giant/register_giant_classes.h"
#include "game/objects/level/hearts/moving_hearts.h"
#include "game/objects/level/hearts/register_hearts.h"
#include "game/objects/level/register_level_objects.h"
#include "game/objects/level/rollo/register_rollo_classes.h"
#include "game/objects/level/witches/register_witches.h"
#include "game/objects/level/witches/witch_47.h"
#include "game/objects/persons/person.h"
#include "game/objects/stones/register_stones.h"
#include "game/objects/together/register_together.h"
#include "game/objects/ways/register_ways.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"

namespace {

using Game::PersonOperation;

constexpr IntPair kBarn{100, 300};
constexpr IntPair kObject{300, 340};
constexpr int kWalkAnimation = 2;
// Enough for any class's order to reach its workers (the ice objects wait
// for the fire brother's torch first), their walk and their work.
constexpr int kStageSteps = 600;

// The keys every object under test gets: a box, a support point below its
// obstacle, one second and one Food for each kind of work, the stages the
// classes that move on along targets need to take a first order, an
// upgrade for the buildings and a broken way for the ways to mend.
std::string ObjectSection(const ObjectTypeRow& row) {
  std::string subType = row.subType;
  if (row.rule == SubTypeRule::kAny) subType = row.type;
  if (row.rule == SubTypeRule::kOther) subType = "other";
  std::string text = "[Obj]\ntype=" + std::string(row.type) + "\nsubType=" + subType +
                     "\nx=" + std::to_string(kObject.x) + "\ny=" + std::to_string(kObject.y) +
                     "\nboundXS=20\nboundYS=20\nsupportY=30\nisObstacle=1\nobstacleXS=10\n"
                     "obstacleYS=8\n";
  for (int kind = 1; kind < kOperationKindCount; ++kind) {
    const std::string key = OperationTimes::GetTimeKey(kind);
    text += key + "=1000\n" + key + "_Food=1\n";
  }
  return text +
         "targetX0=400\ntargetY0=340\nstagesMax=2\ntarget1X=400\ntarget1Y=340\n"
         "target2X=500\ntarget2Y=340\nupgradeLevelMax=1\nisBroken=1\n";
}

// The well next to the barn, the fire brother above it.
const char kHelpers[] =
    "[Well]\ntype=well\nsubType=well\nx=160\ny=340\nboundXS=10\nboundYS=10\nsupportY=20\n"
    "Person_Repair_Time=200\n"
    "[Brother]\ntype=firebrother\nsubType=firebrother\nx=160\ny=220\nboundXS=10\nboundYS=10\n"
    "supportY=20\nPerson_Get_Resource_Time=200\n";

std::string PersonSection(const char* kind) {
  std::string text = std::string("[") + kind + "1]\ntype=person\nsubType=" + kind + "\n";
  for (int f = 0; f < 8; ++f) text += "move_anim" + std::to_string(f) + "=walk\n";
  return text;
}

class OrderRulesTest : public workers_test::WorkersTest {
 protected:
  void SetUp() override {
    WorkersTest::SetUp();
    WriteIni("data/balance.ini", "[Worker]\nvel=0.4\n");
    WriteIni("data/person/persons.ini", PersonSection("Worker") + PersonSection("Warrior") +
                                            PersonSection("Exorcist") + PersonSection("Cracksman"));
    Map::RegisterBuildingClasses();
    Map::RegisterLevelObjectClasses();
    Map::RegisterHeartsClasses();
    Map::RegisterGiantClasses();
    Map::RegisterBrothersClasses();
    Map::RegisterRolloClasses();
    Map::RegisterWitchClasses();
    Map::RegisterEffectClasses();
    Map::RegisterIconClasses();
    Map::RegisterBonusClasses();
    Map::RegisterGatheringClasses();
    Map::RegisterFireClasses();
    Map::RegisterGatesClasses();
    Map::RegisterWaysClasses();
    Map::RegisterCreatureClasses();
    Map::RegisterStonesClasses();
    Map::RegisterTogetherClasses();
    Map::RegisterDecorClasses();
    Map::RegisterCaptivesClasses();
    // The workers fixture's barn and controller belong to its first level.
    events_->RemoveObserver(workers_.get());
    workers_.reset();
  }
  void TearDown() override {
    EndScene();
    WorkersTest::TearDown();
  }

  // One class of every maker the type table joins to a registered class.
  static std::vector<const ObjectTypeRow*> OneRowPerClass() {
    std::vector<const ObjectTypeRow*> rows;
    for (const ObjectTypeRow& row : ObjectTypeRows()) {
      if (!FindObjectMaker(row)) continue;
      const bool seen = std::any_of(rows.begin(), rows.end(), [&](const ObjectTypeRow* r) {
        return std::strcmp(r->className, row.className) == 0;
      });
      if (!seen) rows.push_back(&row);
    }
    return rows;
  }

  void EndScene() {
    if (queue_) events_->RemoveObserver(queue_.get());
    if (workers_) events_->RemoveObserver(workers_.get());
    queue_.reset();
    workers_.reset();
  }

  // A level of its own: the barn, four workers and one person of each other
  // kind in it, the object of the row and the helpers, loaded and linked as
  // the level loader does; the well repaired. Null when the object is not
  // a worked-on object.
  Map::cSubjectObject* StartScene(const ObjectTypeRow& row) {
    EndScene();
    StartLevel();
    store_->amounts = {{0, 100, 100, 100}};
    barn_ = AddPlain("building", "barn", kBarn.x, kBarn.y, {40, 30});
    barn_->SetSupportOffset(0, {0, 40});
    WriteIni("map.ini", ObjectSection(row) + kHelpers);
    LoadMapObjectFromIni("map.ini", "Obj");
    if (std::strcmp(row.type, "well") != 0) LoadMapObjectFromIni("map.ini", "Well");
    if (std::strcmp(row.type, "firebrother") != 0) LoadMapObjectFromIni("map.ini", "Brother");
    map_->LinkAll();
    workers_ = std::make_unique<Game::cWorkersController>();
    for (int id : {int{kEventPersonTripFinished}, int{kEventPersonLeftBarn}, 55})
      events_->Subscribe(id, workers_.get());
    queue_ = std::make_unique<Game::cOperationsQueue>();
    events_->Subscribe(kEventObjectDeleted, queue_.get());
    const IntPair door = barn_->GetSupportPoint(0);
    for (const char* kind :
         {"Worker", "Worker", "Worker", "Worker", "Warrior", "Exorcist", "Cracksman"})
      workers_->SpawnPerson(door, kind, -1, false);
    if (auto* well = dynamic_cast<Map::cSubjectObject*>(map_->FindByTag("Well"));
        well && well != Tagged("Obj")) {
      EXPECT_TRUE(queue_->ToggleOrder(well->GetId()));
      EXPECT_TRUE(StepLevelUntil(
          [&] { return well->operation.state == PersonOperation::kIdle && AllFree(); },
          kStageSteps));
    }
    auto* object = dynamic_cast<Map::cSubjectObject*>(Tagged("Obj"));
    if (object) MakeReady(*object);
    return object;
  }

  // Classes that take orders only once the level has brought them there
  // are put in that state: the dragon awake, the water brother unlocked,
  // the fire brother a captive, the giant's bridge waiting for its builders,
  // the summer cage and the autumn chains opened, the jumping heart landed.
  static void MakeReady(Map::cSubjectObject& object) {
    if (auto* dragon = dynamic_cast<Map::cDragon*>(&object)) dragon->state = Map::cDragon::kAwake;
    if (auto* water = dynamic_cast<Map::cWaterBrother*>(&object)) water->unlocked = true;
    if (auto* fire = dynamic_cast<Map::cFireBrother*>(&object))
      fire->state = Map::cFireBrother::kCaptive;
    if (auto* bridge = dynamic_cast<Map::cMegaBridge*>(&object))
      bridge->state = Map::cMegaBridge::kDestructed;
    if (auto* cage = dynamic_cast<Map::cSummerCage*>(&object)) {
      cage->state = Map::cSummerCage::kFreed;
      cage->SetFlag(Map::kFlagClickable, true);
    }
    if (auto* chains = dynamic_cast<Map::cAutumnChains*>(&object)) {
      chains->state = Map::cAutumnChains::kUnchained;
      chains->SetFlag(Map::kFlagClickable, true);
    }
    if (auto* witch = dynamic_cast<Map::cWitch_47lvl*>(&object))
      witch->SetFlag(Map::kFlagClickable, true);
    if (auto* heart = dynamic_cast<Map::cJumpingHeart*>(&object)) {
      heart->state = Map::cJumpingHeart::kLanded;
      heart->SetFlag(Map::kFlagClickable, true);
    }
  }

  Map::cObject* Tagged(const char* tag) const { return map_->FindByTag(tag); }

  // The model's step: the map, the workers, the queue.
  void StepLevel() {
    Step();
    workers_->Update(25);
    queue_->Update();
  }
  template <class Condition>
  bool StepLevelUntil(Condition condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      StepLevel();
    }
    return condition();
  }

  bool AllFree() const {
    for (int32_t id : workers_->Persons()) {
      const Map::cPerson* person = Game::cWorkersController::FindPersonObject(id);
      if (person && !person->IsFree()) return false;
    }
    return true;
  }

  // The player's click on the object; true when the order was taken: queued,
  // or handed on with the yes sign.
  bool Click(Map::cSubjectObject& object) {
    object.lastSignYes = false;
    const bool queued = queue_->ToggleOrder(object.GetId());
    return queued || object.lastSignYes;
  }
  // A taken order's work is planned in time.
  bool Planned(Map::cSubjectObject& object) {
    return StepLevelUntil([&] { return object.operation.state != PersonOperation::kIdle; },
                          kStageSteps);
  }
  bool Queued(Map::cSubjectObject& object) const {
    return object.operation.state == PersonOperation::kRequested &&
           queue_->IsQueued(object.GetId());
  }
  bool Walking(Map::cSubjectObject& object) const {
    return object.operation.state == PersonOperation::kAssigned &&
           !object.operation.workers.Empty();
  }
  bool Working(Map::cSubjectObject& object) const {
    return object.operation.state == PersonOperation::kArrived ||
           object.operation.state == PersonOperation::kWorking;
  }

  // Each worker of the order lets it go (event 71); a walking one is sent
  // home first, as when he loses his way.
  void LetGo(Map::cSubjectObject& object, bool sendHome) {
    const std::vector<int32_t> ids(object.operation.workers.begin(),
                                   object.operation.workers.end());
    for (int32_t id : ids) {
      if (sendHome) workers_->SendHome(id, kWalkAnimation, true);
      GameEvent released(kEventWorkerReleased);
      released.objectId = id;
      released.otherId = object.GetId();
      SendGameEvent(released);
    }
  }

  std::string Held() const {
    std::string text;
    for (int32_t amount : store_->amounts.values) text += std::to_string(amount) + " ";
    return text;
  }

  // The object of the id while it is in the map (a class whose work done
  // takes it off the map is gone after its work), else null.
  Map::cSubjectObject* Live(int32_t id) const {
    return dynamic_cast<Map::cSubjectObject*>(map_->FindById(id));
  }

  void TakeBackAtEachStage(int32_t id, const std::string& held);

  Map::cObject* barn_ = nullptr;
  std::unique_ptr<Game::cOperationsQueue> queue_;
};

// The first order reaches each stage in turn; at each one it is taken back
// and the object ordered again. A stage the class passes through between two
// steps is not seen, and passed over. The work taken back while it runs ends
// as done: nothing comes back, the workers go free and the record is done;
// or, for a class whose work is one piece with another record's, it goes
// back whole as an order not yet worked on does.
void OrderRulesTest::TakeBackAtEachStage(int32_t id, const std::string& held) {
  enum Stage { kQueued, kWalking, kWorking };
  const char* kStageNames[] = {"queued", "walking", "working"};
  const auto state = [&] {
    const Map::cSubjectObject* object = Live(id);
    return object ? object->operation.state : PersonOperation::kIdle;
  };
  for (int stage = kQueued; stage <= kWorking; ++stage) {
    SCOPED_TRACE(kStageNames[stage]);
    const auto reached = [&] {
      Map::cSubjectObject* object = Live(id);
      return object && (stage == kQueued    ? Queued(*object)
                        : stage == kWalking ? Walking(*object)
                                            : Working(*object));
    };
    // Past the stage, or the work over (a class whose work ends between two
    // steps, or whose work done takes it off the map).
    const auto past = [&] {
      if (!Live(id)) return true;
      if (stage == kQueued) return state() >= PersonOperation::kAssigned;
      if (stage == kWalking) return state() >= PersonOperation::kArrived;
      return state() == PersonOperation::kStopped || state() == PersonOperation::kKept ||
             state() == PersonOperation::kIdle;
    };
    ASSERT_TRUE(StepLevelUntil([&] { return reached() || past(); }, kStageSteps))
        << "the order went nowhere; state " << state();
    if (!reached()) continue;
    Map::cSubjectObject& object = *Live(id);
    if (stage == kQueued)
      EXPECT_FALSE(Click(object)) << "the second click takes the order back";
    else
      LetGo(object, stage == kWalking);
    // A work that is one piece with another record's (the witch's fight
    // with the warrior and the exorcist) goes back whole even while it
    // runs: then as before its workers worked.
    const bool wentBack = stage == kWorking && state() == PersonOperation::kIdle;
    if (stage == kWorking && !wentBack) {
      EXPECT_EQ(state(), PersonOperation::kStopped) << "ended as done";
      // The object may leave the map once its work is done.
      EXPECT_TRUE(StepLevelUntil(
          [&] {
            return (state() == PersonOperation::kIdle || state() == PersonOperation::kKept) &&
                   AllFree();
          },
          kStageSteps));
      continue;
    }
    EXPECT_EQ(state(), PersonOperation::kIdle);
    EXPECT_EQ(Held(), held) << "what was paid comes back";
    ASSERT_TRUE(StepLevelUntil([&] { return AllFree(); }, kStageSteps));
    EXPECT_EQ(Held(), held);
    ASSERT_NE(Live(id), nullptr);
    ASSERT_TRUE(Click(*Live(id))) << "ordered again";
    ASSERT_TRUE(Planned(*Live(id))) << "ordered again, its work is planned";
  }
}

TEST_F(OrderRulesTest, AnOrderTakenBackAtAnyStageLeavesTheObjectOrderableAndRefunded) {
  std::string passedOver, tried;
  for (const ObjectTypeRow* row : OneRowPerClass()) {
    SCOPED_TRACE(row->className);
    Map::cSubjectObject* object = StartScene(*row);
    const std::string held = Held();
    if (!object || !Click(*object)) {
      passedOver += std::string(" ") + row->className;
      continue;
    }
    tried += std::string(" ") + row->className;
    TakeBackAtEachStage(object->GetId(), held);
  }
  std::printf("Ordered and taken back:%s\nTaking no plain order:%s\n", tried.c_str(),
              passedOver.c_str());
  for (const char* named : {"Map::cIceHouse ", "Map::cAutumnRock ", "Map::cFire ", "Map::cWell ",
                            "Map::cBrokenPathPatch ", "Map::cDragon ", "Map::cWaterBrother ",
                            "Map::cFireBrother ", "Map::cMegaBridge ", "Map::cSummerCage ",
                            "Map::cAutumnChains ", "Map::cJumpingHeart ", "Map::cWitch_47lvl "})
    EXPECT_NE((tried + " ").find(named), std::string::npos) << named;
}

TEST_F(OrderRulesTest, AnObjectLeavingTheMapMidWorkSendsEveryWorkerHome) {
  for (const ObjectTypeRow* row : OneRowPerClass()) {
    SCOPED_TRACE(row->className);
    Map::cSubjectObject* object = StartScene(*row);
    if (!object || !Click(*object)) continue;
    const int32_t id = object->GetId();
    if (!StepLevelUntil([&] { return Live(id) && Working(*Live(id)); }, kStageSteps)) continue;
    Live(id)->Delete();
    ASSERT_TRUE(StepLevelUntil([&] { return !map_->FindById(id); }, 2));
    EXPECT_TRUE(StepLevelUntil([&] { return AllFree(); }, kStageSteps));
    EXPECT_TRUE(StaleObstacleCells().empty());
  }
}

// In the Normal mode an order given while every person is busy is refused,
// and the player sees it: the refusal sign plays over the object, nothing
// is paid and nothing is queued. A class that takes no order even with its
// workers free is passed over.
TEST_F(OrderRulesTest, AnOrderWhileEveryPersonIsBusyIsRefusedWithTheSign) {
  ASSERT_EQ(GetPlayerProfile().mode, kGameModeNormal);
  const auto setBusy = [&](bool busy) {
    for (int32_t id : workers_->Persons())
      if (Map::cPerson* person = Game::cWorkersController::FindPersonObject(id))
        person->state = busy ? Map::kPersonIdle : Map::kPersonFree;
  };
  for (const ObjectTypeRow* row : OneRowPerClass()) {
    SCOPED_TRACE(row->className);
    Map::cSubjectObject* object = StartScene(*row);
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
    }
  }
}

}  // namespace
