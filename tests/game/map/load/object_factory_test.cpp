// The object factory: the type table with its fallbacks, the registry of
// classes, ids, ownership, event subscriptions, loading from map.ini
// sections and map.bin records, and child objects from child-script lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/map/load/fog.h"
#include "game/map/load/load_fixture.h"
#include "game/map/load/object_factory.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_log.h"

namespace map_load_test {
namespace {

// Looks up by name ids, as the factory's table does, and gives null when no row covers the pair.
// Case counts: "FoodBush" finds a row that "foodbush" does not.
const ObjectTypeRow* Row(const char* type, const char* subType) {
  return FindObjectTypeRow(GetNameId(type), GetNameId(subType));
}

// Turns a missing row into "", so the cases below can compare plain text and a pair without a row
// does not dereference null.
std::string ClassOf(const char* type, const char* subType) {
  const ObjectTypeRow* row = Row(type, subType);
  return row ? row->className : "";
}

// Walks the table itself, so a row added later is checked without touching this test. The rows are
// taken by reference because the expectations compare addresses: a second row with the same class
// name would not pass for the right one.
TEST(ObjectTypeTable, EveryRowDecidesItsOwnPair) {
  for (const ObjectTypeRow& row : ObjectTypeRows()) {
    SCOPED_TRACE(std::string(row.type) + "/" + row.subType);
    switch (row.rule) {
      case SubTypeRule::kExact:
        EXPECT_EQ(Row(row.type, row.subType), &row);
        break;
      case SubTypeRule::kAny:
        // Every subType, the exact names of other types and the empty one too.
        EXPECT_EQ(Row(row.type, ""), &row);
        EXPECT_EQ(Row(row.type, "barn"), &row);
        EXPECT_EQ(Row(row.type, "anything"), &row);
        break;
      // A subType claimed by an exact row of the same type would not reach a fallback row, so this
      // case tries the empty subType and an invented one, and leaves out "barn", which the kAny
      // case can use.
      case SubTypeRule::kOther:
        EXPECT_EQ(Row(row.type, ""), &row);
        EXPECT_EQ(Row(row.type, "anything"), &row);
        break;
    }
  }
}

TEST(ObjectTypeTable, FallbacksAndNamesAsWritten) {
  struct Case {
    const char* type;
    const char* subType;
    const char* className;  // "" for a plain map object
  };
  // The pairs sit on the edges of the rules. "building" has exact rows but no fallback, so "house"
  // and "" give nothing, while "brokenPath" falls back to the patch for any name but its exact
  // ones, such as "doors". The last two rows show that a known subType does not help when the type
  // is unknown or empty.
  const Case cases[] = {
      {"building", "barn", "Map::cBarn"},
      {"building", "house", ""},
      {"building", "", ""},
      {"building", "ExorcistHut", "Map::cHunterBuilding"},
      {"brokenPath", "", "Map::cBrokenPathPatch"},
      {"brokenPath", "roadcrack", "Map::cBrokenPathPatch"},
      {"brokenPath", "doors", "Map::cDoors"},
      {"icon", "whatever", "Map::cIcon"},
      {"icon", "operation", "Icon::cOperationBar"},
      {"icon", "bar", "Icon::cOperationBar"},
      {"bonus", "gold", "Map::cBonus"},
      {"bonus", "wolf", "Map::cObstacleCreature"},
      {"bonus", "creature", "Map::cObstacleCreature"},
      {"bonus", "dragonmini", "Map::cObstacleCreature"},
      {"portal", "eagleportal", "Map::cEaglePortal"},
      {"portal", "door", ""},
      {"FoodBush", "", "Map::cFoodBush"},
      {"foodbush", "", ""},
      {"simple", "tree", "Map::cTree"},
      {"simple", "rock", ""},
      {"fx", "rain", "Fx::cRain"},
      {"fx", "", ""},
      {"person", "Worker", "Map::cPerson"},
      {"fireforwell", "", "Map::cFire"},
      {"unknownType", "barn", ""},
      {"", "barn", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassOf(c.type, c.subType), c.className) << c.type << "/" << c.subType;
  }
  // The heap-only marks of a few families.
  EXPECT_TRUE(Row("bonus", "gold")->heap);
  EXPECT_TRUE(Row("heart", "cave")->heap);
  EXPECT_FALSE(Row("building", "barn")->heap);
  EXPECT_FALSE(Row("brokenPath", "fallingstalactite")->heap);
  // A class name that no table row mentions is refused, so a misspelt registration shows up as
  // false here instead of as plain objects later.
  EXPECT_FALSE(RegisterObjectClass("Map::cNoSuchClass", &MakeObjectOfClass<Probe<0>>));
}

// Each Probe<N> is a type of its own, so the casts below tell which registered maker ran. The
// registry is global; the fixture empties it around each test.
TEST_F(LoadTest, CreateMakesTheRegisteredClassFromTheArenaOrTheHeap) {
  ASSERT_TRUE(RegisterObjectClass("Map::cBarn", &MakeObjectOfClass<Probe<1>>));
  ASSERT_TRUE(RegisterObjectClass("Map::cBonus", &MakeObjectOfClass<Probe<2>>));
  // One class serves every row that names it.
  ASSERT_TRUE(RegisterObjectClass("Map::cHunterBuilding", &MakeObjectOfClass<Probe<3>>));
  // Declared before the factory and the object pointers, so it is destroyed after them: objects
  // placed in its memory must be gone before the memory is.
  cArenaAllocator arena;
  cObjectFactory factory;
  factory.SetArena(&arena);

  // The order of these five calls fixes the ids checked below, 1 for the barn to 5 for the patch.
  Map::ObjectPtr barn = factory.Create("building", "barn");
  Map::ObjectPtr bonus = factory.Create("bonus", "gold");
  Map::ObjectPtr hut = factory.Create("building", "CracksmanHut");
  Map::ObjectPtr house = factory.Create("building", "house");
  Map::ObjectPtr patch = factory.Create("brokenPath", "");  // class not registered

  EXPECT_NE(dynamic_cast<Probe<1>*>(barn.get()), nullptr);
  EXPECT_NE(dynamic_cast<Probe<2>*>(bonus.get()), nullptr);
  EXPECT_NE(dynamic_cast<Probe<3>*>(hut.get()), nullptr);
  // typeid demands exactly cObject; a dynamic_cast would also accept a derived class.
  EXPECT_EQ(typeid(*house), typeid(Map::cObject));
  EXPECT_EQ(typeid(*patch), typeid(Map::cObject));
  // Arena memory is destroyed in place; heap classes and plain stand-ins are
  // freed.
  EXPECT_EQ(barn->GetFlags() & 0x600, Map::kFlagDestroyInPlace);
  // The mask keeps the two ownership bits. The bonus has both because its row is marked for the
  // heap, the house because it has no class of its own, although the factory was given an arena.
  EXPECT_EQ(bonus->GetFlags() & 0x600, Map::kFlagHeapOwned | Map::kFlagDestroyInPlace);
  EXPECT_EQ(house->GetFlags() & 0x600, Map::kFlagHeapOwned | Map::kFlagDestroyInPlace);
  EXPECT_GT(arena.Used(), 0);

  // Ids in creation order; type and subType as given; an empty subType
  // leaves the object's as constructed.
  EXPECT_EQ(barn->GetId(), 1);
  EXPECT_EQ(patch->GetId(), 5);
  EXPECT_STREQ(barn->GetTypeName(), "building");
  EXPECT_EQ(barn->GetSubType(), GetNameId("barn"));
  EXPECT_STREQ(patch->GetSubTypeName(), "");
  EXPECT_EQ(patch->GetSubType(), 0u);
  // Nothing else: not loaded, placed or subscribed.
  EXPECT_EQ(static_cast<Probe<1>*>(barn.get())->registered, 0);

  // Every object goes at teardown, whatever its memory.
  barn.reset();
  bonus.reset();
  hut.reset();
  // The barn, the bonus and the hut are probes and count. The house and the patch are plain
  // objects, so they do not add to the number.
  EXPECT_EQ(gProbesDestroyed, 3);
}

// The fog keeps its fixed id in every level: the numbering steps over it,
// for objects made and cloned, so no object hides behind the fog.
TEST_F(LoadTest, IdsStepOverTheFogsId) {
  StartLevel();
  cObjectFactory* factory = GetObjectFactory();
  // Starting one below the fog's id makes the next two objects straddle it: with the fog at 10000
  // they get 9999 and 10001.
  factory->SetNextId(Map::cFog::kId - 1);
  Map::ObjectPtr before = factory->Create("simple", "");
  Map::ObjectPtr after = factory->Create("simple", "");
  EXPECT_EQ(before->GetId(), Map::cFog::kId - 1);
  EXPECT_EQ(after->GetId(), Map::cFog::kId + 1);
  factory->SetNextId(Map::cFog::kId);
  EXPECT_EQ(factory->TakeId(), Map::cFog::kId + 1);
  factory->SetNextId(Map::cFog::kId);
  // Cloning takes its id by the same rule as Create and TakeId, even when the counter stands
  // exactly on the fog's id.
  Map::ObjectPtr clone = factory->CloneChild(*before, before->GetId(), {0, 0}, false);
  EXPECT_EQ(clone->GetId(), Map::cFog::kId + 1);
  GetMap()->AddObject(std::move(after));
  // The fog joins the map in the last load step, which does not run here, so a hit on its id could
  // come only from a misnumbered object.
  EXPECT_EQ(GetMap()->FindById(Map::cFog::kId), nullptr);
}

TEST_F(LoadTest, CreatedObjectsAreLoggedWithTheDeveloperFlag) {
  GameLogOpen("log.txt");
  GameLogEnable();
  cObjectFactory factory;
  // Made before the flag is set, so it must leave no line. It is destroyed at once, but its id 1
  // is not reused: the next two objects get 2 and 3.
  factory.Create("bonus", "gold");
  SetDeveloperFlag(Game_Log_On_Playback, 1);
  factory.Create("building", "barn");
  // A null subType is accepted and logged as an empty one.
  factory.Create("simple", nullptr);
  EXPECT_NE(std::strstr(GameLogBuffered(), "ObjectCreated. id:2 type:building subtype:barn\n"),
            nullptr);
  EXPECT_NE(std::strstr(GameLogBuffered(), "ObjectCreated. id:3 type:simple subtype:\n"), nullptr);
  // The space after the number keeps the search from matching a longer id that starts with 1.
  EXPECT_EQ(std::strstr(GameLogBuffered(), "id:1 "), nullptr);
}

// Loading subscribes objects, which Create alone does not. The probe's RegisterInModel subscribes
// to nothing and the icon classes are not registered here, so the subscriptions seen below come
// from the loading code and depend on type and subType, not on the class made.
TEST_F(LoadTest, LoadedObjectsSubscribeToTheirEvents) {
  ASSERT_TRUE(RegisterObjectClass("Map::cBonusPlace", &MakeObjectOfClass<Probe<1>>));
  WriteIni("map.ini",
           "[place]\ntype=bonusPlace\n"
           "[bar]\ntype=icon\nsubType=bar\n"
           "[op]\ntype=icon\nsubType=operation\n"
           "[level]\ntype=icon\nsubType=upgradeLevel\n"
           "[plain]\ntype=icon\nsubType=hint\n");
  cObjectFactory factory;
  MapObjectList objects;
  for (const char* section : {"place", "bar", "op", "level", "plain"})
    factory.CreateFromIni("map.ini", section, objects, {0, 0});
  ASSERT_EQ(objects.size(), 5u);
  EXPECT_TRUE(events_->IsSubscribed(kEventSourceHarvested, objects[0].get()));
  EXPECT_EQ(static_cast<Probe<1>*>(objects[0].get())->registered, 1);
  EXPECT_TRUE(events_->IsSubscribed(kEventProgressWorkStarted, objects[1].get()));
  EXPECT_TRUE(events_->IsSubscribed(kEventProgressWorkStarted, objects[2].get()));
  EXPECT_TRUE(events_->IsSubscribed(kEventBuildingUpgraded, objects[3].get()));
  // Two observers, the bar and the operation icon: the other three sections must not have been
  // added.
  EXPECT_EQ(events_->ObserverCount(kEventProgressWorkStarted), 2);
  EXPECT_FALSE(events_->IsSubscribed(kEventBuildingUpgraded, objects[4].get()));
}

// A child-script file: list "barn" with three templates, list "gaps" whose
// keys skip 3, a section that is no list, and the template sections.
constexpr char kIcons[] =
    "[barn]\nisList=1\n1=bar\n2=hint\n3=star\n"
    "[gaps]\nisList=1\n1=bar\n2=hint\n4=star\n"
    "[notalist]\nisList=0\n1=bar\n"
    "[bar]\ntype=icon\nsubType=bar\nx=30\ny=-40\n"
    "[hint]\ntype=icon\nsubType=hint\nx=-5\ny=7\n"
    "[star]\ntype=icon\nsubType=star\nx=0\ny=0\n";

class ChildScriptTest : public LoadTest {
 protected:
  // The file has to be written before Load reads it. The numbering is set back to 1 afterwards, so
  // the tests can count ids from there whatever the loading used.
  void SetUp() override {
    LoadTest::SetUp();
    WriteIni("data/buildings/icons.ini", kIcons);
    factory_.ChildScripts().Load("data/buildings/icons.ini");
    factory_.SetNextId(1);
  }
  // Lists are keyed by the path text given to Load, so this must be spelled the same way.
  NameId File() const { return GetNameId("data/buildings/icons.ini"); }

