// The map container: adding and the id index, lookups, the draw order, the
// hit test, the logic passes and their order, deletion with descendants,
// purge and removal, ownership and the event bus, obstacles and linking, the
// shake, map effects and teardown.
#include "game/map/map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/fx/fx_manager.h"
#include "engine/core/base/allocator.h"
#include "game/map/map_effects.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_sections.h"
#include "map_fixture.h"
#include "platform/particle_kit/particle_kit.h"

namespace {

using Map::cObject;
using map_test::MapTest;
using map_test::RecordingPathFinder;
using map_test::TestObject;
using ::testing::ElementsAre;

// The journal lines that start with `prefix`.
std::vector<std::string> Lines(const std::vector<std::string>& journal, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : journal)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

TEST_F(MapTest, AddingPostsTheEventAndSetsTheDebugMask) {
  SetDeveloperFlag(Game_Map_Show_Object_Bound, 1);
  SetDeveloperFlag(Game_Map_Show_Object_Id, 1);
  TestObject watcher;
  events_->Subscribe(kEventObjectAdded, &watcher);
  EXPECT_EQ(map_->AddObject(nullptr), -1);
  TestObject* added = Add(7);
  EXPECT_EQ(added->GetDebugDrawMask(), Map::kDebugBound | Map::kDebugId);
  EXPECT_THAT(watcher.events, ElementsAre(kEventObjectAdded));
  EXPECT_EQ(map_->Count(), 1);
  events_->RemoveObserver(&watcher);
}

TEST_F(MapTest, IdIndexAppendsInsertsAndFindsTheFirstOfEqualIds) {
  // Ids in creation order, an object without an id, and hashed effect ids
  // that may fall anywhere, a duplicate among them.
  TestObject* one = Add(1);
  Add(2);
  Add(5);
  Add(-1);
  TestObject* effect = Add(3);
  TestObject* duplicate = Add(3);
  Add(-7);
  EXPECT_EQ(map_->FindById(1), one);
  EXPECT_EQ(map_->FindById(3), effect);
  EXPECT_EQ(map_->FindById(-1), nullptr);  // -1 names no object
  EXPECT_EQ(map_->FindById(4), nullptr);
  EXPECT_EQ(map_->IndexOfId(-7), 0);
  EXPECT_EQ(map_->IndexOfId(-1), 1);
  EXPECT_EQ(map_->IndexOfId(5), 6);
  EXPECT_EQ(map_->IndexOfId(4), -1);
  EXPECT_EQ(map_->Remove(3), 4);
  EXPECT_EQ(map_->FindById(3), duplicate);
  // An id cannot change under the index.
  duplicate->SetId(9);
  EXPECT_EQ(duplicate->GetId(), 3);
}

TEST_F(MapTest, LookupsByTagTypeAndSubType) {
  TestObject* barn = Add(1, 0, 10);
  barn->SetTag("gate");
  barn->SetType("building");
  barn->SetSubType("barn");
  TestObject* untagged = Add(2, 0, 20);
  untagged->SetType("building");
  TestObject* second = Add(3, 0, 30);
  second->SetTag("gate");
  second->SetType("bonus");
  second->SetSubType("gold");

  const auto check = [&] {
    EXPECT_EQ(map_->FindByTag("gate"), barn);
    EXPECT_EQ(map_->FindByTag(""), untagged);  // the first object without a tag
    EXPECT_EQ(map_->FindByTag(nullptr), untagged);
    EXPECT_EQ(map_->FindByTag("nowhere"), nullptr);
    EXPECT_EQ(map_->FindByType("building", "barn"), barn);
    EXPECT_EQ(map_->FindByType("bonus", "gold"), second);
    EXPECT_EQ(map_->FindByType("building", ""), nullptr);  // an empty subType finds nothing
    EXPECT_EQ(map_->FindByType("", "barn"), nullptr);
    EXPECT_EQ(map_->FindByTypeId(NameIdOf("bonus"), 0), nullptr);
  };
  check();
  map_->LinkAll();  // lookups by tag through the index from here
  check();
  // A tag set later is seen at once.
  untagged->SetTag("late");
  EXPECT_EQ(map_->FindByTag("late"), untagged);
  EXPECT_EQ(map_->FindByTag(""), nullptr);
}

// Objects of a draw-order case.
struct Drawn {
  int32_t id;
  int32_t layer;
  float y, x;
  bool hidden;
};

TEST_F(MapTest, DrawOrderIsAStrictTotalOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    Drawn a, b;
    bool aFirst;
    const char* why;
  } cases[] = {
      {{1, 1, 100, 0, false}, {2, 0, 500, 0, false}, false, "lower layer first"},
      {{1, 0, 200, 0, false}, {2, 0, 100, 0, false}, false, "then lower y"},
      {{1, 0, 100, 20, false}, {2, 0, 100, 10, false}, false, "then lower x"},
      {{4, 0, 100, 10, false}, {3, 0, 100, 10, false}, false, "then lower id"},
      {{1, -5, 0, 0, true}, {2, 9, 900, 900, false}, false, "hidden after visible"},
      {{2, -5, 0, 0, true}, {1, 9, 900, 900, true}, false, "hidden among themselves by id"},
      {{5, 0, 100, 10, false}, {5, 0, 100, 10, false}, true, "equals by the order of adding"},
      {{-1, 0, 0, 0, true}, {-1, 0, 0, 0, true}, true, "hidden equals by the order of adding"},
      {{1, 0, nan, 0, false}, {2, 0, 100, 0, false}, false, "a position that is no number"},
      {{1, 0, -0.0f, 5, false}, {2, 0, 0.0f, 4, false}, false, "-0 is 0"},
  };
  for (const auto& c : cases) {
    TestObject* a = Add(c.a.id, c.a.x, c.a.y, c.a.layer);
    TestObject* b = Add(c.b.id, c.b.x, c.b.y, c.b.layer);
    a->SetHidden(c.a.hidden);
    b->SetHidden(c.b.hidden);
    EXPECT_EQ(cMap::DrawsBefore(a, b), c.aFirst) << c.why;
    EXPECT_EQ(cMap::DrawsBefore(b, a), !c.aFirst) << c.why;
    EXPECT_FALSE(cMap::DrawsBefore(a, a)) << c.why;
    map_->Teardown();
  }
}

