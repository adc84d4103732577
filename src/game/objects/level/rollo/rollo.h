#pragma once
// Rollo (type "rollo_25"), who fetches the merman. He takes no order until
// the merman's work is done (event 197); then workers sent together do his
// own work (kind 2), after which he walks a found path to the merman,
// turned in eight facings (slots 2 to 9 by DirectionFromVector), takes it
// (slot 10; the merman leaves the map without removal events), tells the
// level the merman is beaten (event 198) one loop later and walks to the
// object tagged "Exit", where he leaves the map. His walk is a cut-scene:
// event 195 500 ms after he sets off halts the level clock and slides the
// HUD away, event 196 when he sets off for the exit brings them back. The
// cut-scene always begins before it ends, and it always ends: a walk
// shorter than 500 ms sends 195 first, and without an exit or a way to it
// he sends 196 where he stands. A merman gone before he arrives is skipped:
// he goes on to the exit.
//
// On level 29 he is clickable from the start but blocked, with his hint,
// until the merman reports that the barn reaches it (event 49).
//
// His idle lengths draw from the logged stream. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/path_mover.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cRollo_25 : public cSubjectObject {
 public:
  enum State : int32_t { kIdle = 0, kGesture = 1, kToMerman = 2, kWithMerman = 3, kToExit = 4 };
  static constexpr int kAnimIdle = 0;
  static constexpr int kAnimGesture = 1;
  static constexpr int kAnimWalk = 2;  // + the facing, 0..7
  static constexpr int kAnimTaking = 10;
  static constexpr int32_t kCutSceneDelayMs = 500;
  static constexpr int32_t kQuestDialog = 262;
  static constexpr float kWalkSpeed = 0.165f;
  static constexpr char kSoundKey[] = "Merman";
  static constexpr char kWaitingHint[] = "#ROLLO_MERMAN_PATH_HINT";
  static constexpr char kMermanTag[] = "Merman";
  static constexpr char kExitTag[] = "Exit";
  // Path-grid masks: the way to the merman avoids terrain and obstacles,
  // the way out only obstacles.
  static constexpr uint8_t kMermanMask = 3;
  static constexpr uint8_t kExitMask = 2;

  cRollo_25();

  void OnEvent(const GameEvent& event) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  void IdleUpdate(int32_t dt) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void AfterLoad() override;
  // The order marked it finished: taken back, it can be given again.
  void OnOrderTakenBack() override { finished = false; }
  void RegisterInModel(GameEventManager& events) override;
  bool TakesWorkersTogether() override { return true; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  const char* GetWaitingHint() override { return blocked ? kWaitingHint : nullptr; }
  bool OnOperationDone() override;
  int EvaluateOrder(bool byPlayer) override;

  // Turns to the walker's current segment: at the start of a walk the
  // facing's look from its beginning, later a new facing's look at the
  // frame the old one had reached.
  void FaceSegment(bool atStart);

  int32_t state = kIdle;
  cPeriodTimer stateTimer;
  cPeriodTimer cutSceneTimer;
  int32_t operationKind = kOperationRepair;
  PathMover mover;
  float walkingSpeed = kWalkSpeed;
  ObjectSoundSet soundSet;
  int32_t facing = 4;
  bool blocked = false;
  // Event 195 went out (the cut-scene began).
  bool cutSceneBegun = false;

 private:
  void StartWalk(const PathPoints& path, int32_t nextState);
  void StartIdle();
  // With the merman, or where it was: 198, then off to the exit.
  void LeaveForExit();
  void BeginCutScene();
  void EndCutScene();
  void ArriveAtMerman();
};

}  // namespace Map
