#pragma once
// The map object workers work on: every bonus, resource, obstacle, building
// and worker derives from it. It carries one piece of work at a time (its
// PersonOperation with the object's table of times and costs), takes or
// refuses the player's order, and shows the yes and no signs over itself.
// The refusal sound is limited to two in any 1.5 s window, so that clicking
// on a blocked object does not flood the mixer. It explains why an order
// cannot start (hint texts), carries two work-effect slots, a localised
// name and a cursor, and fades out over 500 ms when its obstacle is
// cleared. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/anim/animation.h"
#include "engine/anim/fx/simple_pyro.h"
#include "engine/anim/period_timer.h"
#include "game/map/map_object.h"
#include "game/map/map_text.h"
#include "game/rules/object_sound_set.h"
#include "game/rules/person_operation.h"
#include "game/rules/text_buffers.h"

namespace Map {

// The file the sound sets of worked-on objects come from.
inline constexpr char kObstacleSoundsFile[] = "data/obstacles/sounds.ini";
// The removal fade of a cleared obstacle.
inline constexpr int32_t kClearObstacleFadeMs = 500;

// The hint icon over a worked-on object, where it can fade out rather than
// vanish (the object-info icon implements it); other hint children are
// hidden at once.
struct IObjectInfoHint {
  static constexpr NameId kInterface = NameIdOf("IObjectInfoHint");
  // Fades the icon out after `delayMs`.
  virtual void FadeOut(int32_t delayMs) = 0;

 protected:
  ~IObjectInfoHint() = default;
};

// The operations queue as worked-on objects that queue their own work see
// it; the level's queue installs itself (null while there is none).
class IOperationsQueueFront {
 public:
  virtual ~IOperationsQueueFront() = default;
  // Puts the object first unless it is queued already.
  virtual void InsertFront(int32_t objectId) = 0;
  // Puts it last unless it is queued already; forced, even then (a second
  // entry).
  virtual void InsertBack(int32_t objectId, bool force) = 0;
  // The orders waiting in the queue.
  virtual int Count() const { return 0; }
  // The object left the map: every entry of it goes, however it left.
  virtual void Forget(int32_t /*objectId*/) {}
  // False once the level's play is over: no work is planned any more, so
  // an object sets up none for itself (and pays for none).
  virtual bool TakesOrders() const { return true; }
};
void SetOperationsQueueFront(IOperationsQueueFront* queue);
IOperationsQueueFront* GetOperationsQueueFront();

// The alpha of a look fading out over the timer: 255 at its start down to 0
// at its end, within 0..255 whatever the timer reads (255 for a period of 0).
int32_t FadeOutAlpha(const cPeriodTimer& timer);

// A work-effect slot: the object owns its particle effect. A copy (a clone
// of the object) starts without one; the clone's class makes its own.
class OwnedEffect {
 public:
  OwnedEffect() = default;
  OwnedEffect(const OwnedEffect&) {}
  OwnedEffect& operator=(const OwnedEffect&) {
    effect.reset();
    return *this;
  }
  FxManager::cSimplePyro* get() const { return effect.get(); }
  FxManager::cSimplePyro* operator->() const { return effect.get(); }
  explicit operator bool() const { return effect != nullptr; }
  void reset(FxManager::cSimplePyro* pyro = nullptr) { effect.reset(pyro); }

