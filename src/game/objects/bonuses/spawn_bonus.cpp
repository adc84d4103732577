/*
 * Turns a named section into live map objects. MakeBonusObjects builds the list and checks its
 * front, and SpawnBonus then prepares the bonus, hands ownership to the map and links.
 */
#include "game/objects/bonuses/spawn_bonus.h"

#include <vector>

#include "engine/core/files/log.h"
#include "game/map/load/map_load.h"
#include "game/map/load/object_factory.h"
#include "game/map/map.h"
#include "game/objects/bonuses/bonus.h"

namespace Map {

cBonus* MakeBonusObjects(const char* section, IntPair point, ObjectPtr& bonus,
                         std::vector<ObjectPtr>& others) {
  cObjectFactory* factory = GetObjectFactory();
  if (!section || !*section || !GetMap() || !factory) return nullptr;
  MapObjectList list;
  factory->CreateFromIni(kBonusesFile, section, list, point);
  if (list.empty()) return nullptr;
  auto* made = dynamic_cast<cBonus*>(list.front().get());
  if (!made) {
    LogPrintf("[SpawnBonus] %s [%s] begins with %s/%s, which is no bonus: nothing spawned",
              kBonusesFile, section, list.front()->GetTypeName(), list.front()->GetSubTypeName());
    return nullptr;
  }
  made->SetPositionFromPoint(point);
  bonus = std::move(list.front());
  for (size_t i = 1; i < list.size(); ++i) others.push_back(std::move(list[i]));
  return made;
}

int32_t SpawnBonus(const char* section, IntPair point, const cObject* place, bool link) {
  if (!section || !*section) return -1;
  // The map is not checked here: MakeBonusObjects gives null without one, so passing the bonus
  // check below proves it exists.
  cMap* map = GetMap();
  ObjectPtr owned;
  std::vector<ObjectPtr> others;
  cBonus* bonus = MakeBonusObjects(section, point, owned, others);
  if (!bonus) return 0;
  bonus->SetLifeTime(0);
  if (place) {
    for (int32_t i = 0; i < kSupportPoints; ++i)
      bonus->SetSupportOffset(i, place->GetSupportOffset(i));
    cObject::CopyFogArea(place, bonus);
  }
  // Plain pointers are gathered before each move, because the owners are given away to the map.
  std::vector<cObject*> linked{bonus};
  const int32_t id = map->AddObject(std::move(owned));
  for (ObjectPtr& other : others) {
    linked.push_back(other.get());
    map->AddObject(std::move(other));
  }
  if (link) {
    // Linking waits until every object is on the map, so an AfterLoad that looks for its
    // companions can find them.
    for (cObject* object : linked) object->AfterLoad();
    bonus->PlaceEffect(0);
  }
  return id;
}

}  // namespace Map
