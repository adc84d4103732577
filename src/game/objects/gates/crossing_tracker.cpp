/*
 * Follows workers through a gate with two pairs of id lists, one pair for each direction: those
 * expected and those seen inside. A tracking step drops the ids gone from the map, notes who is
 * inside, then moves at most one who has left. An id stays in kOutgoing after the way out, until
 * its return is complete.
 */
#include "game/objects/gates/crossing_tracker.h"

#include "game/map/map.h"

namespace Map {

namespace {

const cObject* FindPerson(int32_t id) {
  const cMap* map = GetMap();
  const cObject* person = map ? map->FindById(id) : nullptr;
  return person && !person->IsDeleted() ? person : nullptr;
}

bool IsInside(const cObject& gate, int32_t personId) {
  const cObject* person = FindPerson(personId);
  return person && gate.ObstacleContainsPoint(person->GetIntPosition());
}

}  // namespace

void CrossingTracker::Add(List list, int32_t personId) {
  if (personId != -1 && !Contains(list, personId)) lists_[list].PushBack(personId);
}

bool CrossingTracker::Contains(List list, int32_t personId) const {
  return lists_[list].Find(personId) >= 0;
}

void CrossingTracker::Remove(List list, int32_t personId) {
  lists_[list].RemoveAt(lists_[list].Find(personId));
}

void CrossingTracker::DropGone() {
  for (SmallArray<int32_t, 8>& list : lists_) {
    // The index stays put after a removal, because the next id moves into the freed place.
    for (int i = 0; i < list.Count();) {
      if (FindPerson(list.At(i))) {
        ++i;
      } else {
        list.RemoveAt(i);
      }
    }
  }
}

void CrossingTracker::TrackOutgoing(const cObject& gate) {
  DropGone();
  for (int32_t id : lists_[kOutgoing]) {
    // Workers on their way back are still in kOutgoing, so kReturning has to be checked too.
    if (IsInside(gate, id) && !Contains(kOutgoingInside, id) && !Contains(kReturning, id))
      lists_[kOutgoingInside].PushBack(id);
  }
  for (int32_t id : lists_[kOutgoingInside]) {
    if (IsInside(gate, id)) continue;
    Add(kReturning, id);
    Remove(kOutgoingInside, id);
    // Leaves at once, since the list being walked has just been shortened.
    return;
  }
}

int32_t CrossingTracker::TrackReturning(const cObject& gate) {
  DropGone();
  for (int32_t id : lists_[kReturning]) {
    if (IsInside(gate, id) && !Contains(kReturningInside, id))
      lists_[kReturningInside].PushBack(id);
  }
  for (int32_t id : lists_[kReturningInside]) {
    if (IsInside(gate, id)) continue;
    Remove(kOutgoing, id);
    Remove(kReturning, id);
    Remove(kReturningInside, id);
    return id;
  }
  return -1;
}

}  // namespace Map