  cObjectFactory factory_;
};

TEST_F(ChildScriptTest, ListsStopAtTheFirstMissingKey) {
  EXPECT_EQ(factory_.ChildScripts().ListCount(), 2);
  EXPECT_EQ(factory_.ChildScripts().Count(File(), GetNameId("barn")), 3);
  // Keys 1 and 2 are read, 3 is missing, and the "star" under key 4 is not reached.
  EXPECT_EQ(factory_.ChildScripts().Count(File(), GetNameId("gaps")), 2);
  EXPECT_EQ(factory_.ChildScripts().Count(File(), GetNameId("notalist")), 0);
  // The file name must match as loaded.
  EXPECT_EQ(
      factory_.ChildScripts().Count(GetNameId("data\\buildings\\icons.ini"), GetNameId("barn")), 0);
  // Indices start at 0 while the keys start at 1, so index 2 is key 3. Index 3 and -1 below are
  // out of range and give null.
  const Map::cObject* last = factory_.ChildScripts().Get(File(), GetNameId("barn"), 2);
  ASSERT_NE(last, nullptr);
  EXPECT_STREQ(last->GetSubTypeName(), "star");
  EXPECT_EQ(factory_.ChildScripts().Get(File(), GetNameId("barn"), 3), nullptr);
  EXPECT_EQ(factory_.ChildScripts().Get(File(), GetNameId("barn"), -1), nullptr);

  // Loading the file again appends its lists; lookups find the first.
  WriteIni("data/buildings/icons.ini", "[barn]\nisList=1\n1=bar\n[bar]\ntype=icon\n");
  factory_.ChildScripts().Load("data/buildings/icons.ini");
  EXPECT_EQ(factory_.ChildScripts().ListCount(), 3);
  // Still the first list's three templates, not the one in the rewritten file: loading again does
  // not replace a list.
  EXPECT_EQ(factory_.ChildScripts().Count(File(), GetNameId("barn")), 3);
}

TEST_F(ChildScriptTest, ChildrenFollowTheirParentWithMirroredOffsets) {
  WriteIni("map.ini",
           "[barn1]\ntype=building\nsubType=barn\nx=100.7\ny=200.2\n"
           "childScript=data/buildings/icons.ini\n"
           "[barn2]\ntype=building\nsubType=barn\nx=100\ny=200\nisFlipX=1\n"
           "childScript=data/buildings/icons.ini\n"
           "[keyed]\ntype=building\nsubType=house\nchildsKey=gaps\n"
           "childScript=data/buildings/icons.ini\n"
           "[otherCase]\ntype=building\nsubType=barn\nchildScript=Data/Buildings/Icons.ini\n");
  MapObjectList objects;
  factory_.CreateFromIni("map.ini", "barn1", objects, {0, 0});
  ASSERT_EQ(objects.size(), 4u);
  std::vector<int32_t> ids, parents;
  for (const Map::ObjectPtr& o : objects)
    ids.push_back(o->GetId()), parents.push_back(o->GetParentId());
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(parents, (std::vector<int32_t>{-1, 1, 1, 1}));
  EXPECT_EQ(objects[0]->GetIntPosition(), (IntPair{100, 200}));
  // The child's offset is added to the parent's place: 100 + 30 and 200 - 40.
  EXPECT_EQ(objects[1]->GetIntPosition(), (IntPair{130, 160}));
  EXPECT_EQ(objects[2]->GetIntPosition(), (IntPair{95, 207}));
  EXPECT_STREQ(objects[1]->GetSubTypeName(), "bar");
  EXPECT_STREQ(objects[1]->GetTypeName(), "");  // a clone keeps no type text
  EXPECT_EQ(objects[1]->GetType(), GetNameId("icon"));
  EXPECT_TRUE(events_->IsSubscribed(kEventProgressWorkStarted, objects[1].get()));

  // CreateFromIni appends, so the list is emptied to put the next parent at index 0.
  objects.clear();
  factory_.CreateFromIni("map.ini", "barn2", objects, {5, -5});
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0]->GetIntPosition(), (IntPair{105, 195}));
  // The parent stands at (105, 195) after the shift by (5, -5). Its flip negates the child's x
  // offset and leaves y alone: 105 - 30 = 75 and 195 - 40 = 155. The hint's -5 becomes +5, giving
  // 110.
  EXPECT_EQ(objects[1]->GetIntPosition(), (IntPair{75, 155}));
  EXPECT_EQ(objects[2]->GetIntPosition(), (IntPair{110, 202}));

