/*
 * Keeps the ordered objects waiting until workers can be sent to them. Orders come in through
 * ToggleOrder or Enqueue, and each Update walks the entries from the front, dropping those whose
 * workers are all assigned. Entries hold object ids, which are looked up again at each use. Calls
 * into objects can raise events that change the queue, so indexes are checked again after them.
 */
#include "game/levels/workers/operations_queue.h"

#include "game/levels/workers/workers_common.h"
#include "game/levels/workers/workers_controller.h"
#include "game/map/map.h"
#include "game/objects/persons/person.h"
#include "game/objects/subject_object.h"
#include "game/rules/game_event_ids.h"

namespace Game {

using workers::FindObject;
using workers::kWalk;

namespace {

cOperationsQueue* gLevelQueue = nullptr;

}  // namespace

cOperationsQueue* GetLevelOperationsQueue() {
  return gLevelQueue;
}

cOperationsQueue::cOperationsQueue() {
  gLevelQueue = this;
  Map::SetOperationsQueueFront(this);
}

cOperationsQueue::~cOperationsQueue() {
  // A newer queue may have taken the place already; then its registration must stay.
  if (gLevelQueue == this) {
    gLevelQueue = nullptr;
    Map::SetOperationsQueueFront(nullptr);
  }
}

void cOperationsQueue::OnEvent(const GameEvent& event) {
  if (event.id != kEventObjectDeleted) return;
  for (int i = 0; i < entries_.Count(); ++i) {
    if (entries_.At(i).objectId == event.objectId) {
      entries_.RemoveAt(i);
      return;
    }
  }
}

void cOperationsQueue::Forget(int32_t objectId) {
  // Running backwards, a removal does not shift the entries still to be checked.
  for (int i = entries_.Count() - 1; i >= 0; --i)
    if (entries_.At(i).objectId == objectId) entries_.RemoveAt(i);
}

bool cOperationsQueue::IsQueued(int32_t objectId) const {
  for (const QueueEntry& entry : entries_)
    if (entry.objectId == objectId) return true;
  return false;
}

void cOperationsQueue::InsertFront(int32_t objectId) {
  Enqueue(objectId, true, false);
}

void cOperationsQueue::Enqueue(int32_t objectId, bool toFront, bool allowDuplicate) {
  // The id -1 stands for no object. Once TakeBackAll has closed the queue, nothing enters it.
  if (closed_ || objectId == -1 || (!allowDuplicate && IsQueued(objectId))) return;
  const auto* subject = dynamic_cast<const Map::cSubjectObject*>(FindObject(objectId));
  const QueueEntry entry{objectId, false};
  // Work for more than one worker goes ahead even when toFront is false: an object needing 2 turns
  // the queue 5, 8 into itself, 5, 8.
  if (toFront || (subject && subject->workersNeeded > 1))
    entries_.PushFront(entry);
  else
    entries_.PushBack(entry);
}

void cOperationsQueue::Remove(int32_t objectId) {
  if (!GetMap()) return;
  for (int i = 0; i < entries_.Count(); ++i) {
    if (entries_.At(i).objectId != objectId) continue;
    Map::cObject* object = FindObject(objectId);
    if (!object) continue;
    // The entry goes first: the cancel's events may reach the queue.
    entries_.RemoveAt(i);
    object->CancelOperation();
    return;
  }
}

void cOperationsQueue::TakeBackAll() {
  // Closed first: an object whose own work is taken back would set it up
  // again, and the queue would take it back for ever.
  closed_ = true;
  // The entries as they stand, from the front; an object that leaves
  // meanwhile is skipped, and one queued twice is taken back once.
  const SmallArray<QueueEntry, 30> taken = entries_;
  entries_.Clear();
  for (int i = 0; i < taken.Count(); ++i) {
    const int32_t objectId = taken.At(i).objectId;
    bool again = false;
    // Only the last of equal ids counts: 4, 7, 4 is taken back as 7, then 4.
    for (int j = i + 1; j < taken.Count() && !again; ++j) again = taken.At(j).objectId == objectId;
    Map::cObject* object = again ? nullptr : FindObject(objectId);
    if (object && !object->IsDeleted()) object->CancelOperation();
  }
}

// A second call for a queued object takes its order back. True means that a new order was
// accepted, false that it was taken back, refused or had no object.
bool cOperationsQueue::ToggleOrder(int32_t objectId) {
  Map::cObject* object = FindObject(objectId);
  if (!object) return false;
  if (IsQueued(objectId)) {
    Remove(objectId);
    return false;
  }
  if (!object->RequestOperation(true)) return false;
  Enqueue(objectId, false, false);
  return true;
}

// Removes the entry of the object found at index i, or where the serving's
// events moved it.
static void RemoveEntry(SmallArray<QueueEntry, 30>& entries, int i, int32_t objectId) {
  // The index is tried first; the search by id is needed only when events have shifted the
  // entries.
  if (entries.At(i).objectId != objectId) {
    i = -1;
    for (int j = 0; j < entries.Count(); ++j)
      if (entries.At(j).objectId == objectId) {
        i = j;
        break;
      }
  }
  entries.RemoveAt(i);
}

bool cOperationsQueue::CallWorkersAndPop(int i, Map::cSubjectObject& object) {
  object.CallWorkers();
  // With some workers still lacking the entry stays, and a later Update calls again.
  if (!object.AreAllWorkersAssigned()) return false;
  RemoveEntry(entries_, i, object.GetId());
  return true;
}

// The result tells whether a free Worker at home can reach the object; removed tells whether the
// entry has left the queue. Both are needed, since a worker may be found while the object still
// lacks others.
bool cOperationsQueue::TrySendFromBarn(int i, Map::cSubjectObject& object,
                                       cWorkersController& workers, bool& removed) {
  removed = false;
  bool found = false;
  for (int32_t id : workers.Persons()) {
    const Map::cPerson* person = cWorkersController::FindPersonObject(id);
    if (!person || person->kind != Map::kPersonWorker) continue;
    if (person->state == Map::kPersonFree && person->inHome &&
        workers.CanReachFor(person, &object, Map::kPersonWorker, true)) {
      found = true;
      break;
    }
  }
  if (!found) return false;
  // The recalled worker has served its purpose, so an entry that stays goes through the usual
  // tests next time.
  if (QueueEntry* entry = entries_.Ptr(i)) entry->recalled = false;
  removed = CallWorkersAndPop(i, object);
  return true;
}

// Sends home the first free Worker who can walk there, one per call. The mark on the entry makes
// Update wait for a Worker at home instead of recalling another at each step.
bool cOperationsQueue::RecallWorker(int i, cWorkersController& workers) {
  for (int32_t id : workers.Persons()) {
    const Map::cPerson* person = cWorkersController::FindPersonObject(id);
    if (!person || person->kind != Map::kPersonWorker || !person->IsFree()) continue;
    const cMap* map = GetMap();
    const Map::cObject* home = map ? map->FindById(person->homeId) : nullptr;
    if (!workers.CanReachFor(person, home, Map::kPersonWorker, true)) continue;
    workers.SendHome(id, kWalk, false);
    if (QueueEntry* entry = entries_.Ptr(i)) entry->recalled = true;
    return true;
  }
  return false;
}

bool cOperationsQueue::Serve(int i, Map::cSubjectObject& object, cWorkersController& workers) {
  // Objects that do not take their workers together call them from wherever they are; the others
  // need a Worker to start from home.
  if (!object.TakesWorkersTogether()) return CallWorkersAndPop(i, object);
  bool removed = false;
  if (!TrySendFromBarn(i, object, workers, removed)) RecallWorker(i, workers);
  return removed;
}

void cOperationsQueue::Update() {
  cWorkersController* workers = GetLevelWorkers();
  if (!workers || !GetMap()) return;
  // An entry taken out is replaced by the next at the same index.
  for (int i = 0; i < entries_.Count();) {
    // A copy, because the calls below may move or remove the entry in the array.
    const QueueEntry entry = entries_.At(i);
    auto* object = dynamic_cast<Map::cSubjectObject*>(FindObject(entry.objectId));
    if (!object) {
      ++i;
      continue;
    }
    // An order its object no longer needs leaves unsent, taken back and
    // refunded at once rather than when a worker would have come for it.
    if (object->operation.state == PersonOperation::kRequested && !object->IsOrderStillNeeded()) {
      // The entry goes before the cancel, whose events may reach the queue.
      RemoveEntry(entries_, i, entry.objectId);
      object->CancelOperation();
      continue;
    }
    const bool ready = object->needsFreeWorkers
                           ? object->HasEnoughWorkers(false)
                           : workers->CountFreePersons(object->workerType, false) > 0;
    if (!ready) {
      ++i;
      continue;
    }
    // A recalled entry skips the path test and the sign. The index moves on unless the entry was
    // removed.
    if (entry.recalled) {
      bool removed = false;
      if (!TrySendFromBarn(i, *object, *workers, removed) || !removed) ++i;
      continue;
    }
    // Without a path the order keeps its place under the forbidden sign and is tried again at each
    // Update.
    if (!object->HasPathForWorkers(false, true)) {
      object->SetForbiddenSign(true);
      ++i;
      continue;
    }
    object->SetForbiddenSign(false);
    if (!Serve(i, *object, *workers)) ++i;
  }
}

}  // namespace Game
