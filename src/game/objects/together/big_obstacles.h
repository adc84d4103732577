#pragma once
// Obstacles several workers clear together, one at each of the object's
// support points: the big ice, which shatters and goes, and the big spider,
// which is driven away and stays. An order is taken only when as many
// workers as support points are free and every support point can be
// reached from the workers' barn. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/objects/together/several_workers.h"
#include "game/rules/object_sound_set.h"

class N_Animation;

namespace Map {

inline constexpr char kTogetherChildScript[] = "data/obstacles/icons.ini";
inline constexpr char kBigIceShatterFile[] = "data/maps/52/ice_destroy.anm2";
inline constexpr char kBigIceShatterFolder[] = "data/maps/52/";
// From the last worker's arrival to the big ice's shattering or the
// spider's leaving.
inline constexpr int32_t kBigObstacleDelayMs = 580;
inline constexpr int32_t kBigIceShatterMs = 1500;
inline constexpr int32_t kBigSpiderRestMs = 15000;

// What the big ice and the big spider share: the order, the count of
// workers, the path test, the hints and the costs.
class cBigObstacle : public cSubjectObject {
 public:
  cBigObstacle();

  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override { return kTogetherChildScript; }
  // The worked-on object's link, then one worker per support point (one to
  // three) and animation 0.
  void AfterLoad() override;
  bool IsWorkerOperation() override { return true; }
  void CallWorkers() override { CallEveryWorker(*this); }
  // The cost of kind 2; until the hint shows, its worker amount is the
  // number of workers needed.
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  // False without a worker of the type or its barn, or when any support
  // point has no path from the barn's first support point.
  bool HasPathForWorkers(bool fromHome, bool freeOnly) override;
  const char* GetWaitingHint() override { return nullptr; }
  // The last worker's arrival calls OnAllArrived.
  bool AssignWorker(int32_t workerId) override;
  // Driven off once all its workers are there.
  bool WorkHasTakenEffect() override { return true; }
  bool OnOperationDone() override;
  // The player's order starts operation kind 2 at once, or is refused (1)
  // when the store cannot pay it.
  int EvaluateOrder(bool byPlayer) override;

 protected:
  // Every support point has its worker: the finished mark, the sound of
  // slot 0 and event 104.
  virtual void OnAllArrived();
  ObjectSoundSet sounds;
};

class cBigIce : public cBigObstacle {
 public:
  cBigIce();
  ~cBigIce() override;

  // The worked-on object's record or keys, then the shattering animation
  // and the sounds.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  // 580 ms after the last arrival the shattering plays for 1500 ms; then
  // the ice goes with event 27.
  bool Update(int32_t dt) override;
  // The block while whole, the shattering animation after.
  void Draw(const MapDrawContext& context) override;

  int32_t breaking = 0;  // 0 whole, 1 shattering
  cPeriodTimer breakTimer;
  std::unique_ptr<N_Animation> shatterAnimation;
  float shatterTime = 0.0f;  // seconds into the shattering

 protected:
  void OnAllArrived() override;

 private:
  void LoadOwnParts();
};

class cBigSpider : public cBigObstacle {
 public:
  enum Look : int32_t { kResting = 0, kIdleMove = 1, kLeaving = 2 };

  cBigSpider();

  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  // The idle rhythm (the move once right after the start, then 15 s of
  // rest and the move in turn) until driven away; 580 ms after the last
  // arrival the leaving look, held on its last frame.
  bool Update(int32_t dt) override;

  bool drivenAway = false;
  cPeriodTimer spiderTimer;

 protected:
  void OnAllArrived() override;
};

}  // namespace Map
