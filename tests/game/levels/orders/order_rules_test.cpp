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
//   as a fresh marking of what stands would.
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
#include "game/objects/fire/fire.h"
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
#include "support/test_support.h"

namespace {

using Game::PersonOperation;

constexpr IntPair kObject{300, 340};
constexpr int kWalkAnimation = 2;
// Enough for any class's order to reach its workers (the ice objects wait
// for the fire brother's torch first), their walk and their work.
constexpr int kStageSteps = 600;
// A step of the level, in ms.
constexpr int32_t kStepMs = 25;
// The keys every object under test gets: a box, three support points below
// its obstacle (the classes whose work takes two workers send them to the
// first two), one second and one Food for each kind of work, the stages the
// classes that move on along targets need to take a first order, the
// jumping heart's landing place, an upgrade for the buildings and a broken
// way for the ways to mend.
std::string ObjectSection(const ObjectTypeRow& row) {
  std::string subType = row.subType;
  if (row.rule == SubTypeRule::kAny) subType = row.type;
  if (row.rule == SubTypeRule::kOther) subType = "other";
  std::string text = "[Obj]\ntype=" + std::string(row.type) + "\nsubType=" + subType +
                     "\nx=" + std::to_string(kObject.x) + "\ny=" + std::to_string(kObject.y) +
                     "\nboundXS=20\nboundYS=20\nsupportsAmount=3\nsupportY=30\nsupport1X=-20\n"
                     "support1Y=30\nsupport2X=20\nsupport2Y=30\nisObstacle=1\nobstacleXS=10\n"
                     "obstacleYS=8\n";
  for (int kind = 1; kind < kOperationKindCount; ++kind) {
    const std::string key = OperationTimes::GetTimeKey(kind);
    text += key + "=1000\n" + key + "_Food=1\n";
  }
  return text +
         "targetX0=400\ntargetY0=340\nstagesMax=2\ntarget1X=400\ntarget1Y=340\n"
         "target2X=500\ntarget2Y=340\ntargetPosX=400\ntargetPosY=340\nupgradeLevelMax=1\n"
         "isBroken=1\n";
}

// The barn, which takes its workers back in as they come home; the well
// next to it, the fire brother above it.
const char kHelpers[] =
    "[Barn]\ntype=building\nsubType=barn\nx=100\ny=300\nboundXS=40\nboundYS=30\nsupportY=40\n"
    "[Well]\ntype=well\nsubType=well\nx=160\ny=340\nboundXS=10\nboundYS=10\nsupportY=20\n"
    "Person_Repair_Time=200\n"
    "[Brother]\ntype=firebrother\nsubType=firebrother\nx=160\ny=220\nboundXS=10\nboundYS=10\n"
    "supportY=20\nPerson_Get_Resource_Time=200\n";

std::string PersonSection(const char* kind) {
  std::string text = std::string("[") + kind + "1]\ntype=person\nsubType=" + kind + "\n";
  for (int f = 0; f < 8; ++f) text += "move_anim" + std::to_string(f) + "=walk\n";
  return text;
}

// The ways an object leaves the map during a level.
enum class Leaving { kDelete, kDeleteWithChildren, kRemove, kStepSaysGone };
constexpr Leaving kLeavings[] = {Leaving::kDelete, Leaving::kDeleteWithChildren, Leaving::kRemove,
                                 Leaving::kStepSaysGone};
const char* LeavingName(Leaving leaving) {
  switch (leaving) {
    case Leaving::kDelete:
      return "Delete";
    case Leaving::kDeleteWithChildren:
      return "the map's DeleteWithChildren";
    case Leaving::kRemove:
      return "the map's Remove";
    default:
      return "its step saying it is gone";
  }
}

// The workers that reached the watched object (event 61), since cleared.
struct Arrivals : Game::cObserver {
  int32_t objectId = -1;
  std::vector<int32_t> ids;
  void OnEvent(const GameEvent& event) override {
    if (event.id == kEventPersonTripFinished && event.objectId != -1 && event.otherId == objectId)
      ids.push_back(event.objectId);
  }
  bool Has(int32_t id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
};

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
  static const ObjectTypeRow* RowOfClass(const char* className) {
    for (const ObjectTypeRow* row : OneRowPerClass())
      if (std::strcmp(row->className, className) == 0) return row;
    return nullptr;
  }