 private:
  std::unique_ptr<FxManager::cSimplePyro> effect;
};

class cSubjectObject : public cObject,
                       public Game::IPersonOperationSubject,
                       public Game::IOperationTarget {
 public:
  // Which sign DrawSigns shows and how.
  enum class Sign { kNone, kForbidden, kYesAnimated, kYesHeld, kNoAnimated, kNoHeld };

  cSubjectObject();

  // --- cObject operations ---
  void OnEvent(const GameEvent& event) override;
  // The base record, then workerType, the times and costs,
  // personVisibleState, name, deleteOnGamePlayFinished and cursor; the
  // refusal sound from the key "canDoOperation". False when the stream ran
  // short.
  bool LoadBinary(BinReader& reader) override;
  // The base keys, then the same keys as the record; the refusal sound from
  // the key "CantDoOperation".
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  int32_t GetOperationState() override;
  const char16_t* GetDisplayName() override { return displayName.c_str(); }
  const char* GetNameKey() override { return nameKey.c_str(); }
  // 0 once finished.
  int32_t GetCursor() override { return finished ? 0 : cursor; }
  // The effects step, the removal fade runs (its end deletes the object),
  // then the base animate.
  bool Animate(int32_t dt) override;
  bool Update(int32_t dt) override;
  // The object (faded while it is being removed), its signs over the centre
  // of its bounding box, then its effects.
  void Draw(const MapDrawContext& context) override;
  // The base link, then the worker type from its name.
  void AfterLoad() override;
  bool RequestOperation(bool byPlayer) override;
  void CallWorkers() override;
  // An order taken back (the second click on a queued order, a worker who
  // lost his way). The order goes back (TakeBackOrder): refunded, its
  // workers let go with empty hands, the object orderable again, a work
  // under way undone (OnOrderTakenBack), to start from nothing when ordered
  // again. Only a work that has taken effect (WorkHasTakenEffect) ends there
  // as if its time had run out (EndWorkNow), the object going on as after
  // its work; cut short so once play is over, it is marked to finish
  // (finishesCutWork). A work already over stays done; the workers it keeps
  // go.
  void CancelOperation() override;
  // The record's work ends (PersonOperation::Abandon: an order not yet
  // worked on is refunded) and its workers go free, empty-handed unless the
  // work had taken effect; a pending own operation is dropped and the
  // operations queue forgets the object. Classes with more records end
  // those too.
  void EndWorkOnLeaving() override;
  void RegisterInModel(GameEventManager& events) override;
  // Not taken while finished or while the work is planned or its workers
  // walk; otherwise shows the hint and the focus marker.
  bool OnSelect(int32_t argument) override;
  void OnDeselect(int32_t argument) override;

  // --- IPersonOperationSubject / IOperationTarget ---
  bool ResumeWork(int periodIndex, int32_t workerId) override;
  int32_t GetTargetId() const override { return GetId(); }
  const OperationTimes& GetOperationTimes() const override { return operationTimes; }

  // --- Operations classes replace ---
  virtual bool TakesWorkersTogether() { return false; }
  // 0; 1 worker housing, 2 mine in the building classes.
  virtual int GetBuildingKind() { return 0; }
  virtual bool IsAvailable() { return true; }
  virtual bool IsTrader() { return false; }
  // A progress bar over the object: `shown` 0 says there is none.
  virtual void GetProgress(int32_t& shown, float& /*fraction*/, int32_t& /*extra*/) { shown = 0; }
  // The work is done by persons the player sends (the hints name them).
  virtual bool IsWorkerOperation() { return false; }
  // The keys of the gain, spend and third hint lines; null for none.
  virtual void GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
    gain = spend = third = nullptr;
  }
  virtual bool NeedsAllWorkersFree() { return false; }
  virtual const char* GetWaitingHint() { return nullptr; }
  // Why the player's order cannot start, as a text key; null when it can or
  // while no hint is shown.
  virtual const char* GetCantStartHint();
  // Moves effect 0 or 1 to the object's position and starts it.
  virtual void PlaceEffect(int slot);
  // Effect 0 or 1 stops emitting; its particles die out.
  virtual void StopEffect(int slot);
  // The obstacle goes from the path grid at once and the object fades out
  // over 500 ms, then deletes itself.
  virtual void ClearObstacle();
  virtual void SetForbiddenSign(bool on) { forbiddenShown = on; }
  virtual void ShowSign(bool on) { hintShown = on; }
  virtual bool HasResourcesForOperation(ResourceAmounts&, ResourceAmounts&, ResourceAmounts&) {
    return true;
  }
  virtual bool IsOperationAvailable() { return true; }
  // All persons of the worker type (all) or only the free ones, against
  // the workers needed; false without a workers controller.
  virtual bool HasEnoughWorkers(bool all);
  virtual bool HasPathForWorkers(bool fromHome, bool freeOnly);
  virtual bool LacksResources();
  // A worker of the operation arrived; true when the operation counted it.
  virtual bool AssignWorker(int32_t workerId);
  // Called in the step the operation ends (state 6): a selected object
  // that takes orders shows its hint again.
  virtual bool OnOperationDone();
  // 0 started (subclasses), 1 cannot, 2 may proceed.
  virtual int EvaluateOrder(bool byPlayer);
  virtual void OnOrderRefused();
  virtual bool StartOperation(int kind);
  virtual void OnOperationUnavailable() {}

