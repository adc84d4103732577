#pragma once
// The order rules' fixture: every map object class the factory registers
// that takes the player's orders, each in a level of its own with real
// workers, a working barn, the level's workers controller and operations
// queue as the level build makes them (and, for a scene the level's rules
// play, its model and closing scene too) and the two objects other classes
// call on (a repaired well and a free fire brother); the scene's steps, the
// player's click, the stages of an order, and what a person sees of the
// object once the level rests: the map drawn into a draw capture, as the
// level checks see the finished frame. Every object wears
// looks the frame tells apart (each animation slot and frame its own
// colour), and every effect it owns plays a stream of particles until the
// object stops it, so that what it draws and which effects it keeps playing
// show on the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/anim/fx/fx_manager.h"
#include "engine/anim/fx/pyro_manager.h"
#include "engine/anim/fx/simple_pyro.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/render/pyro/pyro_library.h"
#include "game/levels/level_build.h"
#include "game/levels/level_controllers.h"
#include "game/levels/model/all_tasks_controller.h"
#include "game/levels/model/game_model.h"
#include "game/levels/model/install_level_model.h"
#include "game/levels/view/level_links.h"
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
#include "game/rules/level_balance.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace order_rules {

using Game::PersonOperation;

inline constexpr IntPair kObject{300, 340};
inline constexpr int kWalkAnimation = 2;
// Enough for any class's order to reach its workers (the ice objects wait
// for the fire brother's torch first), their walk and their work.
inline constexpr int kStageSteps = 600;
// A step of the level, in ms.
inline constexpr int32_t kStepMs = 25;
// The level number the scenes' controllers are made for.
inline constexpr int kSceneLevel = 1;
// The looks every object under test wears: slot s of its animation slots
// is "look<s>", a strip of kLookFrames frames of kLookSide square, each
// frame filled with LookColour(s, frame) but for a darker band down its
// left edge (a mirrored draw puts it on the right); played once over
// kLookPeriodMs, as a catalogue entry without flags is.
inline constexpr int kLookSlots = Map::kAnimationSlots, kLookFrames = 3, kLookSide = 24;
inline constexpr int kLookBand = 6, kLookPeriodMs = 300;
inline constexpr char kLookGroup[] = "looks";
inline uint32_t LookColour(int slot, int frame) {
  return 0xFF000000u | static_cast<uint32_t>(20 + slot * 11) << 16 |
         static_cast<uint32_t>(40 + frame * 90) << 8 | static_cast<uint32_t>(230 - slot * 9);
}
// The look and frame whose colour is nearest `argb` (alpha aside), as
// "look s frame f".
inline std::string LookNamed(uint32_t argb) {
  int best = -1, bestSlot = 0, bestFrame = 0;
  for (int slot = 0; slot < kLookSlots; ++slot)
    for (int frame = 0; frame < kLookFrames; ++frame) {
      const uint32_t c = LookColour(slot, frame);
      int d = 0;
      for (int shift = 0; shift < 24; shift += 8)
        d += std::abs(static_cast<int>(argb >> shift & 0xFF) - static_cast<int>(c >> shift & 0xFF));
      if (best < 0 || d < best) best = d, bestSlot = slot, bestFrame = frame;
    }
  return "look " + std::to_string(bestSlot) + " frame " + std::to_string(bestFrame);
}

// The particles every effect of an object under test plays, whatever its
// name: a stream without end, so that an effect shows until its object
// stops it.
inline constexpr char kStandInEffectFile[] = "data/fx/stand_in.pyro";
inline constexpr char kStandInEffect[] =
    "[effect]\n[emitter StandIn]\nduration = infinite\nburst = 3\nrate = 8\nlife = 1\n"
    "size = 8\nsprite = square 8\n";

// The keys every object under test gets: a box, three support points below
// its obstacle (the classes whose work takes two workers send them to the
// first two), `workMs` (one second unless a test asks for longer) and one
// Food for each kind of work, the stages the
// classes that move on along targets need to take a first order, the
// jumping heart's landing place, an upgrade for the buildings and a broken
// way for the ways to mend.
inline std::string ObjectSection(const ObjectTypeRow& row, int32_t workMs = 1000) {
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
    text += key + "=" + std::to_string(workMs) + "\n" + key + "_Food=1\n";
  }
  for (int slot = 0; slot < kLookSlots; ++slot)
    text += "anim" + std::to_string(slot) + "=look" + std::to_string(slot) + "\n";
  return text +
         "targetX0=400\ntargetY0=340\nstagesMax=2\ntarget1X=400\ntarget1Y=340\n"
         "target2X=500\ntarget2Y=340\ntargetPosX=400\ntargetPosY=340\nupgradeLevelMax=1\n"
         "isBroken=1\n";
}

