#pragma once
// The map object workers work on: every bonus, resource, obstacle, building
// and worker derives from it. It carries one piece of work at a time (its
// PersonOperation with the object's table of times and costs), takes or
// refuses the player's order, and shows the yes and no signs over itself.
// The refusal sound is limited to two in any 1.5 s window, so that clicking
// on a blocked object does not flood the mixer. Main thread only.
#include <cstdint>

#include "engine/anim/animation.h"
#include "engine/anim/period_timer.h"
#include "game/map/map_object.h"
#include "game/rules/object_sound_set.h"
#include "game/rules/person_operation.h"

namespace Map {

class cSubjectObject : public cObject,
                       public Game::IPersonOperationSubject,
                       public Game::IOperationTarget {
 public:
  // Which sign DrawSigns shows and how.
  enum class Sign { kNone, kForbidden, kYesAnimated, kYesHeld, kNoAnimated, kNoHeld };

  cSubjectObject();

  // --- cObject operations ---
  void OnEvent(const GameEvent& event) override;
  int32_t GetOperationState() override;
  bool Update(int32_t dt) override;
  bool RequestOperation(bool byPlayer) override;
  void CallWorkers() override;
  void CancelOperation() override;
  void RegisterInModel(GameEventManager& events) override;

  // --- IPersonOperationSubject / IOperationTarget ---
  bool ResumeWork(int periodIndex, int32_t workerId) override;
  int32_t GetTargetId() const override { return GetId(); }
  const OperationTimes& GetOperationTimes() const override { return operationTimes; }

  // --- Operations classes replace ---
  virtual bool TakesWorkersTogether() { return false; }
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
  // Called in the step the operation ends (state 6).
  virtual bool OnOperationDone() { return true; }
  // 0 started (subclasses), 1 cannot, 2 may proceed.
  virtual int EvaluateOrder(bool byPlayer);
  virtual void OnOrderRefused();
  virtual bool StartOperation(int kind);
  virtual void OnOperationUnavailable() {}

  void RestartSign(bool yes);
  Sign GetSignToDraw() const;
  bool CanAffordOperation(int kind) const;
  bool AreAllWorkersAssigned() const;
  void SetFinished(bool on);
  void NotifyResourceShortage();

  Game::PersonOperation operation;
  OperationTimes operationTimes;
  NameId workerType = 0;  // 0: the plain Worker
  int32_t workersNeeded = 1;
  bool needsFreeWorkers = false;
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
  bool forbiddenShown = false;
};

}  // namespace Map
