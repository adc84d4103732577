#pragma once
// Operations that one family of map objects offers to code outside it (a
// gate that persons cross, a map effect the map starts, the fog mesh the map
// shifts while it shakes) are small interfaces, not slots on every object.
// Each interface names itself with a name ID; an object answers
// FindInterface for the interfaces it implements, and callers ask through
// cObject::As<I>(), which gives null for any other object:
//
//   struct IPersonGate {
//     static constexpr NameId kInterface = NameIdOf("IPersonGate");
//     virtual void AddOutgoingPerson(int personId) = 0;
//    protected:
//     ~IPersonGate() = default;
//   };
//   void* cArmDoor::FindInterface(NameId id) {
//     if (id == IPersonGate::kInterface) return static_cast<IPersonGate*>(this);
//     return cSubjectObject::FindInterface(id);
//   }
//   if (auto* gate = object->As<IPersonGate>()) gate->AddOutgoingPerson(id);
//
// Interfaces are never deleted through: the map owns the objects.
#include <cstdint>

#include "engine/core/name_id.h"

// The fog's mesh follows the screen shake; the fog itself draws as one of
// the map's objects.
struct IMapFogMesh {
  static constexpr NameId kInterface = NameIdOf("IMapFogMesh");
  virtual void SetDrawOffset(int32_t dx, int32_t dy) = 0;

 protected:
  ~IMapFogMesh() = default;
};

// A map effect object: a particle effect that the map spawns at a point for
// a time (see SpawnMapEffect).
struct IMapEffect {
  static constexpr NameId kInterface = NameIdOf("IMapEffect");
  // After that many milliseconds the effect stops emitting; 0 or less lets
  // it run until it ends by itself.
  virtual void SetDuration(int32_t ms) = 0;
  // Starts the particle effect at the object's position.
  virtual void StartEffect() = 0;

 protected:
  ~IMapEffect() = default;
};
