#pragma once
// Walks over the level map's objects that keep their place between calls,
// so that a whole walk costs one pass over the object list (the order the
// rules see, see map.h): the children of one parent, or the objects of a
// type (and subType). Every walk over the objects of a type steps with
// MapObjectIterator. Without a map both give null.
#include <cstdint>

#include "engine/core/base/name_id.h"

namespace Map {
class cObject;
}

class ChildIterator {
 public:
  explicit ChildIterator(int32_t parentId) : parentId_(parentId) {}
  // The next object whose parent id is the iterator's; null at the end (the
  // index then stays at the list's count) and for the parent id -1.
  Map::cObject* Next();

 private:
  int32_t parentId_;
  int32_t next_ = 0;
};

class MapObjectIterator {
 public:
  MapObjectIterator() = default;
  MapObjectIterator(const char* type, const char* subType) { Reset(type, subType); }
  MapObjectIterator(NameId type, NameId subType) { Reset(type, subType); }
  // Starts over for the type and subType names; an empty or null subType
  // matches any.
  void Reset(const char* type, const char* subType);
  void Reset(NameId type, NameId subType);
  // The next object of the type (and subType); null at the end.
  Map::cObject* Next();

 private:
  NameId type_ = 0;
  NameId subType_ = 0;
  int32_t next_ = 0;
};

// Moves the object to (x, y) and each of its direct children by the same
// offset, the children first; grandchildren move only when their parent's
// SetPosition moves them. False for a null object.
bool MoveWithChildren(Map::cObject* object, float x, float y);
