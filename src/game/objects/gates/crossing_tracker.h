#pragma once
// The workers crossing a gate on their paths (an arm door, an appearing
// obstacle). The workers controller registers a worker it sends along a path
// through the gate as outgoing, and one it sends back home through it as
// returning. The gate follows them through its obstacle rectangle: an
// outgoing worker that has been inside and is outside again has crossed on
// its way out and is expected back (it becomes returning); a returning one
// that has been inside and is outside again is through and leaves every list.
// While any worker is outgoing or returning the gate stays open.
//
// Workers are held by id and looked up on the map at every step: a worker
// no longer on the map (or deleted) leaves all four lists, so that a removed
// worker can neither keep a gate open for ever nor be read once freed. Main
// thread only.
#include <cstdint>

#include "game/rules/small_array.h"

namespace Map {

class cObject;

class CrossingTracker {
 public:
  // The four lists of a gate.
  enum List { kOutgoing, kReturning, kReturningInside, kOutgoingInside, kListCount };

  // Adds the person unless the list holds it already.
  void AddOutgoing(int32_t personId) { Add(kOutgoing, personId); }
  void AddReturning(int32_t personId) { Add(kReturning, personId); }
  bool Contains(List list, int32_t personId) const;
  // Removes it, keeping the others in order.
  void Remove(List list, int32_t personId);

  // One step of the outgoing persons: every outgoing person inside the
  // gate's obstacle rectangle, and neither already inside nor returning, is
  // noted inside; then the first person noted inside that is outside again
  // becomes returning. At most one moves per call.
  void TrackOutgoing(const cObject& gate);
  // One step of the returning persons: every returning person inside is
  // noted inside; then the first of those outside again leaves every list
  // and its id is returned (-1 when none left). At most one per call.
  int32_t TrackReturning(const cObject& gate);

  // No worker is expected to cross (outgoing and returning empty).
  bool IsClear() const { return lists_[kOutgoing].Empty() && lists_[kReturning].Empty(); }
  const SmallArray<int32_t, 8>& Persons(List list) const { return lists_[list]; }

 private:
  void Add(List list, int32_t personId);
  // Persons gone from the map leave every list.
  void DropGone();

  SmallArray<int32_t, 8> lists_[kListCount];
};

}  // namespace Map