  objects.clear();
  // childsKey names the list in place of the subType: "house" has no list, yet the parent comes
  // with the two children of "gaps".
  factory_.CreateFromIni("map.ini", "keyed", objects, {0, 0});
  EXPECT_EQ(objects.size(), 3u);  // the "gaps" list

  objects.clear();
  factory_.CreateFromIni("map.ini", "otherCase", objects, {0, 0});
  // The path differs from the loaded one in case alone, which is enough to find no list. The
  // parent still loads, without children.
  EXPECT_EQ(objects.size(), 1u);
}

TEST_F(ChildScriptTest, StreamRecordsLoadLikeSections) {
  Map::cObject barn;
  barn.SetType("building");
  barn.SetSubType("barn");
  barn.SetTag("barn1");
  barn.SetPosition(100, 200);
  BinWriter writer;
  barn.SaveBinary(writer);
  // A record is the object's saved fields followed by its child-script path, which SaveBinary does
  // not write.
  writer.WriteString("data/buildings/icons.ini");
  const std::vector<uint8_t> record = writer.Bytes();

  BinReader reader;
  reader.Assign(record.data(), record.size());
  MapObjectList objects;
  ASSERT_TRUE(factory_.CreateFromStream(reader, objects, {1, 2}));
  ASSERT_EQ(objects.size(), 4u);
  // The record must be used up exactly, since in a map file the next one starts right behind it.
  EXPECT_EQ(reader.Remaining(), 0);
  EXPECT_EQ(objects[0]->GetTag(), GetNameId("barn1"));
  EXPECT_EQ(objects[0]->GetIntPosition(), (IntPair{101, 202}));
  // The shift of (1, 2) reaches the child once, through its parent: 101 + 30 and 202 - 40.
  EXPECT_EQ(objects[1]->GetIntPosition(), (IntPair{131, 162}));

  // Cut anywhere, the record fails and appends nothing.
  for (const size_t size : {size_t{0}, size_t{1}, size_t{20}, record.size() - 1}) {
    // Assign starts the reader afresh for each length. The last length drops just the final byte
    // of the path, so the parent's fields are complete and still nothing may be appended.
    reader.Assign(record.data(), size);
    objects.clear();
    EXPECT_FALSE(factory_.CreateFromStream(reader, objects, {0, 0})) << size;
    EXPECT_TRUE(objects.empty()) << size;
  }
}

}  // namespace
}  // namespace map_load_test
