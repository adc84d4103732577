#pragma once
// The witch of level 47 (type "Witch_47lvl"), whom the player beats. She
// idles at her start place, throwing a fireball at each creature that turns
// up (event 189; two fireballs at most in the air, and only while she
// stands: during her flights and after her defeat creatures are let be).
// Once "Necro_SE1" and "Necro_SE2" have both gone (event 104, in either
// order) her obstacle moves to the fighting place (targetX, targetY) at
// once, she posts 98 and flies there for 3000 ms in the bats cloud; then she
// takes one order: a warrior (her own record) and an exorcist (a second
// record, called 500 ms after the warrior and again each step until one is
// on his way) fight her together. The end of the exorcist's work beats her:
// her fog area lifts, 97, the bats burst 800 ms later and fly off to
// (512, 1000) without her, her place on the path grid is free, and she
// leaves the map. Every idle length is a draw from the logged stream.
//
// Sounds from data/flyingwitch/sounds.ini, section "Witch_47lvl": slot 0 the
// gesture, slot 1 a fireball (or a creature left without one). Effect 0 of
// the worked-on object is the bats cloud. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/anim/fx/bezier_pyro.h"
#include "engine/anim/fx/pyro_timeline.h"
#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"
#include "game/rules/person_operation.h"

namespace Map {

class cWitch_47lvl : public cSubjectObject {
 public:
  enum State : int32_t {
    kIdle = 0,
    kGesture = 1,
    kCast = 2,
    kFlying = 3,
    kBeaten = 4,
    kLeaving = 5,
    kFading = 6,
  };
  // Slots past the animation base: idle, gesture, cast; slot 3 is both
  // flights. The base is 0 at the start place, 4 at the fighting place.
  static constexpr int kAnimIdle = 0;
  static constexpr int kAnimGesture = 1;
  static constexpr int kAnimCast = 2;
  static constexpr int kAnimFlight = 3;
  static constexpr int kFightingBase = 4;
  static constexpr int32_t kFlightMs = 3000;
  static constexpr int32_t kExorcistDelayMs = 500;
  static constexpr int32_t kBatsDelayMs = 800;
  static constexpr int32_t kBeatenMs = 1000;
  static constexpr int32_t kLeavingMs = 3000;
  static constexpr int32_t kFadingMs = 2000;
  static constexpr int32_t kFireballDelayMs = 1000;
  static constexpr int32_t kFireballFlightMs = 1000;
  static constexpr float kExitX = 512.0f, kExitY = 1000.0f;
  // Person animation kinds of her fighters: walking, fighting.
  static constexpr int kFighterWalk = 2;
  static constexpr int kFighterFight = 8;
  static constexpr uint32_t kDebugColour = 0xC80000FF;

  struct Fireball {
    std::unique_ptr<FxManager::cBezierPyro> effect;
    cPeriodTimer launchDelay;
    // The flight and its particles by the effect file's timing: started at
    // the launch, its emission stopped at the flight's end.
    FxManager::cPyroTimeline timeline;
    // Neither waiting to leave nor in the air, nor its particles still
    // falling by the file's timing (never by the kit's random lifetimes).
    bool IsFree() const;
  };

  cWitch_47lvl();
  ~cWitch_47lvl() override;

  // --- cObject operations ---
  void OnEvent(const GameEvent& event) override;
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  // The first idle: 6 to 10 loops (logged draw).
  void AfterLoad() override;
  void CallWorkers() override;
  // Both records' orders go back; she can be ordered again.
  void CancelOperation() override;
  // Both records' work ends: the warrior still fighting when she leaves
  // goes free.
  void EndWorkOnLeaving() override;
  void RegisterInModel(GameEventManager& events) override;
  // '1' puts the fighting place under the cursor.
  void OnEditorKey(IntPair point, int32_t key) override;
  void DebugDraw(const MapDrawContext& context) override;

  // --- cSubjectObject operations ---
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool NeedsAllWorkersFree() override { return true; }
  bool IsWorkerOperation() override { return true; }
  // A warrior and an exorcist: free ones, or (all) any.
  bool HasEnoughWorkers(bool all) override;
  bool AssignWorker(int32_t workerId) override;
  int EvaluateOrder(bool byPlayer) override;

  Game::PersonOperation exorcistOperation;
  cPeriodTimer stateTimer;
  cPeriodTimer exorcistCallTimer;
  cPeriodTimer batsTimer;
  int32_t state = kIdle;
  Fireball fireballs[2];
  ObjectSoundSet soundSet;
  int32_t animBase = 0;
  int32_t necroCount = 0;
  float targetX = 0.0f, targetY = 0.0f;
  float startX = 0.0f, startY = 0.0f;
  // The exorcist's call is due and no exorcist has been found yet.
  bool exorcistWanted = false;

 private:
  int32_t Period(int slot) { return GetAnimation(slot).GetPeriod(); }
  void BackToIdle();
  void StartFlight();
  void ThrowAt(int32_t x, int32_t y);
  void CallExorcist();
  void Beaten();
  void Play(int slot);
};

}  // namespace Map