TEST_F(MapTest, HitTestFindsTheTopmostClickableObject) {
  TestObject* below = Add(1, 100, 100, 0);
  TestObject* above = Add(2, 100, 100, 1);
  TestObject* hidden = Add(3, 100, 100, 5);
  for (TestObject* o : {below, above, hidden}) {
    o->SetBoundSize({10, 10});
    o->SetFlag(Map::kFlagClickable, true);
  }
  hidden->SetHidden(true);
  map_->Draw();
  EXPECT_EQ(map_->HitTest({105, 100}), above);
  above->SetFlag(Map::kFlagClickable, false);
  EXPECT_EQ(map_->HitTest({105, 100}), below);
  // The box edges are outside.
  EXPECT_EQ(map_->HitTest({110, 100}), nullptr);
  EXPECT_EQ(map_->HitTest({100, 90}), nullptr);
  EXPECT_EQ(map_->HitTest({91, 109}), below);
}

TEST_F(MapTest, LogicOrderDoesNotDependOnDrawing) {
  // Added in an order that is not the draw order; one map draws a frame
  // between steps, the other does not.
  const auto run = [&](bool draw) {
    cMap map;
    for (int32_t id : {1, 2, 3, 4}) map.AddObject(map_test::MakeTest(id, 0, float(100 - id * 10)));
    journal_.clear();
    for (int step = 0; step < 2; ++step) {
      if (draw) map.Draw();
      map.Animate(25);
      map.Update(25);
      // An object that moves changes the next step's order only.
      map.FindById(4)->SetPosition(0, 1000);
      if (draw) map.Draw();
    }
    return Lines(journal_, "update");
  };
  const std::vector<std::string> drawn = run(true);
  EXPECT_EQ(drawn, run(false));
  EXPECT_THAT(drawn, ElementsAre("update 4", "update 3", "update 2", "update 1", "update 3",
                                 "update 2", "update 1", "update 4"));
}

