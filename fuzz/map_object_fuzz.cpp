// A map object's record in map.bin (its type and subType strings, then the
// base record): any bytes must load without fault, whatever values they
// give (positions that are no number, huge sizes, slots out of range); the
// object must then step, hit-test, draw and be removed from a map; and what
// it saves must reload and save again as the very same bytes.
//
// Input: the record itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/map/map.h"
#include "game/map/map_object.h"
#include "game/rules/game_event.h"
#include "map_record_fuzz.h"

namespace {

using map_record_fuzz::Check;
using map_record_fuzz::LoadAndRoundTrip;

const bool kReady = map_record_fuzz::StartMapWorld();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(kReady);
  Map::ObjectPtr object = LoadAndRoundTrip<Map::cObject>(std::vector<uint8_t>(data, data + size));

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