  // The order goes back: its cost refunded, its workers let go, the signs
  // cleared, a progress bar of its work hidden, then OnOrderTakenBack. Own
  // work taken back is set up again.
  void TakeBackOrder();
  // The work under way ends now as if its time had run out (state 6; the
  // class's end of work follows in its update). Nothing is refunded.
  void EndWorkNow();
  // What accepting the order and the workers' arrival changed on the
  // object (the finished mark, a state, a look, a timer) is undone, so that
  // it takes the order again as before.
  virtual void OnOrderTakenBack() {}
  // Asked while the workers work: what the work does has begun and cannot
  // be undone (a fire goes out, a ritual runs, a creature is driven off, the
  // level has heard of it). Such work taken back ends there as done; any
  // other goes back (TakeBackOrder).
  virtual bool WorkHasTakenEffect() { return false; }
  // Whether the order planned here (paid, waiting in the operations queue
  // for its workers) still has something to do. False once what it was for
  // is gone: the fire the water is drawn for is out, the ice object the
  // torch is for has left. The queue takes such an order back unsent, so
  // work the object sets up for itself (RequestOwnOperation), which a
  // take-back sets up again, must answer true.
  virtual bool IsOrderStillNeeded() { return true; }
  // What another object paid for the work now planned here (the well's
  // water, the fire brother's torch) becomes this order's cost: given back
  // if the order is taken back before its workers work. Nothing while no
  // order is open.
  void TakeOverPayment(const ResourceAmounts& paid);

  // Work the object sets up for itself once an earlier step is over (the
  // gathering after a cover is broken): the operation of that kind is
  // requested and, only once it is, the object joins the operations queue,
  // at the front or the back. When it cannot be requested yet (the store
  // cannot pay it, the last work still holds the record) it is tried again
  // at the end of every update; meanwhile the player's orders are refused,
  // so that the player cannot start other work in its place. Taken back
  // before its workers work, it is set up again.
  void RequestOwnOperation(int kind, bool toFront);
  bool IsOwnOperationPending() const { return ownOperationKind != kOperationNone; }

  void RestartSign(bool yes);
  Sign GetSignToDraw() const;
  // Draws the sign GetSignToDraw names, centred on `point`.
  void DrawSigns(IntPair point);
  bool CanAffordOperation(int kind) const;
  // The kind's time as the work takes it: divided by the speed factor,
  // truncated to whole ms.
  int32_t WorkTime(int kind) const;
  // Without a store false and `out` untouched. With `full` and no hint shown
  // `out` is the kind's whole cost, otherwise the part the store lacks.
  // True when the store covers the cost.
  bool GetOperationCost(int kind, ResourceAmounts& out, bool full) const;
  bool AreAllWorkersAssigned() const;
  // Finished, it takes no orders: its children hide (the first time) and a
  // selection it holds ends.
  void SetFinished(bool on);
  void NotifyResourceShortage();

  Game::PersonOperation operation;
  OperationTimes operationTimes;
  int32_t personVisibleState = 8;  // the worker animation kind while working here
  WideTextBuf<100> displayName;
  FixedText<100> nameKey;
  NameId workerType = 0;  // 0: the plain Worker
  FixedText<100> workerTypeName;
  int32_t workersNeeded = 1;
  bool needsFreeWorkers = false;
  // The end of play ended its work as done: what the work does runs on in
  // the object's own update, which the level keeps giving it once over.
  bool finishesCutWork = false;
  bool hintShown = false;
  bool finished = false;
  Core::cAnimation yesSign;
  Core::cAnimation noSign;
  Core::cAnimation forbiddenSign;
  cPeriodTimer noSignHold;  // the no sign's end stays 400 ms
  bool lastSignYes = false;
  int32_t refusalCount = 0;
  ObjectSoundSet refusalSounds;
  int32_t refusalSoundCount = 0;
  cPeriodTimer refusalSoundTimer;
  OwnedEffect effects[2];
  int32_t cursor = 0;
  cPeriodTimer removalTimer;
  bool deleteOnGamePlayFinished = false;
  bool forbiddenShown = false;

 protected:
  // The hint icon child, or null.
  cObject* FindHintChild();
  // Sends the event through the level's bus as this object's: its id, tag,
  // type, subType and position (truncated) fill the event.
  void SendObjectEvent(GameEvent event) const;
  // Sends event `id` for the level's tasks and scoring, which count what
  // the object is, not which one: its tag, type, subType and position
  // (truncated), value1 1 and no object id, so that nobody takes the object
  // for gone.
  void SendCountedEvent(int id) const;

 private:
  // nameKey and its display text from the translation file.
  void ReadNameKey(const char* key);
  // Sends the event with this object's tag, type, subType and position
  // (truncated) filled in.
  void SendWithIdentity(GameEvent event) const;
  // The own operation, when it is pending and can be requested now.
  void TryOwnOperation();

  int32_t ownOperationKind = kOperationNone;
  bool ownOperationToFront = false;
  // The kind of the own work the record holds now (none once it ended).
  int32_t ownOperationRunning = kOperationNone;
};

}  // namespace Map