  void EndScene() {
    events_->RemoveObserver(&arrivals_);
    if (queue_) events_->RemoveObserver(queue_.get());
    if (workers_) events_->RemoveObserver(workers_.get());
    queue_.reset();
    workers_.reset();
    watched_ = -1;
  }

  // Who waits in the barn: four workers and one person of each other kind,
  // nobody, or only the persons the object's work takes (and two workers,
  // for the objects the helpers serve), which makes a scene quicker.
  enum class Crew { kEveryKind, kNobody, kForTheWork };

  // A level of its own: the barn (the level's own class, which takes its
  // workers back in) with the crew in it, the object of the row and the
  // helpers, loaded and linked as the level loader does; the well repaired
  // for a fire.
  // Null when the object is not a worked-on object. The object is watched
  // as it moves from then on.
  Map::cSubjectObject* StartScene(const ObjectTypeRow& row, Crew crew = Crew::kEveryKind) {
    EndScene();
    // The scene lies within 640 x 480: a grid of that size keeps the
    // searches of thousands of scenes short.
    map_load_test::LoadTest::StartLevel();
    map_ = GetMap();
    GetPathFinder()->LoadPathGrid({640, 480}, nullptr);
    store_->amounts = {{0, 100, 100, 100}};
    // Written only when it changes: a write empties the ini and path caches,
    // and the scenes of one class are many.
    if (const std::string map = ObjectSection(row) + kHelpers; map != writtenMap_) {
      WriteIni("map.ini", map);
      writtenMap_ = map;
    }
    // A barn under test is the workers' home itself.
    const bool barnUnderTest = std::strcmp(row.className, "Map::cBarn") == 0;
    if (!barnUnderTest) LoadMapObjectFromIni("map.ini", "Barn");
    LoadMapObjectFromIni("map.ini", "Obj");
    if (std::strcmp(row.type, "well") != 0) LoadMapObjectFromIni("map.ini", "Well");
    if (std::strcmp(row.type, "firebrother") != 0) LoadMapObjectFromIni("map.ini", "Brother");
    map_->LinkAll();
    workers_ = std::make_unique<Game::cWorkersController>();
    for (int id : {int{kEventPersonTripFinished}, int{kEventPersonLeftBarn}, 55})
      events_->Subscribe(id, workers_.get());
    queue_ = std::make_unique<Game::cOperationsQueue>();
    events_->Subscribe(kEventObjectDeleted, queue_.get());
    barn_ = Tagged(barnUnderTest ? "Obj" : "Barn");
    auto* object = dynamic_cast<Map::cSubjectObject*>(Tagged("Obj"));
    if (object) Watch(object->GetId());
    arrivals_ = Arrivals{};
    arrivals_.objectId = object ? object->GetId() : -1;
    events_->Subscribe(kEventPersonTripFinished, &arrivals_);
    if (crew == Crew::kNobody) return object;
    const IntPair door = barn_->GetSupportPoint(0);
    std::vector<std::string> kinds = {"Worker",  "Worker",   "Worker",   "Worker",
                                      "Warrior", "Exorcist", "Cracksman"};
    if (crew == Crew::kForTheWork && object) {
      const std::string kind =
          object->workerTypeName.Empty() ? "Worker" : object->workerTypeName.c_str();
      kinds.assign(std::max(object->workersNeeded, 1), kind);
      kinds.insert(kinds.end(), 2, "Worker");
    }
    for (const std::string& kind : kinds) workers_->SpawnPerson(door, kind.c_str(), -1, false);
    // Only fires draw on the well.
    if (auto* well = dynamic_cast<Map::cSubjectObject*>(map_->FindByTag("Well"));
        well && well != object && dynamic_cast<Map::cFire*>(object)) {
      EXPECT_TRUE(queue_->ToggleOrder(well->GetId()));
      EXPECT_TRUE(StepLevelUntil(
          [&] { return well->operation.state == PersonOperation::kIdle && AllFree(); },
          kStageSteps));
    }
    if (object) MakeReady(*object);
    return object;
  }

