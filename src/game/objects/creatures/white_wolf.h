#pragma once
// Map::cWhiteWolf lies across a path and blocks it. Workers feed it (work of
// kind 2 that costs food); after a feeding it runs along a path to the next
// of up to three target points, where it howls and waits to be fed again;
// after the last target (or before a (0, 0) one) it lies down and rests for
// good. While it waits it howls by itself at random moments, and it howls
// long when the level task "SaveWolf" is done. Each run start is announced
// with event 104 carrying its tag, so that tasks count it and blocks that
// name it fade away.
//
// Its look is its own: a grid of six states by eight facings, read from
// data/creatures/whitewolf/whitewolf.ini, in place of the 21 slots. A
// running wolf turns with each path segment without losing the phase of its
// run. Main thread only.
#include <array>
#include <cstdint>

#include "engine/anim/animation.h"
#include "engine/anim/period_timer.h"
#include "game/map/path_mover.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

inline constexpr char kWhiteWolfLookFile[] = "data/creatures/whitewolf/whitewolf.ini";
inline constexpr char kWhiteWolfChildScript[] = "data/obstacles/icons.ini";
inline constexpr int kWolfStages = 3;
inline constexpr int kWolfStates = 6;
inline constexpr int kWolfFacings = 8;
inline constexpr int32_t kWolfIdleMinMs = 26000;
inline constexpr int32_t kWolfIdleMaxMs = 91000;
inline constexpr float kWolfRunSpeed = 0.215f;
// The fog lifts around the running wolf.
inline constexpr int32_t kWolfFogRadius = 80;

// The animation of each state (rows) and facing (columns).
using AnimationGrid6x8 = std::array<std::array<Core::cAnimation, kWolfFacings>, kWolfStates>;

class cWhiteWolf : public cSubjectObject {
 public:
  enum State : int32_t { kStay, kStartMove, kMove, kHowl, kLieDown, kRest };

  cWhiteWolf();

  // --- cObject / cSubjectObject operations ---
  bool LoadFromIni(const char* file, const char* section) override;
  bool LoadBinary(BinReader& reader) override;
  void SaveToIni(const char* file) override;
  void SaveBinary(BinWriter& writer) override;
  const char* GetChildScriptFile() override { return kWhiteWolfChildScript; }
  void AfterLoad() override;
  void RegisterInModel(GameEventManager& events) override;
  void OnEvent(const GameEvent& event) override;
  int EvaluateOrder(bool byPlayer) override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& spend,
                                ResourceAmounts& third) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool TakesWorkersTogether() override { return true; }
  bool IsWorkerOperation() override { return true; }
  bool OnOperationDone() override;
  bool Update(int32_t dt) override;
  bool Animate(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;

  // --- Its own steps ---
  void StartRun(const PathPoints& path);
  // Faces the current path segment: from its first frame with `restart`,
  // else at the phase the old facing's animation had reached.
  void UpdateFacing(bool restart);
  void ArriveAtStage();
  void Howl(bool isLong);
  void LieDown();
  // Starts the grid animation of the state and facing at frame f.
  void SelectAnimation(int32_t state, int32_t facing, int32_t frame);
  // One row of the grid from the look file.
  void LoadAnimations(int32_t row);

  Core::cAnimation& CurrentGridAnimation();
  int32_t GetState() const { return wolfState; }
  int32_t GetFacing() const { return facing; }
  int32_t GetStage() const { return stage; }
  const cPeriodTimer& IdleTimer() const { return idleTimer; }
  const cPeriodTimer& StartMoveTimer() const { return startMoveTimer; }
  const PathMover& Mover() const { return mover; }
  const AnimationGrid6x8& Grid() const { return wolfAnimations; }

  std::array<IntPair, kWolfStages> targets{};
  std::array<IntPair, kWolfStages> wolfSupport{};
  std::array<IntPair, kWolfStages> obstacleSize{};
  std::array<IntPair, kWolfStages> obstacleDelta{};
  std::array<bool, kWolfStages> flipX{};
  std::array<int32_t, kWolfStages> stageFood{};
  int32_t idlePeriodMin = kWolfIdleMinMs;
  int32_t idlePeriodMax = kWolfIdleMaxMs;
  float runSpeed = kWolfRunSpeed;

 private:
  // What both loaders do after the fields.
  void FinishLoading();

  int32_t wolfState = kStay;
  AnimationGrid6x8 wolfAnimations;
  int32_t facing = 4;
  PathMover mover;
  ObjectSoundSet wolfSounds;
  cPeriodTimer startMoveTimer;
  int32_t stage = 0;
  cPeriodTimer idleTimer;
};

}  // namespace Map
