#pragma once
// The global map services and the staged load of a level's map.
//
// Made once for the run (CreateMapFactoryAndFog, stages 0 and 1): the object
// factory with the four child-script files, the worker speed, the fog. Made
// for each level (CreateMap): the map container, the path finder and the
// level's arena, from which the factory makes objects until DestroyMap.
//
// A level's map loads one step per update of the loading screen, so the
// screen keeps drawing: BeginMapLoad gives the number of steps (n objects +
// 3), and LoadMapStep(0 .. n + 2) makes one object (with its children) per
// step, then reads the path grid, then (one step later) finishes: the fog's
// picture and densities, the fog joins the map, the objects are linked, the
// fog learns its fog-area count, and the object-hint marker is added.
//
// In the ini mode (the level loader's) objects come from map.ini sections
// and both grids from the tail of map.bin (the map stream, loaded before);
// in the binary mode everything comes from map.bin in order. A map.bin too
// short for its grids, or whose object count its bytes cannot hold, or
// whose records run out of step, fails the load: a log line, MapLoadFailed()
// true, and the level gets a free path grid and a clear fog instead of
// whatever the bytes would give; nothing is read past the end. Without
// map.bin the grid is free and the fog clear (the level loader says so in
// the log). Lines about map.bin name its path. Main thread only.
#include <cstdint>

#include "game/map/load/fog.h"
#include "game/map/load/object_factory.h"

class cArenaAllocator;

// The child-script files, loaded in this order.
inline constexpr const char* kChildScriptFiles[] = {
    "data/buildings/icons.ini",
    "data/bonus/icons.ini",
    "data/obstacles/icons.ini",
    "data/person/icons.ini",
};

// Null while not made.
cObjectFactory* GetObjectFactory();
Map::cFog* GetFog();
cArenaAllocator* GetLevelArena();

// The worker speed: [Worker] "vel" of data/balance.ini, read at start-up
// into both; the current one changes in play (bonuses).
float GetBaseWorkerSpeed();
float GetWorkerSpeed();
void SetWorkerSpeed(float speed);

// Stage 0: the factory, its child-script lists, the worker speed. Stage 1:
// the fog for the 1024 x 768 map. Other stages do nothing.
void CreateMapFactoryAndFog(int32_t stage);
// The level's services first when a level is still open, then the factory
// (templates and hint window) and the fog.
void DestroyMapFactoryAndFog();

// The map container, the path finder, the level arena (the factory makes
// objects from it) and ids from 1 again.
void CreateMap();
// The map's teardown (fireworks stopped, every object destroyed, the fog
// only taken out), then the path finder and the arena; the factory has no
// arena again.
void DestroyMap();

// The number of load steps. Ini mode: the sections of `iniFile` (with its
// includes). Binary mode: the object count at the map stream's cursor.
int32_t BeginMapLoad(bool binary, const char* iniFile);
// One step (see the file comment); nothing without the map, the path finder
// or the fog. Always false.
bool LoadMapStep(int32_t step, bool binary, const char* iniFile);
// One object of each mode with its children into the map, parent first. A
// section without "type" adds nothing.
void LoadMapObjectFromStream();
void LoadMapObjectFromIni(const char* file, const char* section);
// Whether the current load met a broken map.bin (see the file comment).
bool MapLoadFailed();
