#pragma once
// Game::cOperationsQueue holds the worked-on objects that accepted an order
// and still wait for workers, in order, and in every logic step tries to get
// each of them served: an object is served when workers of its type are
// free and a path leads to it; one that needs several workers goes to the
// front. Objects whose workers must start together from the barn
// (TakesWorkersTogether) may have one free worker outside recalled home for
// them; the entry remembers it, so that no second one is recalled
// meanwhile. While an object has no path its no-sign shows. An order its
// object no longer needs (IsOrderStillNeeded) leaves unsent, taken back.
//
// One queue per level, made by the level build (InstallWorkers). An object
// that leaves the map takes its entries with it (Forget, called as it
// leaves, whichever way; event 25 as well). While it exists it is the
// operations-queue front of the worked-on objects. Main thread only.
#include <cstdint>

#include "game/objects/indirect_subject_object.h"
#include "game/rules/game_event.h"
#include "game/rules/small_array.h"

namespace Map {
class cSubjectObject;
}

namespace Game {

class cWorkersController;

struct QueueEntry {
  int32_t objectId = -1;
  // A worker was sent home so that this object can take its workers from
  // the barn; cleared when the object is served.
  bool recalled = false;

  friend bool operator==(const QueueEntry&, const QueueEntry&) = default;
};

class cOperationsQueue : public cObserver, public Map::IOperationsQueueFront {
 public:
  cOperationsQueue();
  ~cOperationsQueue() override;
  cOperationsQueue(const cOperationsQueue&) = delete;
  cOperationsQueue& operator=(const cOperationsQueue&) = delete;

  // Event 25: the first entry of the deleted object leaves.
  void OnEvent(const GameEvent& event) override;
  // Map::IOperationsQueueFront: first or last, unless queued already (a
  // forced back entry even then).
  void InsertFront(int32_t objectId) override;
  void InsertBack(int32_t objectId, bool force) override { Enqueue(objectId, false, force); }
  // Every entry of the object leaves; nothing is cancelled.
  void Forget(int32_t objectId) override;

  bool IsQueued(int32_t objectId) const;
  bool Contains(int32_t objectId) const { return objectId != -1 && IsQueued(objectId); }
  // Nothing once closed, for -1, nor for a queued id unless duplicates are
  // allowed. An object that needs more than one worker goes to the front,
  // as with toFront; others to the back.
  void Enqueue(int32_t objectId, bool toFront, bool allowDuplicate);
  // The first entry whose object exists: its operation is cancelled
  // (refunded, workers let go) and the entry leaves.
  void Remove(int32_t objectId);
  // The player's order on an object: a queued one leaves (Remove);
  // otherwise it is queued when it accepts the order. True when queued.
  bool ToggleOrder(int32_t objectId);
  // Empties the queue at the end of play, cancelling nothing.
  void Clear() { entries_.Clear(); }
  // The end of play: every entry's order taken back as Remove takes it (an
  // object queued twice once, as its last entry leaves); the queue ends
  // empty and takes no entry from then on.
  void TakeBackAll();
  bool TakesOrders() const override { return !closed_; }
  // One logic step (see the .cpp); nothing without the workers controller
  // or the map.
  void Update();

  int Count() const override { return entries_.Count(); }
  QueueEntry At(int i) const { return entries_.At(i); }

 private:
  // Serves the object at index i; true when its entry left.
  bool Serve(int i, Map::cSubjectObject& object, cWorkersController& workers);
  // CallWorkers; the entry leaves when every worker place is taken.
  bool CallWorkersAndPop(int i, Map::cSubjectObject& object);
  // A free worker in the barn that can reach the object: the entry's mark
  // is cleared and the object calls its workers. False without one.
  bool TrySendFromBarn(int i, Map::cSubjectObject& object, cWorkersController& workers,
                       bool& removed);
  // Sends the first free worker that can walk home there; marks the entry.
  bool RecallWorker(int i, cWorkersController& workers);

  SmallArray<QueueEntry, 30> entries_;
  bool closed_ = false;
};

// The level's queue, or null (also while another maker is installed).
cOperationsQueue* GetLevelOperationsQueue();

}  // namespace Game
