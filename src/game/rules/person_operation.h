#pragma once
// One piece of work on a worked-on object, from the player's order to its
// end: it pays the cost, gets workers from the workers controller, counts
// them in as they arrive, runs the work timer and at the end releases, keeps
// or holds the workers. The owning object starts it (Request), asks for
// workers (AssignNearestWorker), reports arrivals (OnWorkerArrived) and calls
// Update once per logic step; it sees the end of the work as state 6 right
// after Update. Main thread only.
//
// Workers live in the map and belong to the workers controller; both are
// reached through IPersonOperationWorkers, which the workers controller
// installs for its level (SetPersonOperationWorkers). Without it every
// operation leaves workers alone and the assign operations fail.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/rules/operation_times.h"
#include "game/rules/resource_values.h"
#include "game/rules/small_array.h"

namespace Game {

// A worker as an operation drives it.
class IOperationWorker {
 public:
  virtual ~IOperationWorker() = default;
  virtual void GetPosition(float& x, float& y) const = 0;
  virtual void SetPosition(float x, float y) = 0;
  virtual void SetAnimationKind(int kind) = 0;
  virtual void StartWork(int32_t timeMs, int facing) = 0;
  // Waits for the other workers: invisible (kind 0) when `still`, else idle.
  virtual void StopWork(bool still) = 0;
  virtual void StartWaiting(int32_t timeMs) = 0;
  virtual void StartIdle(int32_t delayMs) = 0;
  virtual void SetSpeedFactor(float factor) = 0;
  virtual int GetCargoKind() const = 0;
  virtual int GetCargoAmount() const = 0;
  virtual void SetCargo(int kind, int amount) = 0;
  virtual void SetCarriedGoods(int nameId) = 0;
  // Free to take other work (another order may have taken him meanwhile).
  virtual bool IsFree() const { return true; }
};

// What an operation asks of the workers controller.
class IPersonOperationWorkers {
 public:
  virtual ~IPersonOperationWorkers() = default;
  // Null when the id names no person (any more).
  virtual IOperationWorker* FindPerson(int32_t id) = 0;
  virtual bool SendWorker(int32_t workerId, int32_t targetId, int walkAnimation, int supportIndex,
                          int flags) = 0;
  // A free worker now walking to the target, or -1.
  virtual int32_t ChooseWorker(int32_t targetId, int personTypeNameId, int walkAnimation,
                               bool takeFromBarn, int supportIndex) = 0;
  virtual void SendHome(int32_t workerId, int returnAnimation, int flags) = 0;
  // Persons of the type (name ID; 0 the plain Worker), all or only the free.
  virtual int CountPersons(uint32_t personType, bool freeOnly) = 0;
  // Whether workers of the type can walk to the object.
  virtual bool IsReachable(int32_t objectId, bool fromHome, uint32_t personType, bool freeOnly) = 0;
  // The id of the home (barn) of the first person of the type; -1 when
  // there is no such person or it has no home.
  virtual int32_t GetHomeId(uint32_t /*personType*/) { return -1; }
};

void SetPersonOperationWorkers(IPersonOperationWorkers* workers);
IPersonOperationWorkers* GetPersonOperationWorkers();

// The object worked on: its id and its times.
class IOperationTarget {
 public:
  virtual ~IOperationTarget() = default;
  virtual int32_t GetTargetId() const = 0;
  virtual const OperationTimes& GetOperationTimes() const = 0;
};

// Told when one work period of a split operation ends.
class IPersonOperationSubject {
 public:
  virtual ~IPersonOperationSubject() = default;
  virtual bool ResumeWork(int periodIndex, int32_t workerId) = 0;
};

class PersonOperation {
 public:
  // 0 idle, 1 finished with the workers kept, 2 requested (cost paid),
  // 3 workers walking, 4 all arrived (work started), 5 working, 6 stopped
  // (for exactly one step).
  enum State : int32_t {
    kIdle = 0,
    kKept = 1,
    kRequested = 2,
    kAssigned = 3,
    kArrived = 4,
    kWorking = 5,
    kStopped = 6,
  };

