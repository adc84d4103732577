#pragma once
// The rain drums (type "drums") and the drum fire (type "fx", subType
// "drumfire").
//
// The drums take one order (kind 2, their workers sent together): the
// worker's arrival starts the ritual, once. The screen darkens over 6000 ms
// (event 96 at the start), the rain starts (4000 ms), falls on the map
// (1000 ms; event 94 at its 500th ms, which puts out the fires) and the
// screen brightens again (3000 ms; event 95 at its start). While it lasts
// the drums and every berry bush are lifted to layer 101, above the
// darkness, which is drawn in the drums' place in the map's order. The
// drummer plays its start, four ritual beats and the final blow
// ("HeadHit"), then for the rest of the level idles 6 to 10 of its periods
// (drawn from the logged stream) between single beats.
//
// The rain's sound pans to the rain sound point (only its x counts), which
// the developers place with the key "1" in the edit mode; the drums' debug
// overlay marks it.
//
// The drum fire is a map effect that burns until the rain (event 94) reaches
// it, its lifetime ends or the fog clears from its place.
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/effects/map_effect.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cDrums : public cSubjectObject {
 public:
  enum Ritual : int32_t {
    kWaiting = 0,
    kDarkening = 1,
    kRainStarting = 2,
    kRainFalling = 3,
    kBrightening = 4,
    kOver = 5,
  };
  enum Phase : int32_t { kIdle = 0, kBeat = 1, kStart = 2, kRitual = 3, kFinalBlow = 4 };
  static constexpr int32_t kLiftedLayer = 101;
  static constexpr int32_t kRainLayer = 102;
  static constexpr int32_t kDarkeningMs = 6000;
  static constexpr int32_t kRainStartMs = 4000;
  static constexpr int32_t kRainFallMs = 1000;
  static constexpr int32_t kRainHitMs = 500;
  static constexpr int32_t kBrighteningMs = 3000;
  static constexpr int32_t kDarknessAlpha = 100;
  static constexpr int32_t kEditorKeyRainSound = '1';
  static constexpr uint32_t kRainSoundMarkColour = 0xC80000FF;
  static constexpr int32_t kRainSoundMarkHalf = 4;

  cDrums();

  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  void AfterLoad() override;
  bool Update(int32_t dt) override;
  // The darkness, then the drummer.
  void Draw(const MapDrawContext& context) override;
  // The base keys, then "1" puts the rain sound point at the cursor.
  void OnEditorKey(IntPair point, int32_t key) override;
  // The base overlays, and with the bound bit a square on the rain sound
  // point.
  void DebugDraw(const MapDrawContext& context) override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool IsWorkerOperation() override { return true; }
  bool TakesWorkersTogether() override { return true; }
  int EvaluateOrder(bool byPlayer) override;
  bool AssignWorker(int32_t workerId) override;
  // The ritual runs from the drummer's arrival.
  bool WorkHasTakenEffect() override { return true; }

  // The darkness's alpha now; -1 while none is drawn.
  int32_t DarknessAlpha() const;

  ObjectSoundSet soundSet;
  int32_t drumPhase = kIdle;
  int32_t ritualState = kWaiting;
  cPeriodTimer drumTimer;
  cPeriodTimer rainHitTimer;
  cPeriodTimer ritualTimer;
  IntPair rainSoundPoint{0, 0};

 private:
  // The drummer's slot and its next period.
  void PlayDrum(int32_t phase, int32_t periods);
  // Idle for 6 to 10 periods, drawn from the logged stream.
  void PlayIdle();
  // The drums and every berry bush go to that layer.
  void LiftTo(int32_t layer);
};

class cDrumFire : public cEffect {
 public:
  cDrumFire() = default;
  // The effect's events; the rain stops the emission.
  void OnEvent(const GameEvent& event) override;
  // The rain only.
  void RegisterInModel(GameEventManager& events) override;
  ObjectPtr Clone() const override;

 protected:
  cDrumFire(const cDrumFire& source) : cEffect(source) {}
};

}  // namespace Map
