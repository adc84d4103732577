/*
 * Steps through the map's object list by index, so a walk resumes where its last call stopped and
 * yields matches in list order. MoveWithChildren uses the child walk to carry an object's direct
 * children along.
 */
#include "game/map/map_iterators.h"

#include "game/map/map.h"
#include "game/map/map_object.h"

Map::cObject* ChildIterator::Next() {
  const cMap* map = GetMap();
  if (parentId_ == -1 || !map) return nullptr;
  const int32_t count = map->Count();
  while (next_ < count) {
    Map::cObject* object = map->ObjectAt(next_++);
    if (object->GetParentId() == parentId_) return object;
  }
  next_ = count;
  return nullptr;
}

void MapObjectIterator::Reset(const char* type, const char* subType) {
  Reset(GetNameId(type), GetNameId(subType));
}

void MapObjectIterator::Reset(NameId type, NameId subType) {
  type_ = type;
  subType_ = subType;
  next_ = 0;
}

Map::cObject* MapObjectIterator::Next() {
  const cMap* map = GetMap();
  if (!map) return nullptr;
  const int32_t count = map->Count();
  while (next_ < count) {
    Map::cObject* object = map->ObjectAt(next_++);
    if (object->GetType() == type_ && (subType_ == 0 || object->GetSubType() == subType_))
      return object;
  }
  next_ = count;
  return nullptr;
}

bool MoveWithChildren(Map::cObject* object, float x, float y) {
  if (!object) return false;
  // The offset is fixed before anything moves: going from (10, 20) to (15, 18) gives (5, -2), so a
  // child at (12, 30) lands on (17, 28).
  const float dx = x - object->GetX(), dy = y - object->GetY();
  ChildIterator children(object->GetId());
  while (Map::cObject* child = children.Next())
    child->SetPosition(child->GetX() + dx, child->GetY() + dy);
  object->SetPosition(x, y);
  return true;
}
