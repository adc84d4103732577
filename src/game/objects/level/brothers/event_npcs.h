#pragma once
// The four elemental brothers of the dragon's levels.
//
// The stone, air and water brothers cast a spell once the worker the player
// sends reaches them: the stone brother's event 207 and the air brother's
// event 205 bring down the walls, the water brother's rain (event 206)
// wakes the dragon. The water brother takes no order until the dome has
// fallen (event 209) and darkens the whole screen while he casts. Each casts
// once; afterwards he is no longer clickable.
//
// The fire brother thaws ice: once free (a captive one is freed by a worker,
// which opens story dialog 44), he takes the ice objects' jobs one at a
// time, calls a worker to him, hands him a burning torch and passes him on
// to the ice object, whose own work then takes that worker. Jobs and
// workers are held by id: an ice object gone from the map before its turn
// is skipped before anything is paid, one gone during the hand-over gets
// its cost back. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/anim/period_timer.h"
#include "game/map/map_interfaces.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

// The brothers' idle pause: 10 to 20 s from the logged stream.
inline constexpr int32_t kBrotherIdleMinMs = 10000;
inline constexpr int32_t kBrotherIdleMaxMs = 20000;
inline constexpr char kBrotherChildScript[] = "data/bonus/icons.ini";

// What the three casters share: the order, the worker's arrival, the idle
// variants and their own sounds under the subType's name.
class cEventNPC : public cSubjectObject {
 public:
  static constexpr int kAnimIdle = 0;
  static constexpr int kAnimIdleVariant = 1;
  static constexpr int kAnimCast = 2;
  static constexpr int kAnimCastHit = 3;

  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override { return kBrotherChildScript; }
  // The worked-on object's link, the first look and the first idle pause.
  void AfterLoad() override;
  // The idle variants, then the worked-on object's update.
  bool Update(int32_t dt) override;
  bool IsWorkerOperation() override { return true; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  int EvaluateOrder(bool byPlayer) override;
  // The worker is there: the cast starts and the brother takes no more
  // orders.
  bool AssignWorker(int32_t workerId) override;
  // The cast, once a level, has begun.
  bool WorkHasTakenEffect() override { return true; }

  virtual void StartCast() {}

  ObjectSoundSet sounds;
  cPeriodTimer idleTimer;
  cPeriodTimer specialTimer;  // the idle variant's or the cast's length

 protected:
  // A slot plays once and stays on its last frame.
  void PlayOnceAndHold(int slot);
};

// The stone and air brothers: the cast, its effect, the hit, then the
// event. The length of their work is the cast's.
class cElementCaster : public cEventNPC {
 public:
  // The cast's work time: both cast looks and one second between them.
  void AfterLoad() override;
  bool Update(int32_t dt) override;
  void StartCast() override;

  cPeriodTimer castTimer;
  int32_t castStage = 0;

 protected:
  virtual const char* CastEffect() const = 0;
  virtual const char* HitEffect() const = 0;
  virtual int CastEvent() const = 0;
  virtual void OnCastEvent() {}
};

class cStoneBrother : public cElementCaster {
 protected:
  const char* CastEffect() const override { return "StoneBrotherCast"; }
  const char* HitEffect() const override { return "StoneBrotherCastHit"; }
  int CastEvent() const override;
  // The earth shakes with the stone wall.
  void OnCastEvent() override;
};

class cAirBrother : public cElementCaster {
 protected:
  const char* CastEffect() const override { return "AirBrotherCast"; }
  const char* HitEffect() const override { return "AirBrotherCastHit"; }
  int CastEvent() const override;
};

class cWaterBrother : public cEventNPC {
 public:
  enum Stage : int32_t { kIdle = 0, kDarkening = 1, kDark = 2, kBrightening = 3 };
  static constexpr int32_t kCastMs = 6000;
  static constexpr int32_t kStageMs = 2000;
  static constexpr int32_t kDarknessAlpha = 100;

  cWaterBrother();

  void OnEvent(const GameEvent& event) override;
  void RegisterInModel(GameEventManager& events) override;
  void AfterLoad() override;
  bool Update(int32_t dt) override;
  // The darkness over the whole screen while he casts, then himself above
  // it.
  void Draw(const MapDrawContext& context) override;
  const char* GetWaitingHint() override;
  int EvaluateOrder(bool byPlayer) override;
  void StartCast() override;

  // The darkness now: 0 .. 100; 0 outside the cast.
  int32_t DarknessAlpha() const;

  cPeriodTimer eventTimer;
  cPeriodTimer stageTimer;
  int32_t stage = kIdle;
  bool unlocked = false;
};

class cFireBrother : public cSubjectObject, public IIceThawer {
 public:
  enum State : int32_t { kCaptive = 0, kFree = 1 };
  static constexpr int kAnimIdle = 0;
  static constexpr int kAnimIdleVariant = 1;
  static constexpr int kAnimTorch = 2;
  static constexpr int32_t kFreedDialog = 44;
  // The hand-over's time when the brother has none of kind 1.
  static constexpr int32_t kHandOverFallbackMs = 1000;

  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override { return kBrotherChildScript; }
  // The worked-on object's link, the first look and idle pause; captive
  // when the level opens his dialog.
  void AfterLoad() override;
  bool Update(int32_t dt) override;
  bool IsWorkerOperation() override { return state == kCaptive; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  int EvaluateOrder(bool byPlayer) override;
  bool AssignWorker(int32_t workerId) override;
  // Freed or handing over his torch: the level has heard of it.
  bool WorkHasTakenEffect() override { return true; }
  // A torch is needed while the ice object it is for is on the map.
  bool IsOrderStillNeeded() override;
  void* FindInterface(NameId id) override;

  // --- IIceThawer ---
  // Free, and his workers can reach him.
  bool IsReadyForJob() override;
  // The ice object's job joins the pending ones.
  void TakeJob(int32_t objectId) override;

  int32_t state = kFree;
  cPeriodTimer freeingTimer;
  cPeriodTimer idleTimer;
  cPeriodTimer specialTimer;
  bool busy = false;
  bool showDialog = false;
  std::vector<int32_t> pendingJobs;  // ice objects by id, in order
  std::vector<int32_t> servedJobs;   // the jobs whose torch is being handed
  std::vector<int32_t> waitingWorkers;

 private:
  void RunIdleVariants(int32_t dt);
  // The worker with the torch goes to the first job served.
  void HandOver();
  // The next pending job whose ice object is still there: its cost paid,
  // a worker called.
  void ServeNextJob();
};

}  // namespace Map
