#pragma once
// The type table: every (type, subType) pair of the map files that makes a
// class of its own, and the registry that joins those classes to the table.
//
// The table is data here; the classes live in the layers above, and each
// registers its maker at start-up under its class name (RegisterObjectClass),
// which serves every row of that class. The map layer therefore names no
// class. A pair in the table whose class has not registered makes a plain
// Map::cObject (logged once per row); a pair in no row makes one silently.
//
// Resolving a pair: the type decides first. A row marked "any subType" takes
// every subType of its type; otherwise the row of the exact subType, then the
// type's "other subTypes" row (which also takes the empty subType); a type
// without such a row has no class for other subTypes. Names are compared as
// name IDs, so case matters: "foodbush" is not "FoodBush". Main thread only.
#include <cstdint>
#include <span>

#include "engine/core/base/allocator.h"
#include "engine/core/base/name_id.h"
#include "game/map/map_object.h"

class cObjectFactory;

enum class SubTypeRule : uint8_t {
  kExact,  // this subType only
  kAny,    // every subType of the type (the only row of its type)
  kOther,  // every subType no other row of the type names, the empty one too
};

struct ObjectTypeRow {
  const char* type;
  const char* subType;  // "" for the kAny and kOther rows
  SubTypeRule rule;
  const char* className;
  // The class never takes arena memory.
  bool heap;
};

// Every row, in the order the classes' families are listed.
std::span<const ObjectTypeRow> ObjectTypeRows();

// The row that decides the pair, or null.
const ObjectTypeRow* FindObjectTypeRow(NameId type, NameId subType);

// Makes an object of a registered class: from the arena when one is given
// (Map::MakeMapObject), else from the heap; null when it cannot. The factory
// is passed for the classes that take something of it (the hint window).
using ObjectMaker = Map::ObjectPtr (*)(cArenaAllocator* arena, cObjectFactory& factory);

// The usual maker: a T made with its default constructor.
template <class T>
Map::ObjectPtr MakeObjectOfClass(cArenaAllocator* arena, cObjectFactory&) {
  return Map::MakeMapObject<T>(arena);
}

// Joins the class to every row that names it; a later registration replaces
// an earlier one. False (and a log line) when no row names the class or the
// maker is null.
bool RegisterObjectClass(const char* className, ObjectMaker maker);
// The maker of the row's class, or null while the class is not registered.
ObjectMaker FindObjectMaker(const ObjectTypeRow& row);
// Forgets every registration (tests).
void ClearObjectClasses();
