#include "game/map/load/map_load.h"

#include <cstdlib>
#include <memory>

#include "engine/core/base/allocator.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "game/map/load/map_file.h"
#include "game/map/load/object_types.h"
#include "game/map/map.h"
#include "game/map/map_sections.h"
#include "game/map/path_finder.h"
#include "game/rules/bin_stream.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_log.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/progress/player_profile.h"

namespace {

constexpr const char* kBalanceFile = "data/balance.ini";

std::unique_ptr<cObjectFactory> gFactory;
std::unique_ptr<Map::cFog> gFog;
std::unique_ptr<cArenaAllocator> gArena;
float gBaseWorkerSpeed = 0.0f;
float gWorkerSpeed = 0.0f;

// The load under way.
struct MapLoad {
  int32_t objects = 0;
  bool failed = false;
  // The map stream's cursor stands at a whole path grid and fog grid.
  bool tailReady = false;
};
MapLoad gLoad;

void FailLoad(const char* why, int32_t value) {
  LogPrintf("[cMap] %s: %s (%d); the level has a free path grid and a clear fog",
            GetMapStream().Name(), why, value);
  gLoad.failed = true;
  gLoad.tailReady = false;
}

// The fewest bytes an object record takes: empty names and the map object's
// own fields, whatever the class adds.
int32_t MinRecordBytes() {
  static const int32_t bytes = [] {
    BinWriter writer;
    Map::cObject().SaveBinary(writer);
    writer.WriteString("");  // the child-script name
    return static_cast<int32_t>(writer.Bytes().size());
  }();
  return bytes;
}

void AddToMap(MapObjectList& objects) {
  cMap* map = GetMap();
  for (Map::ObjectPtr& object : objects) map->AddObject(std::move(object));
}

// Positions the stream at the grids, or fails the load.
void FindTail(bool binary) {
  BinReader& stream = GetMapStream();
  gLoad.tailReady = false;
  if (!stream.HasFile() || gLoad.failed) return;
  if (!binary) {
    if (stream.Size() < kMapTailBytes) return FailLoad("shorter than its grids", stream.Size());
    stream.SetCursor(stream.Size() - kMapTailBytes);
  } else if (!stream.Ok()) {
    return FailLoad("the object records are broken", stream.Cursor());
  } else if (stream.Remaining() < kMapTailBytes) {
    return FailLoad("the grids after the objects are cut short", stream.Remaining());
  } else if (stream.Remaining() > kMapTailBytes) {
    // The count said fewer objects than the file holds: the bytes here are a
    // record, not the grids.
    return FailLoad("the object records do not end where the grids begin",
                    stream.Remaining() - kMapTailBytes);
  }
  gLoad.tailReady = stream.Ok();
}

// What makes a level that cannot be won, told in the log so that a level
// maker sees why: a map without a barn sends out no worker.
void ReportMapProblems(const char* source) {
  const cMap* map = GetMap();
  if (!map->FindByType("building", "barn"))
    LogPrintf("[cMap] %s: no barn (type building, subType barn); no worker comes out", source);
}

// A path grid on which no cell is open lets nobody walk.
void ReportClosedGrid(const cPathFinder& finder) {
  for (int32_t y = 0; y < finder.Height(); ++y)
    for (int32_t x = 0; x < finder.Width(); ++x)
      if ((finder.CellFlags(x, y, 0) & cPathFinder::kWalkMask) == 0) return;
  LogPrintf("[cMap] %s: every cell of the path grid is blocked; no one can walk",
            GetMapStream().Name());
}

void FinishLoad(const char* source) {
  cMap* map = GetMap();
  BinReader& stream = GetMapStream();
  gFog->LoadFromStream(GetPlayerProfile().Current().level, gLoad.tailReady ? &stream : nullptr);
  map->AddFog(gFog.get());
  // Counted before the links: a building loaded as built reveals its area
  // while it links, and that reveal counts towards the final fade.
  int32_t fogAreas = 0;
  for (int32_t i = 0; i < map->Count(); ++i) {
    const Map::cObject* object = map->ObjectAt(i);
    if (object->HasFlag(Map::kFlagFogArea) && object->GetFogAreaRadius() != 0) ++fogAreas;
  }
  gFog->SetFogAreaCount(fogAreas);
  map->LinkAll();
  if (gFactory) map->AddObject(gFactory->Create("icon", "objectHintMarker"));
  ReportMapProblems(source);
  if (IsDeveloperFlagSet(Game_Dump_Map_Statistics))
    GameLog("[cMap]objects amount -- %d", map->Count());
}

}  // namespace

cObjectFactory* GetObjectFactory() {
  return gFactory.get();
}

Map::cFog* GetFog() {
  return gFog.get();
}

