// A map object's record in map.bin (its type and subType strings, then the
// base record): any bytes must load without fault, whatever values they
// give (positions that are no number, huge sizes, slots out of range); the
// object must then step, hit-test, draw and be removed from a map; and what
// it saves must reload and save again as the very same bytes.
//
// Input: the record itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/animation_manager.h"
#include "game/map/map.h"
#include "game/map/map_object.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The catalogue knows one animation (no sprite: nothing is drawn).
const bool kReady = [] {
  static const char kCatalogue[] =
      "<Animations><Animation id=\"walk\" path=\"data/walk.png\" period=\"400\" frames=\"4\" "
      "isLoop=\"1\"/></Animations>";
  Core::GetAnimationManager()->LoadFromText(kCatalogue, sizeof(kCatalogue) - 1);
  CreateGameEventManager();
  CreateMapContainer();
  return true;
}();

// Reads a record the way the factory does.
Map::ObjectPtr Load(const std::vector<uint8_t>& bytes, bool* ok) {
  BinReader reader;
  reader.Assign(bytes.data(), bytes.size());
  Map::ObjectPtr object = Map::MakeMapObject<Map::cObject>(nullptr);
  const std::string type = reader.ReadString();
  object->SetType(type.c_str());
  object->SetSubType(reader.ReadString());
  *ok = object->LoadBinary(reader);
  return object;
}

std::vector<uint8_t> Save(Map::cObject& object) {
  BinWriter writer;
  object.SaveBinary(writer);
  return writer.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(kReady);
  bool ok = false;
  Map::ObjectPtr object = Load(std::vector<uint8_t>(data, data + size), &ok);

  const std::vector<uint8_t> saved = Save(*object);
  bool reloadedOk = false;
  Map::ObjectPtr reloaded = Load(saved, &reloadedOk);
  Check(reloadedOk);
  Check(Save(*reloaded) == saved);

  cMap* map = GetMap();
  object->AfterLoad();
  object->SetObstacle(object->IsObstacle());
  const IntPair at = object->GetSupportPoint(object->GetSupportsAmount());
  object->ContainsPoint(at);
  object->ObstacleContainsPoint(at);
  object->SetCurrentAnimation(object->GetCurrentAnimation(), true);
  object->SetFlag(Map::kFlagSelected | Map::kFlagClickable, true);
  map->AddObject(std::move(object));
  map->StartShake(true, true);
  for (int step = 0; step < 3; ++step) {
    map->Animate(25);
    map->Update(25);
  }
  map->Draw();
  map->HitTest(at);
  map->LinkAll();
  map->DeleteWithChildren(map->ObjectAt(0) ? map->ObjectAt(0)->GetId() : -1);
  map->Update(25);
  map->Teardown();
  Check(map->Count() == 0);
  return 0;
}