TEST_F(MapTest, ResortingAfterMovesGivesTheFullDrawOrder) {
  // A few movers among many (the insertion sort), then everything shuffled
  // (past its budget, the full sort): the list is in draw order both times.
  for (int32_t id = 1; id <= 200; ++id) Add(id, float(id * 37 % 1024), float(id * 13 % 768));
  map_->Animate(25);
  const auto sorted = [&] {
    for (int32_t i = 1; i < map_->Count(); ++i)
      if (!cMap::DrawsBefore(map_->ObjectAt(i - 1), map_->ObjectAt(i))) return false;
    return true;
  };
  ASSERT_TRUE(sorted());
  for (int32_t id : {5, 77, 150}) map_->FindById(id)->SetPosition(10, float(id));
  map_->Animate(25);
  EXPECT_TRUE(sorted());
  for (int32_t id = 1; id <= 200; ++id) map_->FindById(id)->SetPosition(0, float(1000 - id * 5));
  map_->Animate(25);
  EXPECT_TRUE(sorted());
  EXPECT_EQ(map_->ObjectAt(0)->GetId(), 200);

  // The list's revision moves with every change of the list, and no other
  // map, even one made in the same place, has it.
  const uint64_t before = map_->Revision();
  map_->Animate(25);  // sorted already
  EXPECT_EQ(map_->Revision(), before);
  Add(500, 1, 1);
  EXPECT_NE(map_->Revision(), before);
  const uint64_t last = map_->Revision();
  DestroyMapContainer();
  map_ = CreateMapContainer();
  EXPECT_GT(map_->Revision(), last);
}