cArenaAllocator* GetLevelArena() {
  return gArena.get();
}

float GetBaseWorkerSpeed() {
  return gBaseWorkerSpeed;
}

float GetWorkerSpeed() {
  return gWorkerSpeed;
}

void SetWorkerSpeed(float speed) {
  gWorkerSpeed = speed;
}

void CreateMapFactoryAndFog(int32_t stage) {
  // A run that ends without DestroyMapFactoryAndFog must still free the
  // services before the catalogues and caches their objects reach into,
  // which exist by now and so are destroyed after this handler runs.
  static const bool kFreedAtExit = [] { return std::atexit(DestroyMapFactoryAndFog) == 0; }();
  (void)kFreedAtExit;
  if (stage == 0) {
    gFactory = std::make_unique<cObjectFactory>();
    for (const char* file : kChildScriptFiles) {
      gFactory->ChildScripts().SetFactory(gFactory.get());
      gFactory->ChildScripts().Load(file);
    }
    gBaseWorkerSpeed = gWorkerSpeed = GetIniFloat(kBalanceFile, "Worker", "vel", 0.0f);
  } else if (stage == 1) {
    gFog = std::make_unique<Map::cFog>();
    gFog->Init(kMapWidth, kMapHeight);
  }
}

void DestroyMapFactoryAndFog() {
  // The fog must leave a level's map before it goes.
  if (GetMap()) DestroyMap();
  gFactory.reset();
  gFog.reset();
}

void CreateMap() {
  CreateMapContainer();
  CreatePathFinder();
  gArena = std::make_unique<cArenaAllocator>();
  if (gFactory) {
    gFactory->SetNextId(1);
    gFactory->SetArena(gArena.get());
  }
}

void DestroyMap() {
  // The objects made in the arena go before it.
  DestroyMapContainer();
  DestroyPathFinder();
  if (gFactory) gFactory->SetArena(nullptr);
  gArena.reset();
  gLoad = MapLoad();
}

int32_t BeginMapLoad(bool binary, const char* iniFile) {
  gLoad = MapLoad();
  if (!binary) {
    if (!iniFile || !FileExists(iniFile))
      LogPrintf("[cMap] %s is missing: the level has no objects", iniFile ? iniFile : "map.ini");
    GetMapSections().Load(iniFile);
    ResetMapSectionCursor();
    gLoad.objects = GetMapSections().Count();
    return gLoad.objects + 3;
  }
  BinReader& stream = GetMapStream();
  const int32_t count = stream.ReadInt();
  const int32_t room = stream.Remaining() - kMapTailBytes;
  if (!stream.Ok()) {
    FailLoad("no object count", stream.Size());
  } else if (count < 0 || room < 0 || count > room / MinRecordBytes()) {
    FailLoad("an object count its bytes cannot hold", count);
  } else {
    gLoad.objects = count;
  }
  return gLoad.objects + 3;
}

bool LoadMapStep(int32_t step, bool binary, const char* iniFile) {
  cPathFinder* pathFinder = GetPathFinder();
  if (!pathFinder || !GetMap() || !gFog) return false;
  if (step >= 0 && step < gLoad.objects) {
    if (binary) {
      LoadMapObjectFromStream();
    } else {
      LoadMapObjectFromIni(iniFile, NextMapSection());
    }
  } else if (step == gLoad.objects) {
    FindTail(binary);
    pathFinder->LoadPathGrid({kMapWidth, kMapHeight}, gLoad.tailReady ? &GetMapStream() : nullptr);
    if (gLoad.tailReady) ReportClosedGrid(*pathFinder);
  } else if (step == gLoad.objects + 2) {
    FinishLoad(binary || !iniFile ? GetMapStream().Name() : iniFile);
  }
  return false;
}

void LoadMapObjectFromStream() {
  BinReader& stream = GetMapStream();
  if (!gFactory || !GetMap() || !stream.Ok()) return;
  MapObjectList objects;
  if (!gFactory->CreateFromStream(stream, objects, {0, 0})) gLoad.failed = true;
  AddToMap(objects);
}

void LoadMapObjectFromIni(const char* file, const char* section) {
  if (!gFactory || !GetMap() || !section) return;
  const char* type = GetIniString(file, section, "type", "");
  if (!*type) return;
  if (!FindObjectTypeRow(GetNameId(type), GetNameId(GetIniString(file, section, "subType", ""))))
    LogPrintf("[cMap] %s [%s]: unknown type %s/%s; a plain object stands there", file, section,
              GetIniString(file, section, "type", ""), GetIniString(file, section, "subType", ""));
  MapObjectList objects;
  gFactory->CreateFromIni(file, section, objects, {0, 0});
  AddToMap(objects);
}

bool MapLoadFailed() {
  return gLoad.failed;
}