// The barn, which takes its workers back in as they come home; the well
// next to it, the fire brother above it; the level's exit at the right
// (where a scene has one).
inline constexpr char kHelpers[] =
    "[Barn]\ntype=building\nsubType=barn\nx=100\ny=300\nboundXS=40\nboundYS=30\nsupportY=40\n"
    "[Well]\ntype=well\nsubType=well\nx=160\ny=340\nboundXS=10\nboundYS=10\nsupportY=20\n"
    "Person_Repair_Time=200\n"
    "[Brother]\ntype=firebrother\nsubType=firebrother\nx=160\ny=220\nboundXS=10\nboundYS=10\n"
    "supportY=20\nPerson_Get_Resource_Time=200\n"
    "[Exit1]\ntype=exitpoint\nsubType=exitpoint\nx=580\ny=420\n";

inline std::string PersonSection(const char* kind) {
  std::string text = std::string("[") + kind + "1]\ntype=person\nsubType=" + kind + "\n";
  for (int f = 0; f < 8; ++f) text += "move_anim" + std::to_string(f) + "=walk\n";
  return text;
}

// The ways an object leaves the map during a level.
enum class Leaving { kDelete, kDeleteWithChildren, kRemove, kStepSaysGone };
inline constexpr Leaving kLeavings[] = {Leaving::kDelete, Leaving::kDeleteWithChildren,
                                        Leaving::kRemove, Leaving::kStepSaysGone};
