#pragma once
// Map::cPerson, the player's unit on the map: a worker (or a Warrior,
// Exorcist or Cracksman) that lives in its home building, walks the paths
// the workers controller gives it, works on objects for their operations,
// carries goods home and plays its animations in eight facings.
//
// The person is a worked-on object only by inheritance (it needs no
// workers). Its own state machine runs in Update; the workers controller
// decides where it goes (StartWalk, StartBarnExit) and the object's
// operation starts and ends its work through Game::IOperationWorker.
//
// On its way it passes ladders (slower, climbing), ropes and teleporters
// (it vanishes for a moment and comes out at the other end), eagle portals
// (an eagle carries it) and wind holes (slower); the passages it is in are
// held by id. The draw layer and the height over broken paths are computed
// in the logic step, so that drawing changes nothing. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/period_timer.h"
#include "engine/core/base/name_id.h"
#include "game/map/path_mover.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"
#include "game/rules/person_operation.h"

namespace FxManager {
class cSimplePyro;
}

namespace Map {

// Person states.
enum PersonState : int32_t {
  kPersonFree = 0,
  kPersonIdle = 1,       // the "happy" animations
  kPersonWalking = 2,    // to a target
  kPersonReturning = 3,  // home
  kPersonWorking = 4,
  kPersonWaiting = 6,
  kPersonLeavingBarn = 7,
  kPersonWorkEnded = 8,
};

// Animation kinds (the ini keys are the name, "_anim" and the facing digit).
enum PersonAnim : int32_t {
  kAnimNone = 0,  // drawn as nothing
  kAnimStay = 1,
  kAnimMove = 2,
  kAnimMoveWithBag = 3,
  kAnimHappy = 4,
  kAnimHappy2 = 5,
  kAnimGreetings = 11,
  kAnimStay2 = 13,
  kAnimClimb = 17,
  kAnimClimbWithBag = 18,
  kAnimStartClimb = 19,
  kAnimStartClimbWithBag = 20,
  kAnimRopeClimb = 21,
  kAnimRopeClimbBag = 22,
  kAnimRunBucket = 23,
};
inline constexpr int kPersonAnimKinds = 28;
inline constexpr int kPersonFacings = 8;
// The ini name of an animation kind ("" for 0 and outside 1..27).
const char* PersonAnimName(int kind);

inline constexpr NameId kPersonWorker = NameIdOf("Worker");
inline constexpr NameId kPersonWarrior = NameIdOf("Warrior");
inline constexpr NameId kPersonExorcist = NameIdOf("Exorcist");
inline constexpr NameId kPersonCracksman = NameIdOf("Cracksman");

inline constexpr const char* kPersonSoundsFile = "data/person/sounds.ini";
inline constexpr int32_t kAppearMs = 2000;
inline constexpr int32_t kBarnExitMs = 2000;
inline constexpr int32_t kSpawnMs = 1000;
inline constexpr int32_t kAfterTripMs = 100;
inline constexpr int32_t kTeleportMs = 500;

// The ids of the objects on the workers' ways, in the map's list order:
// broken paths (ladders, ropes, teleporters, arm doors and the heights of
// the rest), appearing obstacles, eagle portals and wind holes. Found again
// only when the map's list changed, for all walking persons at once.
const std::vector<int32_t>& PassageIds();

// The current worker speed's factor against the base one: 1 (with a log
// line, once) when the base speed is 0 or less, as with a missing "vel".
float WorkerSpeedRatio(float speed);

class cPerson : public cSubjectObject, public Game::IOperationWorker {
 public:
  cPerson();
  ~cPerson() override;

  // --- cObject operations ---
  void OnEvent(const GameEvent& event) override;
  bool LoadFromIni(const char* file, const char* section) override;
  // Animate then Update: persons go on moving after the level ends.
  void IdleUpdate(int32_t dt) override;
  bool Animate(int32_t dt) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void AfterLoad() override;
  void RegisterInModel(GameEventManager& events) override;
  bool LoadAnimationsFromIni(const char* file, const char* section) override;

  // --- Game::IOperationWorker (SetPosition is cObject's) ---
  void GetPosition(float& x, float& y) const override;
  void SetPosition(float x, float y) override { cSubjectObject::SetPosition(x, y); }
  void SetAnimationKind(int kind) override;
  void StartWork(int32_t timeMs, int facing) override;
  void StopWork(bool still) override;
  void StartWaiting(int32_t timeMs) override;
  void StartIdle(int32_t delayMs) override { StartIdle(delayMs, 0); }
  void SetSpeedFactor(float factor) override { speedFactor = factor; }
  int GetCargoKind() const override { return cargoKind; }
  int GetCargoAmount() const override { return cargoAmount; }
  void SetCargo(int kind, int amount) override;
  void SetCarriedGoods(int nameId) override;

