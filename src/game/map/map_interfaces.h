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

#include "engine/core/base/int_pair.h"
#include "engine/core/base/name_id.h"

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

// A gate on the workers' paths (an arm door, an appearing obstacle): it
// stays open until every person registered with it has crossed.
struct IPersonGate {
  static constexpr NameId kInterface = NameIdOf("IPersonGate");
  // A person sent out to work along a path through the gate.
  virtual void AddOutgoingPerson(int32_t personId) = 0;
  // A person walking back home through it.
  virtual void AddReturningPerson(int32_t personId) = 0;

 protected:
  ~IPersonGate() = default;
};

// An eagle portal: a worker that walks into it is flown to the landing
// point, where the eagle puts it down.
struct IEaglePortal {
  static constexpr NameId kInterface = NameIdOf("IEaglePortal");
  virtual void LaunchEagle(float fromX, float fromY, float toX, float toY, int32_t personId) = 0;

 protected:
  ~IEaglePortal() = default;
};

// An area that slows workers down (the wind hole): its own extra rectangle,
// not the bounding box, decides.
struct IPersonSlowArea {
  static constexpr NameId kInterface = NameIdOf("IPersonSlowArea");
  virtual bool ContainsPoint(int32_t x, int32_t y) const = 0;

 protected:
  ~IPersonSlowArea() = default;
};

// A road piece that a story shows (the level-37 witch): it fades in over
// the period instead of popping up.
struct IPathReveal {
  static constexpr NameId kInterface = NameIdOf("IPathReveal");
  // Shows the piece, its look rising from transparent to opaque over
  // `periodMs` (0 or less: at once).
  virtual void Reveal(int32_t periodMs) = 0;

 protected:
  ~IPathReveal() = default;
};

// The actor that thaws frozen figures (the fire brother): a figure the
// player orders hands itself over, and the actor later starts the figure's
// work with a worker of its own (the figure's StartQueuedOperation).
struct IIceThawer {
  static constexpr NameId kInterface = NameIdOf("IIceThawer");
  // Free to take a job now.
  virtual bool IsReadyForJob() = 0;
  // Takes the job on the object of that id.
  virtual void TakeJob(int32_t objectId) = 0;

 protected:
  ~IIceThawer() = default;
};

// A building persons live in (the barn): new workers come out at its worker
// point.
struct IPersonHome {
  static constexpr NameId kInterface = NameIdOf("IPersonHome");
  // The worker point relative to the building's position.
  virtual IntPair GetWorkerOffset() const = 0;

 protected:
  ~IPersonHome() = default;
};

// A building, as the model's hints and the end of a level see it.
struct IModelBuilding {
  static constexpr NameId kInterface = NameIdOf("IModelBuilding");
  // How many times it has been upgraded.
  virtual int32_t GetUpgradeLevel() = 0;
  // The resource kind it produces; 4 for none.
  virtual int GetProducedKind() = 0;
  // Stops its "WorkerOperation" script.
  virtual void StopWorkerOperation() = 0;

 protected:
  ~IModelBuilding() = default;
};

// The rising text of type "fx", subType "flyingMessage".
struct IFlyingMessage {
  static constexpr NameId kInterface = NameIdOf("IFlyingMessage");
  // The text, and the catalogue animation drawn beside it (null: none).
  virtual void SetMessage(const char16_t* text, const char* iconAnimation) = 0;
  virtual void StartMessage() = 0;

 protected:
  ~IFlyingMessage() = default;
};

// The hint arrow of type "icon", subType "objectHintMarker".
struct IObjectHintMarker {
  static constexpr NameId kInterface = NameIdOf("IObjectHintMarker");
  // Points the arrow at the object; false when it does not take it.
  virtual bool AddTarget(int32_t objectId, bool force) = 0;

 protected:
  ~IObjectHintMarker() = default;
};

// The broken and upgrade icons over a building, as the building drives
// them: the floating icon answers it.
struct IBuildingStatusIcon {
  static constexpr NameId kInterface = NameIdOf("IBuildingStatusIcon");
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  // Greys the icon out while the store cannot pay for the work it offers.
  virtual void ShowUnavailable(bool unavailable) = 0;

 protected:
  ~IBuildingStatusIcon() = default;
};

// A bonus lying on the map, picked up for its resource; the level model asks
// it which resource it gives.
struct IModelBonus {
  static constexpr NameId kInterface = NameIdOf("IModelBonus");
  // The resource kind it gives; 4 for none.
  virtual int GetBonusKind() = 0;

 protected:
  ~IModelBonus() = default;
};
