#pragma once
// The heart holders whose heart moves or changes before a worker can take
// it:
// - the bat heart: each worker sent to it brings the bats, which carry the
//   heart (500 ms, then a 3000 ms flight on a curve lifted 100 px) to its
//   next target, until it has flown stagesMax times; then the next worker
//   takes it and it leaves the map 300 ms later. Landed, it can be ordered
//   again once the bats are gone by their effect file's timing;
// - the jumping heart: hidden until the fog over it is lifted, then after
//   2000 ms it leaps (growing, 1000 ms) to its landing point; a worker takes
//   it (event 87) and it fades out and leaves;
// - the cage heart: each evil stone removed sends a magic spark flying to
//   the cage (2000 ms); the first spark cracks it, the second breaks it
//   open, and a worker takes the heart. Workers sent while it is closed
//   only hack at it (event 89); two evil stones ordered end that.
// Main thread only.
#include <cstdint>

#include "engine/anim/fx/pyro_timeline.h"
#include "engine/anim/period_timer.h"
#include "engine/core/base/int_pair.h"
#include "game/objects/level/hearts/hearts_common.h"

namespace Map {

class cBatHeart : public hearts::cHeartHolder {
 public:
  enum State : int32_t { kResting = 0, kBatsArriving = 1, kFlying = 2, kLanded = 3 };
  static constexpr int32_t kMaxStages = 4;
  static constexpr int32_t kBatsArriveMs = 500;
  static constexpr int32_t kFlightMs = 3000;
  static constexpr int32_t kFlightLift = 100;
  static constexpr int32_t kLeaveMs = 300;
  static constexpr int32_t kLayerLift = 2;

  // The worked-on object's keys, then stagesMax and the four targets; the
  // glow and the bats (named as the map file's form says).
  bool LoadFromIni(const char* file, const char* section) override;
  bool LoadBinary(BinReader& reader) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  bool Update(int32_t dt) override;
  // Keys '1' to '4' put targets 1 to 4 at the cursor.
  void OnEditorKey(IntPair point, int32_t key) override;
  void DebugDraw(const MapDrawContext& context) override;
  bool IsWorkerOperation() override { return true; }
  bool AssignWorker(int32_t workerId) override;
  // The bats come, or the heart is given.
  bool WorkHasTakenEffect() override { return true; }
  int EvaluateOrder(bool byPlayer) override;

  int32_t state = kResting;
  int32_t stage = 0;
  int32_t stagesMax = 1;
  IntPair targets[kMaxStages];
  IntPair flightStart;
  cPeriodTimer timer;
  // The bats' effect (slot 1) by its file's timing, in this object's steps.
  FxManager::cPyroTimeline batsTimeline;

 private:
  void LoadOwn(bool fromBinary);
};

class cJumpingHeart : public hearts::cHeartHolder {
 public:
  enum State : int32_t { kHidden = 0, kAboutToJump = 1, kJumping = 2, kLanded = 3 };
  static constexpr int32_t kWaitMs = 2000;
  static constexpr int32_t kJumpMs = 1000;
  static constexpr int32_t kFadeMs = 1000;

  cJumpingHeart();
  bool LoadFromIni(const char* file, const char* section) override;
  bool LoadBinary(BinReader& reader) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  bool Update(int32_t dt) override;
  // Nothing while hidden or about to jump; growing while it jumps; fading
  // once taken.
  void Draw(const MapDrawContext& context) override;
  void OnEditorKey(IntPair point, int32_t key) override;
  void DebugDraw(const MapDrawContext& context) override;
  bool IsWorkerOperation() override { return state == kLanded; }
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // The heart is given as the worker arrives.
  bool WorkHasTakenEffect() override { return true; }
  int EvaluateOrder(bool byPlayer) override;

  int32_t state = kHidden;
  cPeriodTimer jumpTimer;
  IntPair target;
  IntPair jumpStart;
  cPeriodTimer fadeTimer;
  bool fading = false;

 private:
  void LoadOwn();
};

class cCageHeart : public hearts::cHeartHolder {
 public:
  enum State : int32_t {
    kClosed = 0,
    kFirstBlow = 1,
    kCracked = 2,
    kSecondBlow = 3,
    kOpen = 4,
    kTaking = 5,
    kEmpty = 6,
  };
  static constexpr int32_t kSparkMs = 2000;
  static constexpr int32_t kTakeMs = 300;

  void OnEvent(const GameEvent& event) override;
  bool LoadFromIni(const char* file, const char* section) override;
  bool LoadBinary(BinReader& reader) override;
  bool Update(int32_t dt) override;
  // While the heart is taken the open cage fades into the empty one.
  void Draw(const MapDrawContext& context) override;
  void RegisterInModel(GameEventManager& events) override;
  // The frame of the first blow when it has a sprite, else the closed one.
  FrameSize GetFrameSize() override;
  bool IsWorkerOperation() override { return true; }
  bool AssignWorker(int32_t workerId) override;
  // Taking the heart gives it at once.
  bool WorkHasTakenEffect() override { return operation.kind == kOperationGetResource; }
  bool OnOperationDone() override;
  int EvaluateOrder(bool byPlayer) override;

  int32_t state = kClosed;
  cPeriodTimer timer;
  // The flying spark, a map effect that removes itself: found by id each
  // step (-1: none).
  int32_t sparkId = -1;
  IntPair sparkStart;
  int32_t evilStoneOrders = 0;
  // Sparks launched at the cage; a spark that lands while an earlier one
  // still flies restarts the flight, and the blow the earlier one owed
  // falls once the cage is cracked.
  int32_t sparksLaunched = 0;

 private:
  // One blow of a spark landing, as the state says.
  void TimerEnded();
};

}  // namespace Map
