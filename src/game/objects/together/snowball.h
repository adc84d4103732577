#pragma once
// Map::cSnowball, a big ball of snow on the way that two workers push,
// stage by stage, to up to four target points. Each push is an order of
// operation kind 1 that costs the object's cost of kind (stage + 1); when
// both pushers are there the ball rolls along the path grid for one period
// of its rolling look, with the workers inside that look, and leaves a
// trail of flattened snow. After the last stage it bursts (1000 ms) and is
// gone. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/path_mover.h"
#include "game/objects/subject_object.h"
#include "game/objects/together/snowball_stages.h"
#include "game/rules/object_sound_set.h"

namespace Map {

// Pixels per millisecond of a rolling ball.
inline constexpr float kSnowballSpeed = 0.045f;
inline constexpr uint8_t kSnowballPathMask = 1;
// A push never ends by its own work time: the roll ends it.
inline constexpr int32_t kSnowballPushMs = 10000000;
inline constexpr int32_t kSnowballBurstMs = 1000;
// The second pusher stands this much lower than the first.
inline constexpr int32_t kSnowballSecondPusherDy = 16;

class cSnowball : public cSubjectObject {
 public:
  enum State : int32_t { kWaiting = 0, kRolling = 2, kBursting = 3, kGone = 4 };
  enum Look : int32_t { kResting = 0, kOnePusher = 1, kRollingLook = 2, kBurst = 9, kTrail = 10 };

  cSnowball();

  // The worked-on object's record or keys, then the stages, stagesMax
  // (at most 4), the four targets and the trail's anchor; the sounds under
  // the subType and the two effects.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override { return "data/obstacles/icons.ini"; }
  // The worked-on object's link; the push of the current stage.
  void AfterLoad() override;
  bool Update(int32_t dt) override;
  // The trail, the rolling effect, the ball (cross-faded to its burst while
  // bursting), the burst effect; no signs.
  void Draw(const MapDrawContext& context) override;
  // '1' to '4' put the stage targets, '0' the trail's anchor.
  void OnEditorKey(IntPair point, int32_t key) override;
  void DebugDraw(const MapDrawContext& context) override;

  bool IsWorkerOperation() override { return true; }
  // Both pushers at once (CallEveryWorker).
  void CallWorkers() override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  const char* GetWaitingHint() override { return nullptr; }
  // A pusher arrived: it stands beside the stage's target; the second one
  // starts the roll.
  bool AssignWorker(int32_t workerId) override;
  // It rolls once both pushers are there.
  bool WorkHasTakenEffect() override { return true; }
  bool OnOperationDone() override;
  int EvaluateOrder(bool byPlayer) override;
  // A first pusher who leaves before the second comes takes his look along.
  void OnOrderTakenBack() override;

  // The operation kind a push is.
  static constexpr int kPushKind = kOperationGetResource;

  ObjectSoundSet snowballSounds;
  int32_t state = kWaiting;
  int32_t stage = 0;
  int32_t stagesMax = 0;
  SnowballStages stageTable;
  PathMover mover;
  IntPair rollStart;
  IntPair targets[kSnowballStageCount];
  cPeriodTimer rollTimer;
  int32_t underlayX = 0;
  int32_t underlayY = 0;

 private:
  void LoadOwnParts();
  // The push of the current stage: its cost and its endless work time.
  void PreparePush();
  void StartRoll();
  void EndStage();
  // The current stage's target (the last one past the end).
  IntPair StageTarget() const;
};

}  // namespace Map