  // Classes that take orders only once the level has brought them there
  // are put in that state: the dragon awake, the water brother unlocked,
  // the fire brother a captive, the giant's bridge waiting for its builders,
  // the summer cage and the autumn chains opened, the witch within reach;
  // the jumping heart, out of the fog, jumps and lands.
  void MakeReady(Map::cSubjectObject& object) {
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
      EXPECT_TRUE(
          StepLevelUntil([&] { return heart->state == Map::cJumpingHeart::kLanded; }, kStageSteps))
          << "the heart lands";
      StepLevel();
    }
  }

  Map::cObject* Tagged(const char* tag) const { return map_->FindByTag(tag); }

  // The model's step: the map, the workers, the queue; then the watched
  // object's moves are looked at.
  void StepLevel() {
    Step();
    workers_->Update(kStepMs);
    queue_->Update();
    LookAtMoves();
  }
  template <class Condition>
  bool StepLevelUntil(Condition condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      StepLevel();
    }
    return condition();
  }

  void Watch(int32_t id) {
    watched_ = id;
    moved_ = false;
    if (const Map::cObject* object = map_->FindById(id)) {
      lastX_ = object->GetX();
      lastY_ = object->GetY();
    }
  }
  // An object that moved and stands still again has its obstacle cells
  // where a fresh marking would put them (while it moves, a class may keep
  // the place it goes to closed ahead of it).
  void LookAtMoves() {
    const Map::cObject* object = watched_ == -1 ? nullptr : map_->FindById(watched_);
    if (!object) return;
    if (object->GetX() != lastX_ || object->GetY() != lastY_) {
      moved_ = true;
    } else if (moved_) {
      moved_ = false;
      const std::vector<PathPoint> stale = StaleObstacleCells();
      if (!stale.empty())
        ADD_FAILURE() << "come to rest at (" << object->GetX() << ", " << object->GetY() << "), "
                      << stale.size() << " cells differ from a fresh marking, the first ("
                      << stale[0].x << ", " << stale[0].y << ")";
    }
    lastX_ = object->GetX();
    lastY_ = object->GetY();
  }

  Map::cPerson* Person(int32_t id) const { return Game::cWorkersController::FindPersonObject(id); }

  bool AllFree() const {
    for (int32_t id : workers_->Persons()) {
      const Map::cPerson* person = Person(id);
      if (person && !person->IsFree()) return false;
    }
    return true;
  }
  // The persons of the ids carry nothing, in their bags either.
  void ExpectEmptyHands(const std::vector<int32_t>& ids) const {
    for (int32_t id : ids) {
      const Map::cPerson* person = Person(id);
      if (!person) continue;
      EXPECT_EQ(person->cargoKind, kResourceNone) << "worker " << id << " carries a resource";
      EXPECT_EQ(person->goodsId, 0u) << "worker " << id << " carries goods";
    }
  }
  // Every worker of the order has reached the object since the order was
  // given (arrivals_ cleared then).
  bool AllArrived(const Map::cSubjectObject& object) const {
    const PersonOperation& operation = object.operation;
    if (operation.workers.Count() != operation.workersNeeded) return false;
    for (int32_t id : operation.workers)
      if (!arrivals_.Has(id)) return false;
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
  bool Planned(int32_t id) {
    return StepLevelUntil(
        [&] { return !Live(id) || Live(id)->operation.state != PersonOperation::kIdle; },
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
  static bool Working(const Map::cSubjectObject& object) {
    return object.operation.state == PersonOperation::kArrived ||
           object.operation.state == PersonOperation::kWorking;
  }

  // Each worker of the order lets it go (event 71); a walking one is sent
  // home first, as when he loses his way.
  void LetGo(Map::cSubjectObject& object, bool sendHome) {
    const std::vector<int32_t> ids = Hands(object);
    for (int32_t id : ids) {
      if (sendHome) workers_->SendHome(id, kWalkAnimation, true);
      GameEvent released(kEventWorkerReleased);
      released.objectId = id;
      released.otherId = object.GetId();
      SendGameEvent(released);
    }
  }
  static std::vector<int32_t> Hands(const Map::cSubjectObject& object) {
    return {object.operation.workers.begin(), object.operation.workers.end()};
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
  int32_t StateOf(int32_t id) const {
    const Map::cSubjectObject* object = Live(id);
    return object ? object->operation.state : PersonOperation::kIdle;
  }

  void Leave(int32_t id, Leaving leaving) {
    switch (leaving) {
      case Leaving::kDelete:
        Live(id)->Delete();
        break;
      case Leaving::kDeleteWithChildren:
        map_->DeleteWithChildren(id);
        break;
      case Leaving::kRemove:
        map_->Remove(id);
        break;
      case Leaving::kStepSaysGone:
        // What the map does with an object whose step answers that it is
        // gone: it is deleted with its children in the pass, and no Delete
        // (no event 25) comes first.
        Live(id)->SetFlag(Map::kFlagDeleted, true);
        break;
    }
  }

  // What a person sees of an object, and the store: gone or there, its
  // look, whether it is hidden, takes clicks, is finished, stands as an
  // obstacle and how many path cells it closes, which of its two effects
  // play, where it stands.
  struct Outcome {
    bool gone = false;
    int32_t animation = -1;
    bool hidden = false, clickable = false, finished = false, obstacle = false;
    int closedCells = 0;
    bool effects[2] = {false, false};
    IntPair at{};
    std::string held;
    friend bool operator==(const Outcome&, const Outcome&) = default;
  };
  // The path cells are counted over the whole grid only when asked for.
  Outcome OutcomeOf(int32_t id, bool cells = true) const {
    Outcome outcome;
    outcome.held = Held();
    const Map::cSubjectObject* object = Live(id);
    if (!object || object->IsDeleted()) {
      outcome.gone = true;
      return outcome;
    }
    outcome.animation = object->GetCurrentAnimation();
    outcome.hidden = object->IsHidden();
    outcome.clickable = object->HasFlag(Map::kFlagClickable);
    outcome.finished = object->finished;
    outcome.obstacle = object->IsObstacle();
    const cPathFinder* finder = GetPathFinder();
    for (int32_t y = 0; cells && finder && y < finder->Height(); ++y)
      for (int32_t x = 0; x < finder->Width(); ++x)
        if (finder->CellObstacleId(x, y, 0) == id) ++outcome.closedCells;
    for (int slot = 0; slot < 2; ++slot)
      outcome.effects[slot] = object->effects[slot] && !object->effects[slot]->IsFinished(false);
    outcome.at = object->GetIntPosition();
    return outcome;
  }
  static std::string Describe(const Outcome& o) {
    if (o.gone) return "gone, store " + o.held;
    char text[256];
    std::snprintf(text, sizeof text,
                  "look %d%s%s%s%s, %d cells closed, effects %d %d, at (%d, %d), store ",
                  o.animation, o.hidden ? " hidden" : "", o.clickable ? " clickable" : "",
                  o.finished ? " finished" : "", o.obstacle ? " obstacle" : "", o.closedCells,
                  o.effects[0], o.effects[1], o.at.x, o.at.y);
    return text + o.held;
  }
  // Steps until the object and the level rest: the object gone, or its
  // record idle or keeping its workers with nothing of its own pending,
  // every person free and the queue empty. The object's own timers (a
  // release, a fade, an effect dying out) then get `settleSteps` more, and
  // it must rest again.
  bool Rest(int32_t id, int settleSteps) {
    const auto resting = [&] {
      const Map::cSubjectObject* object = Live(id);
      const bool still = !object || ((object->operation.state == PersonOperation::kIdle ||
                                      object->operation.state == PersonOperation::kKept) &&
                                     !object->IsOwnOperationPending());
      return still && AllFree() && queue_->Count() == 0;
    };
    if (!StepLevelUntil(resting, 3 * kStageSteps)) return false;
    for (int i = 0; i < settleSteps; ++i) StepLevel();
    return StepLevelUntil(resting, 3 * kStageSteps);
  }
  // Steps `span` times; the last of those steps that changed what a person
  // sees of the object (0: none did). `lookChanges` is set when its look
  // changed on its own.
  int LastChange(int32_t id, int span, bool& lookChanges) {
    Outcome last = OutcomeOf(id, false);
    int changed = 0;
    for (int i = 1; i <= span; ++i) {
      StepLevel();
      const Outcome now = OutcomeOf(id, false);
      if (now == last) continue;
      lookChanges |= now.animation != last.animation;
      last = now;
      changed = i;
    }
    return changed;
  }

  // True when the work taken back while worked on ended as done.
  bool TakeBackAtEachStage(int32_t id, const std::string& held);
  // True when the record, done, was keeping its workers.
  bool TakeBackWhenDone(const ObjectTypeRow& row, int32_t doneState);

  Map::cObject* barn_ = nullptr;
  std::string writtenMap_;
  std::unique_ptr<Game::cOperationsQueue> queue_;
  Arrivals arrivals_;
  int32_t watched_ = -1;
  float lastX_ = 0.0f, lastY_ = 0.0f;
  bool moved_ = false;
};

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

// A work taken back at any step, from the arrival of its workers to its
// last step, ends either refunded with the object as it was before the
// order, or done with the object as the whole work leaves it, what it does
// included: the same look, obstacle and path cells, finished mark, effects
// and store, once everything rests. How long the object's own timers run
// on once the level rests is learnt from the object left alone and from
// its whole work. Under the sanitizers and in the whole program's run every
// fourth step is taken, a class's first one in turn.
TEST_F(OrderRulesTest, AWorkTakenBackAtAnyStepEndsFullyRefundedOrFullyDone) {
  constexpr int kSettleSpan = 8000 / kStepMs;
  const int stride = testing_support::kSanitizedBuild || testing_support::WholeProgramRun() ? 4 : 1;
  const auto working = [&](int32_t id) { return Live(id) && Working(*Live(id)); };
  int turn = 0, takenBack = 0;
  std::string refunded, done, both;
  for (const ObjectTypeRow* row : OneRowPerClass()) {
    SCOPED_TRACE(row->className);
    // Left alone.
    Map::cSubjectObject* object = StartScene(*row, Crew::kForTheWork);
    if (!object) continue;
    // An object that changes its look now and then by itself (an idle
    // variant after a random pause), left alone or after its work, is
    // compared without its look with the object as it is then.
    bool restless = false;
    int settle = LastChange(object->GetId(), kSettleSpan, restless);
    const Outcome before = OutcomeOf(object->GetId());
    // Ordered and given its whole time.
    object = StartScene(*row, Crew::kForTheWork);
    const int32_t wholeId = object->GetId();
    if (!Click(*object)) continue;
    if (!StepLevelUntil([&] { return !Live(wholeId) || working(wholeId); }, kStageSteps) ||
        !Live(wholeId))
      continue;
    int workSteps = 0;
    while (working(wholeId) && workSteps < 3 * kStageSteps) {
      StepLevel();
      ++workSteps;
    }
    EXPECT_TRUE(Rest(wholeId, 0)) << "the work run whole never comes to rest";
    bool restlessAfter = false;
    settle = std::max(settle, LastChange(wholeId, kSettleSpan, restlessAfter));
    const Outcome whole = OutcomeOf(wholeId);
    bool anyRefunded = false, anyDone = false;
    for (int k = turn++ % stride; k < workSteps; k += stride) {
      SCOPED_TRACE("taken back " + std::to_string(k) + " steps into the work");
      object = StartScene(*row, Crew::kForTheWork);
      const int32_t id = object->GetId();
      ASSERT_TRUE(Click(*object));
      ASSERT_TRUE(StepLevelUntil([&] { return working(id); }, kStageSteps));
      for (int i = 0; i < k && working(id); ++i) StepLevel();
      if (!working(id)) break;
      Live(id)->CancelOperation();
      ++takenBack;
      // What the work does may run on by its own timers for the rest of
      // the work's time.
      EXPECT_TRUE(Rest(id, workSteps - k + settle + 2)) << "never comes to rest";
      const Outcome after = OutcomeOf(id);
      const auto same = [&](const Outcome& a, Outcome b, bool lookChanges) {
        if (lookChanges) b.animation = a.animation;
        return a == b;
      };
      const bool asBefore = same(after, before, restless);
      const bool asWhole = same(after, whole, restlessAfter);
      anyRefunded |= asBefore;
      anyDone |= asWhole;
      if (!asBefore && !asWhole)
        ADD_FAILURE() << "neither refunded nor done:\n  before the order " << Describe(before)
                      << "\n  after the whole work " << Describe(whole) << "\n  taken back "
                      << Describe(after);
    }
    if (!anyRefunded && !anyDone) continue;
    std::string& list = anyRefunded && anyDone ? both : anyDone ? done : refunded;
    list += std::string(" ") + row->className;
  }
  std::printf(
      "%d works taken back.\nRefunded:%s\nDone:%s\nRefunded early in the work, done later:%s\n",
      takenBack, refunded.c_str(), done.c_str(), both.c_str());
}

// The level is won: the workers come out and, a moment later, walk to the
// exit (event 64 for each, as the workers controller sends them). A work
// its workers walk to or work on then ends as a take-back ends it: refunded
// unless it has taken effect, so that the store, which the resources score
// reads, holds what it would hold had the player taken the order back. The
// record lets its workers go their way to the exit, and the object takes no
// more orders.
TEST_F(OrderRulesTest, TheWinRefundsARunningWorkAsATakeBackDoesNoMore) {
  enum Stage { kWalking, kWorking };
  int refunded = 0, kept = 0;
  for (const ObjectTypeRow* row : OneRowPerClass()) {
    SCOPED_TRACE(row->className);
    for (const Stage stage : {kWalking, kWorking}) {
      SCOPED_TRACE(stage == kWalking ? "walking" : "working");
      Map::cSubjectObject* object = StartScene(*row, Crew::kForTheWork);
      const std::string held = Held();
      if (!object || !Click(*object)) break;
      const int32_t id = object->GetId();
      const auto reached = [&] {
        Map::cSubjectObject* live = Live(id);
        if (!live) return false;
        return stage == kWalking ? Walking(*live) && live->operation.arrived == 0 : Working(*live);
      };
      if (!StepLevelUntil([&] { return !Live(id) || reached(); }, kStageSteps) || !Live(id))
        continue;
      const bool tookEffect = stage == kWorking && Live(id)->WorkHasTakenEffect();
      const std::string paid = Held();
      const std::vector<int32_t> hands = Hands(*Live(id));
      workers_->SendAllWorkersOut();
      queue_->Clear();
      workers_->SendAllWorkersTo(barn_->GetId());
      EXPECT_EQ(Held(), tookEffect ? paid : held)
          << (tookEffect ? "a work that has taken effect is refunded" : "not refunded");
      (tookEffect ? kept : refunded) += 1;
      if (Map::cSubjectObject* live = Live(id)) {
        EXPECT_TRUE(live->finished);
        for (int32_t worker : hands) {
          EXPECT_FALSE(live->operation.HasWorker(worker)) << "the record keeps a worker";
          const Map::cPerson* person = Person(worker);
          EXPECT_TRUE(person && person->targetId == barn_->GetId())
              << "worker " << worker << " does not walk to the exit";
        }
      }
    }
  }
  std::printf("At the win, %d works refunded and %d that had taken effect kept paid.\n", refunded,
              kept);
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
    const bool takesOrders = object && Click(*object);
    object = StartScene(*row);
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

}  // namespace