  IPersonOperationSubject* subjectLink = nullptr;
  IOperationTarget* subject = nullptr;
  int32_t presetWorker = -1;
  int32_t state = kIdle;
  cPeriodTimer workTimer;    // its progress is the operation's
  cPeriodTimer periodTimer;  // one work period when the work is split
  SmallArray<int32_t, 3> workers;
  bool deliverAll = false;   // released workers walk home even when empty
  bool keepWorkers = false;  // a stopped operation keeps its workers
  bool holdWorkers = false;  // a stopped operation makes them idle 1500 ms
  bool waitStill = false;    // early arrivals are not drawn while waiting
  int32_t workersNeeded = 1;
  int32_t arrived = 0;
  int32_t kind = kOperationNone;
  int32_t requestedTime = 0;  // the work time without a subject
  int32_t periodsDone = 0;
  int32_t periodCount = 0;  // split only when above 1
  int32_t facing = 8;       // 8 keeps the worker's facing
  int32_t workPointX = -1;  // (-1, -1): work where the worker arrived
  int32_t workPointY = -1;
  int32_t walkAnimation = 0;
  int32_t workAnimation = 0;
  int32_t returnAnimation = 0;
  ResourceAmounts cost;
  int32_t waitTime = 3000;  // ms a released worker waits before it is free
  bool stopHeld = false;    // EndNow: the next Update keeps state 6

  PersonOperation() { Reset(); }

  void Reset();
  // False unless idle. Pays the cost (when a store exists and any part is
  // above 0); state 2. A time below 1 means 2000 ms.
  bool Request(int32_t presetWorkerId, int operationKind, int32_t timeMs,
               const ResourceAmounts& operationCost);
  bool Request(int operationKind, int32_t timeMs, const ResourceAmounts& operationCost) {
    return Request(-1, operationKind, timeMs, operationCost);
  }
  // Adds at most one worker (the preset one while he is free, else the
  // controller's choice) and goes to state 3, true even when no worker was
  // found. False for a null subject; without a workers controller state 0
  // and false.
  bool AssignNearestWorker(IOperationTarget* target, int personTypeNameId, bool takeFromBarn,
                           int needed, int supportIndex);
  // Sends the preset worker to the object: one worker needed.
  bool AssignWorker(IOperationTarget* target);
  // Counts the worker in; the last one starts the work (state 4). False
  // unless walking (state 3) and the worker is assigned.
  bool OnWorkerArrived(int32_t workerId);
  // One logic step of dt ms: state 4 becomes 5, state 6 becomes 1 or 0, the
  // timers advance and the end of the work timer stops a running operation.
  // True when the work timer ended (or the period subject's answer).
  bool Update(int32_t dt);
  // Ends the work now: state 6, workers held, kept or released.
  void Stop(int offsetX, int offsetY);
  // Stop between two steps (the work taken back while it runs): state 6
  // lasts through the next step, so that the object sees its work end there
  // as it sees a work timer run out.
  void EndNow();
  // Takes the order back. While it is open (states 2 to 5): refunds the
  // cost, lets walking or working workers go with nothing in their hands,
  // counts no arrival, state 0. Once its work is over (states 6 and 1):
  // nothing comes back and the state stays for the owner to go on from; the
  // workers it kept or holds go as at the end of the work (ReleaseWorkers).
  void Cancel();
  // The object worked on leaves the map. An order whose work has not begun
  // (states 2, 3) is taken back as Cancel does, refunded; work under way
  // (4, 5) ends with nothing in the workers' hands unless it `tookEffect`
  // (what it gives them is theirs), and work done with its workers kept or
  // held (1, 6) ends; either way its workers are released as at the end of
  // the work, nothing refunded. State 0.
  void Abandon(bool tookEffect = false);
  void ReleaseWorkers(int offsetX, int offsetY);
  void ReleaseAndReset();
  void ResumeWork();

  // The work time of the current kind, read when the last worker arrives.
  int32_t GetWorkTime() const;
  bool HasWorker(int32_t id) const { return workers.Find(id) >= 0; }
  void AddWorker(int32_t id) { workers.PushBack(id); }
  void ClearWorkers() { workers.Clear(); }
  void FreeWorkerList() { workers.Clear(); }
  void StartWorkerWork(int32_t timeMs, int32_t workerId, int workFacing, int x, int y);
  void SetAnimationKinds(int walk, int work, int back);
  void SetWorkersCarryEffect(int nameId);
  void SetWorkersCargo(int resourceKind, int amount);

 private:
  // Every assigned worker drops his cargo and his goods.
  void EmptyHands();
};

}  // namespace Game