  // --- The person's own operations ---
  // State 0 or 6, or 3 while reassignable; never on a rope in the
  // Multiclick and NoTime modes.
  bool IsFree() const override;
  bool IsOnRopeOutsideNormalMode() const;
  // Stores the kind and loads its voice set.
  void SetKind(NameId personKind);
  // The 2000 ms appear timer; unless silent event 69 with the kind.
  void Appear(bool silent);
  // Walks the path to the target (state 3 when returning, else 2); a speed
  // other than 0 replaces the person's. Event 60.
  void StartWalk(const PathPoints& path, int32_t target, bool returning, float walkSpeed);
  // State 1 with "happy" (variant 1) or "happy2" (other non-zero variants;
  // 0 draws one of them); a delay above 0 ends in event 66.
  void StartIdle(int32_t delayMs, int variant);
  // State 7: the greetings for 2000 ms, then event 67.
  void StartBarnExit();
  // At the end of a path (or placed home at once): state 0, the cargo paid
  // into the store (events 63 and the goods' own; joining workers spawned
  // at the home instead), then event 61.
  void FinishTrip();
  // `count` workers of the kind "Worker" spawned at the home's first
  // support point by the level's spawner, which counts them in the store;
  // false (nothing spawned) without a spawner or a home.
  bool SpawnJoiningWorkers(int32_t count);
  // With voices on: speaks on every few orders.
  void PlayOrderPhrase();
  void FaceTarget();
  // The 1000 ms during which a new person is not drawn.
  void StartSpawnTimer() { spawnTimer.StartPeriod(kSpawnMs); }
  // The running trail follows the person while it runs faster than the base
  // speed.
  void ShowRunningTrail(bool on);
  void StopIdleVariant();
  // The animation of a kind and facing (a shared empty one outside range).
  Core::cAnimation& AnimationOf(int kind, int facingIndex);
  // The animation drawn now (none for kind 0).
  Core::cAnimation* CurrentAnimation();
  bool IsSpawning() const { return !spawnTimer.IsFinished(); }
  float HeightOffset() const { return heightOffset_; }

  int32_t state = kPersonFree;
  int32_t homeId = -1;
  NameId kind = 0;
  int32_t animKind = kAnimStay;
  int32_t savedAnimKind = kAnimStay;
  bool inHome = false;
  cPeriodTimer appearTimer;
  bool reassignable = true;
  cPeriodTimer idleTimer;
  cPeriodTimer barnExitTimer;
  cPeriodTimer waitTimer;
  cPeriodTimer spawnTimer;
  cPeriodTimer afterTripTimer;
  int32_t facing = 4;
  PathMover mover;
  float speed = 0.0f;  // map units per ms
  int32_t targetId = -1;
  int32_t cargoKind = 4;  // none
  int32_t cargoAmount = 0;
  NameId goodsId = 0;
  float speedFactor = 1.0f;
  ObjectSoundSet gatherSounds;
  ObjectSoundSet voiceSounds;
  cPeriodTimer idleVariantTimer;
  bool idleVariant = false;
  int32_t moreResources = 0;
  int32_t phraseCounter = 0;
  bool inEaglePortal = false;
  int32_t eaglePortalId = -1;
  cPeriodTimer ropeTimer;
  int32_t ropeId = -1;
  bool onRope = false;
  cPeriodTimer teleportTimer;
  int32_t teleporterId = -1;
  bool inTeleporter = false;
  bool inWindHole = false;
  int32_t ladderX = 0;
  int32_t ladderY = 0;
  int32_t ladderId = -1;
  bool onLadder = false;
  bool goingUp = false;
  int32_t ladderFacing = 2;
  bool fastOperations = false;
  float animSpeed = 1.0f;
  bool trailShown = false;

 private:
  enum class SegmentStart { kStart, kContinue };
  void ApplySegmentFacing(SegmentStart how);
  void RestartAnimation();
  // Switches the drawn animation to another facing at the same relative
  // position.
  void SwitchFacing(int newFacing);
  void CheckPassages();
  void CheckLadder(cObject* ladder);
  void CheckRope(cObject* rope);
  void CheckEaglePortal(cObject* portal);
  void CheckTeleporter(cObject* teleporter);
  void CheckWindHole(bool inside);
  // Leaving a rope, portal or teleporter: a new path to the old end.
  void ResumeWalkAfterPassage();
  void UpdateLayer();
  void PlaceOnSupport(int32_t objectId, int32_t support);

  Core::cAnimation animations_[kPersonAnimKinds][kPersonFacings];
  std::unique_ptr<FxManager::cSimplePyro> runningTrail_;
  std::unique_ptr<FxManager::cSimplePyro> bagEffect_;
  float heightOffset_ = 0.0f;
};

// Joins Map::cPerson to the object factory's type table (start-up).
void RegisterPersonClasses();

}  // namespace Map