inline const char* LeavingName(Leaving leaving) {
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
    events_->RemoveObserver(WorkersTest::workers_.get());
    WorkersTest::workers_.reset();
    previousMakers_ = GetLevelControllerMakers();
    // The looks stay loaded from scene to scene.
    Catalogue().AcquireGroup(kLookGroup);
    WriteIni(kStandInEffectFile, kStandInEffect);
    FxManager::cPyroManager::Reset();
    ASSERT_NE(GetPyroKitLibrary(), nullptr);
    GetPyroKitLibrary()->SetSeed(7);
  }
  void TearDown() override {
    EndScene();
    SetLevelControllerMakers(previousMakers_);
    Catalogue().ReleaseGroup(kLookGroup);
    // The effects hold kit files, which go before the kit.
    DestroyMapFactoryAndFog();
    FxManager::DoneEffects();
    ReleasePyroLibrary();
    WorkersTest::TearDown();
  }

  // The persons' walk and the looks of the objects under test.
  void WriteAnimations() override {
    std::string xml =
        "<Animations>\n"
        "  <Animation id=\"walk\" path=\"data/walk.png\" period=\"400\" frames=\"4\" "
        "isLoop=\"1\"/>\n";
    for (int slot = 0; slot < kLookSlots; ++slot) {
      const std::string name = "look" + std::to_string(slot);
      xml += "  <Animation id=\"" + name + "\" path=\"data/" + name + ".png\" period=\"" +
             std::to_string(kLookPeriodMs) + "\" frames=\"" + std::to_string(kLookFrames) +
             "\" group=\"" + kLookGroup + "\"/>\n";
    }
    WriteCatalogue(xml + "</Animations>\n");
    anim_test::WriteStrip("data/walk.png", 16, 8, 4);
    for (int slot = 0; slot < kLookSlots; ++slot) {
      std::vector<uint32_t> strip;
      for (int frame = 0; frame < kLookFrames; ++frame) {
        const uint32_t colour = LookColour(slot, frame);
        const uint32_t band = 0xFF000000u | (colour & 0x00FEFEFEu) >> 1;
        for (int y = 0; y < kLookSide; ++y)
          for (int x = 0; x < kLookSide; ++x) strip.push_back(x < kLookBand ? band : colour);
      }
      ASSERT_TRUE(testing_support::WritePng("data/look" + std::to_string(slot) + ".png", strip,
                                            kLookSide, kLookSide * kLookFrames));
    }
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

  // The scene's controllers go as the level build replaces them: with
  // none.
  void EndScene() {
    events_->RemoveObserver(&arrivals_);
    SetLevelControllerMakers({});
    for (int stage : {1, 2}) LoadLevelStage(kSceneLevel, stage);
    // The build joins the fog to the level's bus, which goes with a level;
    // the fixture's bus stays for the next scene, whose fog is a new one.
    if (Map::cFog* fog = GetFog()) events_->RemoveObserver(fog);
    if (model_) DestroyLevelBalance();
    model_ = nullptr;
    queue_ = nullptr;
    workers_ = nullptr;
    watched_ = -1;
  }
  // The level's workers controller and operations queue, made, joined to
  // the bus and linked to the map as the level build does; with the level's
  // rules (the model and its closing scene, a balance that gives an hour)
  // too when `played`, whose level starts and runs.
  void MakeLevelControllers(bool played) {
    SetLevelControllerMakers({});
    Game::InstallLevelLinks();
    if (played) {
      InstallLevelModel();
      LevelControllerMakers makers = GetLevelControllerMakers();
      makers.bonusController = nullptr;
      SetLevelControllerMakers(makers);
    }
    for (int stage : {1, 2, 5}) LoadLevelStage(kSceneLevel, stage);
    workers_ = Game::GetLevelWorkers();
    queue_ = dynamic_cast<Game::cOperationsQueue*>(GetOperationsQueue());
    model_ = Game::GetLevelModel();
    if (!model_) return;
    LevelBalance* balance = CreateLevelBalance();
    balance->tLevelTime = 3600000;
    balance->tGoldTime = balance->tSilverTime = 1800000;
  }

  // Who waits in the barn: four workers and one person of each other kind,
  // nobody, or only the persons the object's work takes (and two workers,
  // for the objects the helpers serve), which makes a scene quicker.
  enum class Crew { kEveryKind, kNobody, kForTheWork };
  // Who steps the scene: the fixture (the map, the workers, the queue), or
  // the level's rules (the model, its closing scene at the tasks' end) on a
  // level without an exit or with one.
  enum class Rules { kNone, kPlayed, kPlayedWithExit };

  // A level of its own: the barn (the level's own class, which takes its
  // workers back in) with the crew in it, the object of the row and the
  // helpers, loaded and linked as the level loader does; the well repaired
  // for a fire.
  // Null when the object is not a worked-on object. The object is watched
  // as it moves from then on.
  Map::cSubjectObject* StartScene(const ObjectTypeRow& row, Crew crew = Crew::kEveryKind,
                                  Rules rules = Rules::kNone) {
    EndScene();
    // The scene lies within 640 x 480: a grid of that size keeps the
    // searches of thousands of scenes short.
    map_load_test::LoadTest::StartLevel();
    map_ = GetMap();
    GetPathFinder()->LoadPathGrid({640, 480}, nullptr);
    store_->amounts = {{0, 100, 100, 100}};
    // Written only when it changes: a write empties the ini and path caches,
    // and the scenes of one class are many.
    if (const std::string map = ObjectSection(row, workMs_) + kHelpers; map != writtenMap_) {
      WriteIni("map.ini", map);
      writtenMap_ = map;
    }
    // A barn under test is the workers' home itself.
    const bool barnUnderTest = std::strcmp(row.className, "Map::cBarn") == 0;
    if (!barnUnderTest) LoadMapObjectFromIni("map.ini", "Barn");
    LoadMapObjectFromIni("map.ini", "Obj");
    if (std::strcmp(row.type, "well") != 0) LoadMapObjectFromIni("map.ini", "Well");
    if (std::strcmp(row.type, "firebrother") != 0) LoadMapObjectFromIni("map.ini", "Brother");
    if (rules == Rules::kPlayedWithExit) LoadMapObjectFromIni("map.ini", "Exit1");
    map_->LinkAll();
    MakeLevelControllers(rules != Rules::kNone);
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
    // The level starts with its workers in the barn and runs.
    if (model_) {
      model_->StartLevel(kSceneLevel, kGameModeNormal);
      model_->Start();
    }
    // Only fires draw on the well.
    if (auto* well = dynamic_cast<Map::cSubjectObject*>(map_->FindByTag("Well"));
        well && well != object && dynamic_cast<Map::cFire*>(object)) {
      EXPECT_TRUE(queue_->ToggleOrder(well->GetId()));
      EXPECT_TRUE(StepLevelUntil(
          [&] { return well->operation.state == PersonOperation::kIdle && AllFree(); },
          kStageSteps));
    }
    if (object) {
      MakeReady(*object);
      PlayEffects(*object);
    }
    return object;
  }

  // The object's effects bound to the stand-in particles, each as it comes
  // (a class may make one at any step): one that was playing plays on
  // from its start.
  void PlayEffects(Map::cSubjectObject& object) {
    for (Map::OwnedEffect& effect : object.effects) {
      if (!effect || effect->EmitterCount() > 0 || !*effect->GetName()) continue;
      const std::string name = effect->GetName();
      if (standIns_.insert(name).second)
        FxManager::cPyroManager::Register(name.c_str(), kStandInEffectFile);
      const bool playing = !effect->IsFinished(true);
      effect->SetEffect(name.c_str());
      if (playing) effect->Start();
    }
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

  // Where the level's rules play: every task is done (the developers' word
  // for it, as the task container's own would say), and the level goes on
  // through its closing scene until its result is counted; then `idleSteps`
  // more steps, in which only the map's idle pass runs. False when the
  // result never came.
  bool WinAndRest(int idleSteps) {
    if (!model_) return false;
    Game::UserAction win;
    win.kind = Game::kActionCheatWin;
    model_->ApplyAction(win);
    if (!StepLevelUntil([&] { return model_->state == Game::kLevelOver; }, 2 * kStageSteps))
      return false;
    for (int i = 0; i < idleSteps; ++i) StepLevel();
    return model_->result.won != 0;
  }

  // The model's step: the map, the workers, the queue (the model itself
  // where the level's rules play); then the watched object's moves are
  // looked at.
  void StepLevel() {
    if (model_) {
      Random::AddStepTime(kStepMs);
      model_->Step(kStepMs);
    } else {
      Step();
      workers_->Update(kStepMs);
      queue_->Update();
    }
    LookAtMoves();
    if (Map::cSubjectObject* object = watched_ == -1 ? nullptr : Live(watched_))
      PlayEffects(*object);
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
  static bool Walking(const Map::cSubjectObject& object) {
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
  // play, where it stands; and on the finished frame, its own pictures
  // composed in the rectangle they show in and whether particles of its own
  // show (`drawn` tells the pictures' draws, for a failure's message).
  struct Outcome {
    bool gone = false;
    int32_t animation = -1;
    bool hidden = false, clickable = false, finished = false, obstacle = false;
    int closedCells = 0;
    bool effects[2] = {false, false};
    IntPair at{};
    std::string held;
    std::vector<uint32_t> picture;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool particles = false;
    std::string drawn;
    auto Seen() const {
      return std::tie(gone, animation, hidden, clickable, finished, obstacle, closedCells,
                      effects[0], effects[1], at.x, at.y, held, picture, left, top, right, bottom,
                      particles);
    }
    friend bool operator==(const Outcome& a, const Outcome& b) { return a.Seen() == b.Seen(); }
    // The same but for its look: its animation and the pictures it draws.
    void TakeLookOf(const Outcome& other) {
      animation = other.animation;
      picture = other.picture;
      left = other.left, top = other.top, right = other.right, bottom = other.bottom;
    }
    // The same but for its effects and their particles.
    void TakeEffectsOf(const Outcome& other) {
      effects[0] = other.effects[0], effects[1] = other.effects[1];
      particles = other.particles;
    }
  };
  // What a person sees of the object is the same in both, but for its
  // looks where they move by themselves.
  static bool SameSight(const Outcome& a, Outcome b, bool lookChanges) {
    if (lookChanges) b.TakeLookOf(a);
    return a == b;
  }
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
    LookAtFrame(*object, outcome);
    return outcome;
  }
  // The map drawn as the frame draws it, and what of it is the object's
  // own: its sprites composed, and its particles.
  void LookAtFrame(const Map::cSubjectObject& object, Outcome& outcome) const {
    DrawCapture capture;
    if (!capture.IsOpen()) return;
    map_->Draw();
    capture.Close();
    const DrawOwner owner{&object, DrawOwnerKind::kMapObject};
    const auto own = [&](uint32_t origins) {
      return [&owner, origins](size_t, const CapturedDraw& draw) {
        return draw.owner == owner && (origins & OriginBit(draw.origin)) != 0;
      };
    };
    const auto nothing = [](size_t, const CapturedDraw&) { return false; };
    outcome.particles =
        capture.Sight(own(OriginBit(DrawOrigin::kRaw)), nothing, cMap::kWidth, cMap::kHeight)
            .picture.Shown();
    const CapturedPicture p =
        capture.Sight(own(kPictureOrigins), nothing, cMap::kWidth, cMap::kHeight).picture;
    if (!p.Shown()) return;
    outcome.left = p.left, outcome.top = p.top, outcome.right = p.right, outcome.bottom = p.bottom;
    outcome.picture =
        capture.Compose(own(kPictureOrigins), p.left, p.top, p.right - p.left, p.bottom - p.top);
    // Each of its pictures: the look its middle shows, its alpha, where.
    const std::vector<CapturedDraw>& draws = capture.Draws();
    for (size_t i = 0; i < draws.size(); ++i) {
      if (!own(kPictureOrigins)(i, draws[i]) || draws[i].vertices.empty()) continue;
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (const sVertexXYZDST2& v : draws[i].vertices)
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x),
        y1 = std::max(y1, v.y);
      const auto cx = static_cast<int32_t>((x0 + x1) / 2), cy = static_cast<int32_t>((y0 + y1) / 2);
      const std::vector<uint32_t> middle =
          capture.Compose([i](size_t j, const CapturedDraw&) { return j == i; }, cx, cy, 1, 1);
      char text[96];
      std::snprintf(text, sizeof text, "; %s alpha %u over %d,%d to %d,%d",
                    LookNamed(middle[0]).c_str(), middle[0] >> 24, static_cast<int>(x0),
                    static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
      outcome.drawn += text;
    }
  }
  static std::string Describe(const Outcome& o) {
    if (o.gone) return "gone, store " + o.held;
    char text[256];
    std::snprintf(text, sizeof text,
                  "look %d%s%s%s%s, %d cells closed, effects %d %d, at (%d, %d), store ",
                  o.animation, o.hidden ? " hidden" : "", o.clickable ? " clickable" : "",
                  o.finished ? " finished" : "", o.obstacle ? " obstacle" : "", o.closedCells,
                  o.effects[0], o.effects[1], o.at.x, o.at.y);
    return text + o.held + (o.particles ? ", its particles show" : ", no particles of its own") +
           (o.drawn.empty() ? ", nothing of it drawn" : ", drawn" + o.drawn);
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
  // How what a person sees of an object settles over `span` steps: the
  // last of those steps that changed it (0: none did), and whether its look
  // moves by itself: its animation changed (an idle variant after a random
  // pause), or its pictures still changed in the span's last second (a
  // board that bobs, a look that loops). Such a look is left out of the
  // comparisons, and so are its changes here; a look that plays once after
  // a change and rests is waited for.
  struct Settling {
    int steps = 0;
    bool restless = false;
  };
  static constexpr int kStillSteps = 1000 / kStepMs;
  Settling Settle(int32_t id, int span) {
    Outcome last = OutcomeOf(id, false);
    int anyChange = 0, otherChange = 0, pictureChange = 0;
    bool lookChanged = false;
    for (int i = 1; i <= span; ++i) {
      StepLevel();
      Outcome now = OutcomeOf(id, false);
      if (now == last) continue;
      anyChange = i;
      lookChanged |= now.animation != last.animation;
      Outcome lookAside = now;
      lookAside.TakeLookOf(last);
      if (!(lookAside == last)) otherChange = i;
      if (now.picture != last.picture || now.left != last.left || now.top != last.top)
        pictureChange = i;
      last = std::move(now);
    }
    const bool restless = lookChanged || pictureChange > span - kStillSteps;
    return {restless ? otherChange : anyChange, restless};
  }
  // Steps until the object's pictures stay the same for a second (a look
  // that plays once has played), at most `limit` steps; what it shows then.
  Outcome PlayedOut(int32_t id, int limit) {
    Outcome last = OutcomeOf(id);
    for (int i = 0, still = 0; i < limit && still < kStillSteps; ++i) {
      StepLevel();
      Outcome now = OutcomeOf(id);
      still = now == last ? still + 1 : 0;
      last = std::move(now);
    }
    return last;
  }

  // True when the work taken back while worked on ended as done.
  bool TakeBackAtEachStage(int32_t id, const std::string& held);
  // True when the record, done, was keeping its workers.
  bool TakeBackWhenDone(const ObjectTypeRow& row, int32_t doneState);

  Map::cObject* barn_ = nullptr;
  std::string writtenMap_;
  // The effect names bound to the stand-in particles.
  std::set<std::string> standIns_;
  // The scene's controllers, the level build's own (these stand for the
  // workers fixture's controller); the model only where the level's rules
  // play.
  Game::cWorkersController* workers_ = nullptr;
  Game::cOperationsQueue* queue_ = nullptr;
  Game::cGameModel* model_ = nullptr;
  LevelControllerMakers previousMakers_;
  // How long each kind of work of the object under test takes.
  int32_t workMs_ = 1000;
  Arrivals arrivals_;
  int32_t watched_ = -1;
  float lastX_ = 0.0f, lastY_ = 0.0f;
  bool moved_ = false;
};

}  // namespace order_rules
