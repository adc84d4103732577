// The staged map load: the global services, the steps of both modes, the
// grids at the tail of map.bin for files of several sizes, broken map.bin
// files, and ids and the fog across levels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/map/load/load_fixture.h"
#include "game/map/load/map_file.h"
#include "game/map/path_finder.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_log.h"
#include "support/map_bin_writer.h"

namespace map_load_test {
namespace {

using testing_support::MapBinWriter;

constexpr char kMapIni[] = "data/maps/1/map.ini";
constexpr char kMapBin[] = "data/maps/1/map.bin";

// A map.bin whose tail has a marked path cell and fog vertex: cell (3, 4)
// blocked on level 1, the lower vertex of column 5 in row 6 at 0.5 and
// the rest of the fog full.
MapBinWriter MarkedGrids() {
  MapBinWriter writer;
  writer.SetCell(3, 4, 1, 0x81);
  writer.FillFog(1.0f);
  writer.SetFog(6, 5, 1, 0.5f);
  return writer;
}

void LoadStream(const std::vector<uint8_t>& bytes) {
  GetMapStream().Assign(bytes.data(), bytes.size());
  // A stream from memory has no file; these tests stand for a loaded file.
  ASSERT_TRUE(testing_support::WriteFile(kMapBin, std::string(bytes.begin(), bytes.end())));
  platform::InvalidatePathCache();
  ASSERT_TRUE(LoadMapBinary(kMapBin));
}

std::vector<std::string> Tags() {
  std::vector<std::string> tags;
  for (int32_t i = 0; i < GetMap()->Count(); ++i)
    tags.push_back(GetMap()->ObjectAt(i)->GetTagName());
  return tags;
}

bool GridsAreMarked() {
  return GetPathFinder()->CellFlags(3, 4, 1) == 0x01 && GetPathFinder()->CellFlags(3, 4, 0) == 0 &&
         GetFog()->Density(6, 5, 1) == 128 && GetFog()->Density(6, 5, 0) == 255;
}

bool GridsAreNeutral() {
  return GetPathFinder()->CellFlags(3, 4, 1) == 0 && GetFog()->Density(6, 5, 0) == 0;
}

TEST_F(LoadTest, StartUpMakesTheFactoryWithItsListsAndTheFog) {
  WriteIni("data/balance.ini", "[Worker]\nvel=0.35\n");
  WriteIni("data/person/icons.ini", "[Worker]\nisList=1\n1=a\n[a]\ntype=icon\n");
  CreateMapFactoryAndFog(2);
  EXPECT_EQ(GetObjectFactory(), nullptr);
  CreateMapFactoryAndFog(0);
  ASSERT_NE(GetObjectFactory(), nullptr);
  EXPECT_EQ(GetFog(), nullptr);
  EXPECT_EQ(GetObjectFactory()->ChildScripts().ListCount(), 1);
  EXPECT_FLOAT_EQ(GetBaseWorkerSpeed(), 0.35f);
  EXPECT_FLOAT_EQ(GetWorkerSpeed(), 0.35f);
  CreateMapFactoryAndFog(1);
  ASSERT_NE(GetFog(), nullptr);
  EXPECT_EQ(GetFog()->GetId(), 10000);
  EXPECT_EQ(GetFog()->GetLayer(), -50);
  // Steps before a level's map do nothing.
  EXPECT_FALSE(LoadMapStep(0, false, kMapIni));
}

TEST_F(LoadTest, IniModeMakesOneObjectPerStepThenTheGridsThenFinishes) {
  WriteIni(kMapIni,
           "[Include]\n0=data/maps/1/more.ini\n"
           "[barn]\ntype=building\nsubType=barn\nchildScript=data/buildings/icons.ini\n"
           "[tree]\ntype=simple\nsubType=tree\nisFogArea=1\nfogAreaRadius=120\n"
           "[pond]\ntype=simple\nisFogArea=1\n");
  WriteIni("data/maps/1/more.ini", "[rock]\ntype=simple\n");
  WriteIni("data/buildings/icons.ini",
           "[barn]\nisList=1\n1=bar\n2=bar\n[bar]\ntype=icon\nsubType=bar\n");
  StartLevel();
  LoadStream(MarkedGrids().Bytes());
  SetDeveloperFlag(Game_Dump_Map_Statistics, 1);
  GameLogOpen("log.txt");
  GameLogEnable();

  const int32_t steps = BeginMapLoad(false, kMapIni);
  // Include, barn, tree, and rock from the include: a section read from
  // map.ini, where it has no type, so its step adds nothing.
  EXPECT_EQ(steps, 5 + 3);
  LoadMapStep(0, false, kMapIni);  // Include: no type, nothing
  EXPECT_EQ(GetMap()->Count(), 0);
  LoadMapStep(1, false, kMapIni);  // the barn and its two bars
  EXPECT_EQ(Tags(), (std::vector<std::string>{"barn", "", ""}));
  for (int32_t s = 2; s <= 4; ++s) LoadMapStep(s, false, kMapIni);
  EXPECT_EQ(GetMap()->Count(), 5);
  EXPECT_EQ(GetMap()->FindByTag("tree")->GetId(), 4);
  EXPECT_EQ(GetMap()->FindByTag("pond")->GetId(), 5);

  LoadMapStep(5, false, kMapIni);  // the path grid
  EXPECT_EQ(GetPathFinder()->CellFlags(3, 4, 1), 0x01);
  LoadMapStep(6, false, kMapIni);
  EXPECT_EQ(GetMap()->Count(), 5);
  LoadMapStep(7, false, kMapIni);  // fog, links, hint marker
  EXPECT_FALSE(MapLoadFailed());
  EXPECT_TRUE(GridsAreMarked());
  ASSERT_EQ(GetMap()->Count(), 7);
  EXPECT_NE(GetMap()->FindById(10000), nullptr);
  const Map::cObject* marker = GetMap()->FindByType("icon", "objectHintMarker");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->GetId(), 6);
  // The pond's fog area has no radius.
  EXPECT_EQ(GetFog()->FogAreaCount(), 1);
  EXPECT_NE(std::strstr(GameLogBuffered(), "[cMap]objects amount -- 7\n"), nullptr);
}

TEST_F(LoadTest, TheGridsAreTheLastBytesOfFilesOfEverySize) {
  WriteIni(kMapIni, "[tree]\ntype=simple\n");
  const std::vector<uint8_t> tail = MarkedGrids().TailBytes();
  ASSERT_EQ(tail.size(), size_t{kMapTailBytes});
  for (const size_t size : {size_t{160068}, size_t{160069}, size_t{200000}}) {
    SCOPED_TRACE(size);
    // Anything before the tail; 200,000 bytes put the grid at 39,932 and the
    // fog at 135,104.
    std::vector<uint8_t> bytes(size - tail.size(), 0xEE);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    ASSERT_EQ(bytes[size - 64896 - 1], tail[95171]);
    StartLevel();
    LoadStream(bytes);
    LoadAll(false);
    EXPECT_FALSE(MapLoadFailed());
    EXPECT_TRUE(GridsAreMarked());
    EXPECT_EQ(GetMap()->Count(), 3);
    DestroyMapFactoryAndFog();
  }
}

TEST_F(LoadTest, BinaryModeReadsObjectsAndGridsInOrder) {
  WriteIni("data/buildings/icons.ini", "[barn]\nisList=1\n1=bar\n[bar]\ntype=icon\nx=3\n");
  MapBinWriter writer = MarkedGrids();
  Map::cObject barn, tree;
  barn.SetType("building");
  barn.SetSubType("barn");
  barn.SetTag("barn");
  barn.SetPosition(50, 60);
  tree.SetType("simple");
  tree.SetTag("tree");
  writer.AddObject(barn, "data/buildings/icons.ini");
  writer.AddObject(tree);
  StartLevel();
  LoadStream(writer.Bytes());
  EXPECT_EQ(LoadAll(true), 2 + 3);
  EXPECT_FALSE(MapLoadFailed());
  EXPECT_EQ(GetMap()->Count(), 5);  // barn, bar, tree, fog, marker
  EXPECT_EQ(GetMap()->FindByTag("barn")->GetId(), 1);
  EXPECT_EQ(GetMap()->FindById(2)->GetParentId(), 1);
  EXPECT_EQ(GetMap()->FindById(2)->GetIntPosition(), (IntPair{53, 60}));
  EXPECT_EQ(GetMap()->FindByTag("tree")->GetId(), 3);
  EXPECT_TRUE(GridsAreMarked());
}

TEST_F(LoadTest, BrokenMapFilesFailTheLoadWithNeutralGrids) {
  WriteIni(kMapIni, "[tree]\ntype=simple\n");
  Map::cObject tree;
  tree.SetType("simple");
  MapBinWriter good = MarkedGrids();
  good.AddObject(tree);
  const std::vector<uint8_t> whole = good.Bytes();
  MapBinWriter huge = MarkedGrids();
  huge.AddObject(tree);
  huge.SetCount(1000);
  MapBinWriter negative = MarkedGrids();
  negative.SetCount(-1);
  MapBinWriter garbage = MarkedGrids();
  garbage.AddRawRecord({3, 'a', 'b'});  // a string without its 0 byte
  MapBinWriter undercounted = MarkedGrids();
  undercounted.AddObject(tree);
  undercounted.AddObject(tree);
  undercounted.SetCount(1);

  struct Case {
    const char* what;
    bool binary;
    std::vector<uint8_t> bytes;
    int32_t objects;  // map objects loaded (the fog and the marker not counted)
  };
  const Case cases[] = {
      {"ini mode, one byte short of the grids", false, std::vector<uint8_t>(160067, 0), 1},
      {"ini mode, empty file", false, {}, 1},
      {"binary mode, empty file", true, {}, 0},
      {"binary mode, count beyond the bytes", true, huge.Bytes(), 0},
      {"binary mode, negative count", true, negative.Bytes(), 0},
      {"binary mode, grids cut short", true, std::vector<uint8_t>(whole.begin(), whole.end() - 1),
       1},
      {"binary mode, record out of step", true, garbage.Bytes(), 0},
      {"binary mode, fewer objects counted than recorded", true, undercounted.Bytes(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartLevel();
    // The fog of an earlier level is replaced, not kept.
    GetFog()->Fill(200);
    LoadStream(c.bytes);
    LoadAll(c.binary);
    EXPECT_TRUE(MapLoadFailed());
    EXPECT_TRUE(GridsAreNeutral());
    EXPECT_EQ(GetMap()->Count(), c.objects + 2);
    DestroyMapFactoryAndFog();
  }
}

// A barn loaded as built reveals its fog area while the map links. It is
// one of the level's areas all the same, so the final fade waits for the
// other one and starts once that is revealed too.
class RevealsWhenLinked : public Map::cObject {
 public:
  void AfterLoad() override {
    cObject::AfterLoad();
    RevealFogArea(0, 0);
  }
};

TEST_F(LoadTest, FogAreasAreCountedBeforeTheLinksRevealAny) {
  ASSERT_TRUE(RegisterObjectClass("Map::cBarn", &MakeObjectOfClass<RevealsWhenLinked>));
  WriteIni(kMapIni,
           "[barn]\ntype=building\nsubType=barn\nisFogArea=1\nfogAreaRadius=40\n"
           "[cave]\ntype=simple\nx=500\ny=300\nisFogArea=1\nfogAreaRadius=40\n");
  StartLevel();
  Map::cFog* fog = GetFog();
  fog->SubscribeToLevel(*events_);
  LoadAll(false);
  EXPECT_EQ(fog->FogAreaCount(), 2);
  EXPECT_EQ(fog->RevealedCount(), 1);
  GetMap()->FindByTag("cave")->RevealFogArea(100, 0);
  bool fading = false;
  for (int step = 0; step < 20 && !fading; ++step) {
    fog->Update(25);
    fog->Animate(25);
    fading = fog->IsFading();
  }
  EXPECT_TRUE(fading);
}

TEST_F(LoadTest, WithoutMapBinTheGridIsFreeAndTheFogClear) {
  WriteIni(kMapIni, "[tree]\ntype=simple\n");
  StartLevel();
  GetFog()->Fill(255);
  LoadAll(false);
  EXPECT_FALSE(MapLoadFailed());
  EXPECT_TRUE(GridsAreNeutral());
  EXPECT_EQ(GetFog()->Density(77, 103, 1), 0);
  EXPECT_EQ(GetMap()->Count(), 3);
}

TEST_F(LoadTest, EveryLevelNumbersFromOneAndKeepsTheFog) {
  WriteIni(kMapIni, "[a]\ntype=simple\n[b]\ntype=bonus\nsubType=gold\n");
  StartLevel();
  LoadAll(false);
  Map::cFog* fog = GetFog();
  cArenaAllocator* arena = GetLevelArena();
  EXPECT_EQ(GetObjectFactory()->Arena(), arena);
  GetMap()->StartShake(true, true);

  DestroyMap();
  EXPECT_EQ(GetMap(), nullptr);
  EXPECT_EQ(GetPathFinder(), nullptr);
  EXPECT_EQ(GetLevelArena(), nullptr);
  EXPECT_EQ(GetObjectFactory()->Arena(), nullptr);
  EXPECT_FALSE(events_->IsSubscribed(kEventFogRevealed, fog));

  CreateMap();
  LoadAll(false);
  EXPECT_EQ(GetFog(), fog);
  EXPECT_EQ(GetMap()->FindByTag("a")->GetId(), 1);
  EXPECT_EQ(GetMap()->FindByTag("b")->GetId(), 2);
  EXPECT_EQ(GetMap()->FindById(10000), fog);
}

}  // namespace
}  // namespace map_load_test
