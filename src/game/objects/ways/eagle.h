#pragma once
// Eagle transport. A worker that walks into an eagle portal stops there and
// asks the portal for an eagle (IEaglePortal, the worker's own passage
// code); the portal sends a new eagle in from beyond the edge of the screen
// along the line through the worker and its landing point (support point 0).
// The eagle picks the worker up (the worker is no longer drawn), carries it
// more slowly to the landing point, sets it down there and flies off the
// other side, where it removes itself; the worker, out of the portal, walks
// on. The eagle flies 30 pixels above the ground points and is drawn at 0.64
// of its sprite. It holds the worker by id and goes on without one that is
// gone. Main thread only.
#include <cstdint>

#include "game/map/map_interfaces.h"
#include "game/map/map_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

inline constexpr char kEagleFile[] = "data/creatures/eagle/eagle.ini";
inline constexpr char kEagleSection[] = "eagle";

struct FloatPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// Where an eagle enters and leaves for a flight from the pick-up to the
// landing point: on their line, 250 pixels beyond the map's edges, coming in
// on the pick-up's side.
struct EagleRoute {
  FloatPoint entry;
  FloatPoint exit;
};
EagleRoute EagleRouteFor(FloatPoint pickup, FloatPoint landing);

class cEagle : public cObject {
 public:
  enum FlightState : int32_t { kResting = 0, kToPickup = 1, kCarrying = 4, kFlyingOff = 7 };
  static constexpr float kSpeed = 0.7f;           // pixels per ms
  static constexpr float kCarrySlowdown = 1.3f;   // the time step divides by it
  static constexpr float kArrivalRadius = 10.0f;  // pixels
  static constexpr float kFlightHeight = 30.0f;
  static constexpr float kScale = 0.8f;

  // The base load as a bool (so does the base).
  // The step after the level: the flight goes on (its animation at twice
  // the speed) but the eagle is never removed.
  void IdleUpdate(int32_t dt) override;
  // One step of the flight; true once it has left at the exit.
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;

  // Starts a flight carrying the person of that id (see the file comment);
  // event 213.
  void StartFlight(FloatPoint entry, FloatPoint exit, FloatPoint pickup, FloatPoint landing,
                   int32_t personId);
  // 0.7 pixels per ms towards the target, whatever is left of the way (the
  // eagle may pass it); the new position.
  virtual FloatPoint MoveTowards(int32_t dt, FloatPoint target);

  int32_t flightState = kResting;
  FloatPoint entryPoint;
  FloatPoint exitPoint;
  FloatPoint pickupPoint;
  FloatPoint dropPoint;
  int32_t carriedPersonId = -1;
};

class cEaglePortal : public cObject, public IEaglePortal {
 public:
  // The base load, then the portal's sounds ("eagle").
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void* FindInterface(NameId interfaceId) override;

  // A new eagle, numbered by the object factory, into the map for the
  // flight from the pick-up to the landing point; sound 0.
  void LaunchEagle(float fromX, float fromY, float toX, float toY, int32_t personId) override;

  ObjectSoundSet soundSet;
};

}  // namespace Map