TEST_F(MapTest, EveryKeyChangeAfterAnOrderedPassIsSortedByTheNext) {
  // The list is found in order once and then left alone while nothing
  // changes; a change of any key of one object must still reach the next
  // pass. Objects 1, 2, 3 top to bottom, object 4 hidden.
  const struct {
    const char* what;
    int32_t id;
    void (*change)(cObject&);
    std::vector<int32_t> order;
  } cases[] = {
      {"position", 3, [](cObject& o) { o.SetPosition(5, 5); }, {3, 1, 2, 4}},
      {"layer", 1, [](cObject& o) { o.SetLayer(1); }, {2, 3, 1, 4}},
      {"hidden", 1, [](cObject& o) { o.SetHidden(true); }, {2, 3, 1, 4}},
      {"shown", 4, [](cObject& o) { o.SetHidden(false); }, {4, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cMap map;
    for (int32_t id = 1; id <= 4; ++id) map.AddObject(map_test::MakeTest(id, 10, float(id * 10)));
    map.FindById(4)->SetPosition(0, 0);
    map.FindById(4)->SetHidden(true);
    map.Animate(25);
    map.Animate(25);
    c.change(*map.FindById(c.id));
    map.Animate(25);
    std::vector<int32_t> order;
    for (int32_t i = 0; i < map.Count(); ++i) order.push_back(map.ObjectAt(i)->GetId());
    EXPECT_EQ(order, c.order);
  }
}

TEST_F(MapTest, UpdateDeletesDescendantsBeforeTheirTurn) {
  RecordingPathFinder paths;
  map_->SetPathFinder(&paths);
  TestObject* parent = Add(1, 0, 0);
  TestObject* child = Add(2, 0, 10);
  TestObject* grandchild = Add(3, 0, 20);
  TestObject* stranger = Add(4, 0, 30);
  child->SetParentId(1);
  grandchild->SetParentId(2);
  grandchild->SetObstacle(true);
  parent->deleteInUpdate = true;
  paths.calls.clear();
  map_->Animate(25);
  map_->Update(25);
  EXPECT_THAT(Lines(journal_, "update"), ElementsAre("update 1", "update 4"));
  EXPECT_THAT(Lines(journal_, "destroyed"),
              ElementsAre("destroyed 1", "destroyed 2", "destroyed 3"));
  EXPECT_THAT(ListIds(), ElementsAre(4));
  EXPECT_THAT(paths.calls, ElementsAre("mark 3 level 0 (0,20)-(0,20) clear"));
  EXPECT_EQ(map_->FindById(4), stranger);
}

TEST_F(MapTest, DeleteWithChildrenEndsOnCirclesAndIgnoresMinusOne) {
  TestObject* a = Add(10);
  TestObject* b = Add(11);
  TestObject* orphan = Add(12);
  a->SetParentId(11);
  b->SetParentId(10);
  map_->DeleteWithChildren(-1);  // -1 names no object; parents of -1 are not children
  EXPECT_FALSE(orphan->IsDeleted());
  map_->DeleteWithChildren(10);
  EXPECT_TRUE(a->IsDeleted());
  EXPECT_TRUE(b->IsDeleted());
  EXPECT_FALSE(orphan->IsDeleted());
  map_->Purge();
  EXPECT_THAT(ListIds(), ElementsAre(12));
}

TEST_F(MapTest, PurgeAfterAMiddleRemovalAndWithObjectsWithoutId) {
  for (int32_t id : {1, -1, 2, 3, -1, 4}) Add(id, 0, float(map_->Count()));
  map_->Draw();
  EXPECT_EQ(map_->Remove(2), 2);  // from the middle: the others keep their order
  EXPECT_THAT(ListIds(), ElementsAre(1, -1, 3, -1, 4));
  EXPECT_THAT(DrawnIds(), ElementsAre(1, -1, 3, -1, 4));
  EXPECT_EQ(map_->Remove(-1), -1);
  EXPECT_EQ(map_->Remove(42), -1);
  // Both objects without an id and the one that follows the first are
  // deleted; the walk sees each once.
  map_->ObjectAt(1)->SetFlag(Map::kFlagDeleted, true);
  map_->ObjectAt(2)->SetFlag(Map::kFlagDeleted, true);
  map_->ObjectAt(3)->SetFlag(Map::kFlagDeleted, true);
  map_->Purge();
  EXPECT_THAT(ListIds(), ElementsAre(1, 4));
  EXPECT_THAT(DrawnIds(), ElementsAre(1, 4));
  EXPECT_EQ(map_->IndexOfId(4), 1);
  EXPECT_EQ(Lines(journal_, "destroyed").size(), 4u);
}

// Removes itself from the map in its update.
class SelfRemover : public TestObject {
 public:
  using TestObject::TestObject;
  bool Update(int32_t dt) override {
    const bool result = TestObject::Update(dt);
    GetMap()->Remove(GetId());
    map_test::Note("still here " + std::to_string(GetId()));
    return result;
  }
};

TEST_F(MapTest, RemovalDuringAPassWaitsForThePurge) {
  map_->AddObject(Map::MakeMapObject<SelfRemover>(nullptr, 1));
  Add(2, 0, 10);
  map_->Update(25);
  EXPECT_THAT(journal_, ElementsAre("update 1", "still here 1", "update 2", "destroyed 1"));
  EXPECT_THAT(ListIds(), ElementsAre(2));
}

// The fog: drawn and stepped like an object, owned by the run.
class TestFog : public TestObject, public IMapFogMesh {
 public:
  TestFog() : TestObject(-1, 0, 0, -50) {}
  void SetDrawOffset(int32_t dx, int32_t dy) override { offset = {dx, dy}; }
  void* FindInterface(NameId id) override {
    if (id == IMapFogMesh::kInterface) return static_cast<IMapFogMesh*>(this);
    return TestObject::FindInterface(id);
  }
  IntPair offset{-1, -1};
};

TEST_F(MapTest, OwnershipHeapArenaAndTheFogAllLeaveTheBus) {
  cArenaAllocator arena;
  TestFog fog;
  {
    Map::ObjectPtr inArena = Map::MakeMapObject<TestObject>(&arena, 2);
    EXPECT_FALSE(inArena->HasFlag(Map::kFlagHeapOwned));
    EXPECT_TRUE(inArena->HasFlag(Map::kFlagDestroyInPlace));
    EXPECT_GT(arena.Used(), 0);
    cObject* raw = inArena.get();
    map_->AddObject(std::move(inArena));
    TestObject* onHeap = Add(1);
    map_->AddFog(&fog);
    map_->AddFog(&fog);  // already in: added once
    EXPECT_EQ(map_->Count(), 3);
    for (cObject* o : {raw, static_cast<cObject*>(onHeap), static_cast<cObject*>(&fog)})
      events_->Subscribe(kEventActionCompleted, o);
    EXPECT_EQ(events_->ObserverCount(kEventActionCompleted), 3);
    map_->Remove(1);
    EXPECT_EQ(events_->ObserverCount(kEventActionCompleted), 2);
  }
  DestroyMapContainer();
  EXPECT_EQ(events_->ObserverCount(kEventActionCompleted), 0);
  EXPECT_THAT(Lines(journal_, "destroyed"), ElementsAre("destroyed 1", "destroyed 2"));
  // The fog goes into the next level's map.
  map_ = CreateMapContainer();
  EXPECT_EQ(map_->AddFog(&fog), -1);
  EXPECT_EQ(map_->Count(), 1);
  map_->Teardown();
}

TEST_F(MapTest, TeardownStopsTheFireworksAtOnce) {
  // Without the particle kit the show still runs (and the player is told).
  platform::SetPyroKitAvailable(false);
  testing_support::MessageBoxRecorder boxes;
  ASSERT_TRUE(testing_support::WriteFile("data/fx/effects.ini",
                                         "[fireWorks]\nrocketsCount=2\niterationsCount=3\n"));
  platform::InvalidatePathCache();
  FxManager::InitEffects();
  FxManager::cFireWorks* show = FxManager::cFxManager::FireWorks();
  ASSERT_NE(show, nullptr);
  show->Start();
  ASSERT_TRUE(show->IsRunning());
  DestroyMapContainer();
  EXPECT_EQ(show->GetState(), FxManager::cFireWorks::kIdle);
  FxManager::DoneEffects();
  platform::SetPyroKitAvailable(true);
  map_ = CreateMapContainer();
}

TEST_F(MapTest, DrawSkipsHiddenAndDeletedAndShiftsTheFog) {
  TestFog fog;
  map_->AddFog(&fog);
  Add(1, 0, 10);
  Add(2, 0, 20)->SetHidden(true);
  Add(3, 0, 30)->SetFlag(Map::kFlagDeleted, true);
  map_->StartShake(true, true);
  map_->Update(25);  // object 3 goes
  Add(4, 0, 40)->SetHidden(true);
  Add(5, 0, 50)->SetFlag(Map::kFlagDeleted, true);
  map_->Draw();
  EXPECT_THAT(Lines(journal_, "draw"), ElementsAre("draw -1", "draw 1"));
  EXPECT_EQ(fog.offset.x, 0);
  EXPECT_EQ(fog.offset.y, 5);  // 15 x 25 / 70
  map_->Teardown();
}

TEST_F(MapTest, ObstaclesAreMarkedClampedAndCleared) {
  RecordingPathFinder paths;
  TestObject* rock = Add(1, 10.9f, 760);
  rock->SetObstacleRect({0, 0}, {20, 20}, 2);
  EXPECT_EQ(map_->MarkObstacle(1, true), 1);  // no path finder
  map_->SetPathFinder(&paths);
  EXPECT_EQ(map_->MarkObstacle(1, true), 0);
  EXPECT_EQ(map_->MarkObstacle(2, true), -1);
  rock->SetObstacle(false);
  TestObject loose(3);  // not in the map: marks nothing
  loose.SetObstacle(true);
  EXPECT_THAT(paths.calls, ElementsAre("mark 1 level 2 (0,740)-(30,768) set",
                                       "mark 1 level 2 (0,740)-(30,768) clear"));
}

TEST_F(MapTest, LinkAllResolvesParentsAndWarmsPaths) {
  RecordingPathFinder paths;
  map_->SetPathFinder(&paths);
  TestObject* other = Add(2, 0, 50);
  other->SetType("building");
  other->SetSubType("FoodGenerator");
  TestObject* barn = Add(1, 100, 100);
  barn->SetType("building");
  barn->SetSubType("barn");
  barn->SetTag("Barn");
  barn->SetSupportOffset(0, {5, 6});
  TestObject* bonus = Add(3, 300.7f, 400.2f);
  bonus->SetType("bonus");
  bonus->SetParentTag(NameIdOf("Barn"));
  TestObject* self = Add(4, 0, 500);
  self->SetType("brokenPath");
  self->SetTag("own");
  self->SetParentTag(NameIdOf("own"));
  self->SetObstacle(true);
  paths.calls.clear();
  map_->LinkAll();
  EXPECT_EQ(bonus->GetParentId(), 1);
  EXPECT_EQ(self->GetParentId(), -1);  // its own tag is no parent
  EXPECT_THAT(ListIds(), ElementsAre(2, 1, 3, 4));
  EXPECT_THAT(paths.calls, ElementsAre("mark 4 level 0 (0,500)-(0,500) set", "building 2", "barn 1",
                                       "path (105,106)-(300,400) mask 3",
                                       "path (105,106)-(0,500) mask 3", "check waiting"));
}

TEST_F(MapTest, ShakeAmplitudesTurnAndShrinkEachSegment) {
  const struct {
    bool strong, slow;
    std::vector<int32_t> amplitudes;
  } cases[] = {
      {true, true, {15, -13, 11, -9, 8, -7, 6, -5, 4, -3, 2, 0}},
      {false, false, {3, -2, 0}},
      {true, false, {15, -12, 9, -7, 5, -4, 3, -2, 0}},
  };
  for (const auto& c : cases) {
    map_->StartShake(c.strong, c.slow);
    std::vector<int32_t> seen{map_->ShakeAmplitude()};
    for (int step = 0; step < 100; ++step) {
      map_->Update(25);
      if (map_->ShakeAmplitude() != seen.back()) seen.push_back(map_->ShakeAmplitude());
    }
    EXPECT_EQ(seen, c.amplitudes);
    EXPECT_EQ(map_->ShakeOffset(), 0);
  }
  // Within a segment the map slides toward the amplitude.
  map_->StartShake(true, true);
  map_->Update(25);
  EXPECT_EQ(map_->ShakeOffset(), 5);
  map_->Update(25);
  EXPECT_EQ(map_->ShakeOffset(), 10);
  map_->Update(25);  // 75 ms: the next segment began
  EXPECT_EQ(map_->ShakeAmplitude(), -13);
  EXPECT_EQ(map_->ShakeOffset(), 0);
}

// A map effect: records its duration and start.
class TestEffect : public TestObject, public IMapEffect {
 public:
  explicit TestEffect(int32_t id) : TestObject(id) {}
  void SetDuration(int32_t ms) override { duration = ms; }
  void StartEffect() override { started = true; }
  void* FindInterface(NameId id) override {
    if (id == IMapEffect::kInterface) return static_cast<IMapEffect*>(this);
    return TestObject::FindInterface(id);
  }
  int32_t duration = 0;
  bool started = false;
};

TEST_F(MapTest, MapEffectsAreAddedPlacedStartedAndSubscribed) {
  EXPECT_EQ(SpawnMapEffect("RepairDust_small", 3, 500, {10, 20}), nullptr);  // no maker
  SetMapEffectMaker([](const char* name) -> Map::ObjectPtr {
    return Map::MakeMapObject<TestEffect>(nullptr, static_cast<int32_t>(GetNameId(name)));
  });
  EXPECT_EQ(SpawnMapEffect("", 3, 500, {10, 20}), nullptr);
  EXPECT_EQ(SpawnMapEffect(nullptr, 3, 500, {10, 20}), nullptr);
  EXPECT_EQ(map_->Count(), 0);
  cObject* spawned = SpawnMapEffect("eff1", 4, 1500, {10, 20});
  ASSERT_NE(spawned, nullptr);
  auto* effect = static_cast<TestEffect*>(spawned);
  EXPECT_EQ(map_->FindById(static_cast<int32_t>(NameIdOf("eff1"))), effect);
  EXPECT_EQ(effect->GetLayer(), 4);
  EXPECT_EQ(effect->GetIntPosition(), (IntPair{10, 20}));
  EXPECT_EQ(effect->duration, 1500);
  EXPECT_TRUE(effect->started);
  EXPECT_FALSE(effect->HasFlag(Map::kFlagSaveable));
  EXPECT_TRUE(events_->IsSubscribed(kEventFeatherPicked, effect));
  EXPECT_TRUE(events_->IsSubscribed(kEventBerriesPicked, effect));
  SetMapEffectMaker(nullptr);
}

// A broken path whose surface height is its id.
class TestPath : public TestObject {
 public:
  using TestObject::TestObject;
  float GetHeightAt(IntPair, int32_t) override { return static_cast<float>(GetId()); }
};

TEST_F(MapTest, BrokenPathHeightComesFromTheFirstPathUnderThePoint) {
  for (int32_t id : {7, 8}) {
    Map::ObjectPtr path = Map::MakeMapObject<TestPath>(nullptr, id, 100.0f, 100.0f);
    path->SetType("brokenPath");
    path->SetBoundSize({10, 10});
    map_->AddObject(std::move(path));
  }
  EXPECT_EQ(map_->GetBrokenPathHeightAt({100, 100}), 7.0f);
  EXPECT_EQ(map_->GetBrokenPathHeightAt({200, 100}), 0.0f);
}

TEST_F(MapTest, MapSectionsAreReadOneByOne) {
  ASSERT_TRUE(testing_support::WriteFile("map.ini", "[Include]\n[Barn]\ntype=building\n[Tree]\n"));
  platform::InvalidatePathCache();
  GetMapSections().Load("map.ini");
  ResetMapSectionCursor();
  std::vector<std::string> names;
  while (const char* name = NextMapSection()) names.push_back(name);
  EXPECT_THAT(names, ElementsAre("Include", "Barn", "Tree"));
  EXPECT_EQ(NextMapSection(), nullptr);
  GetMapSections().Free();
}

// What the objects of one kind share over a level starts from 0 in the
// next one.
TEST_F(MapTest, LevelValuesAreKeptByNameUntilTheTeardown) {
  const NameId opened = GetNameId("opened"), chosen = GetNameId("chosen");
  EXPECT_EQ(map_->GetLevelValue(opened), 0);
  map_->SetLevelValue(opened, 2);
  map_->SetLevelValue(chosen, 1);
  map_->SetLevelValue(opened, 3);
  EXPECT_EQ(map_->GetLevelValue(opened), 3);
  EXPECT_EQ(map_->GetLevelValue(chosen), 1);
  map_->Teardown();
  EXPECT_EQ(map_->GetLevelValue(opened), 0);
  EXPECT_EQ(map_->GetLevelValue(chosen), 0);
}

}  // namespace
