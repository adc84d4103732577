#pragma once
// Map::cTotem (type "totem"): an evil stone that keeps the fog over its
// area. The workers knock it down with axes (operation kind 2); it falls
// 580 ms after a worker arrives, however long the work runs: it crumbles
// (slot 1, once), "StoneBlow" and "SunShine" play over it, its fog area is
// revealed, events 27 and 38 go out (the summer cage opens a side on 38),
// and when the crumble ends a green overlay (slot 2, "Totem_green" unless
// the map names another) fades in over the ruin over 2000 ms.
//
// A witch's fireball (event 188 with the totem's tag) raises it again in any
// state: the crumble plays backwards, the fog thickens over its area again
// (event 35) and the area waits to be revealed by the next fall. The totem
// stays finished, so a raised totem takes no more orders.
//
// "wells" blocks the orders while it differs from the wells served, which
// nothing raises yet: a totem with wells takes no orders. Main thread only.
#include <cstdint>
#include <string>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cTotem : public cSubjectObject {
 public:
  enum State : int32_t { kStanding = 0, kDestroyed = 2 };
  static constexpr int32_t kFallDelayMs = 580;
  static constexpr int32_t kGreenFadeMs = 2000;

  // The overlay's alpha: a value running from start to end over its timer,
  // which holds at its end.
  struct GreenFade {
    cPeriodTimer timer;
    float current = 0.0f;
    float start = 0.0f;
    float end = 255.0f;
    float rate = 255.0f / static_cast<float>(kGreenFadeMs);  // per ms
    void Restart();
    void Advance(int32_t dt);
  };

  // The worked-on object's record or keys, then the totem's fields; the
  // two effects made by name.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // The worked-on object's link, the sounds, slot 0 at a random phase (the
  // visual stream); a destroyed totem shows its crumble's last frame; both
  // effects placed, started and mirrored with the totem.
  void AfterLoad() override;
  void RegisterInModel(GameEventManager& events) override;
  // The worked-on object's handling, then the fireball of its tag.
  void OnEvent(const GameEvent& event) override;
  // 3 (blocked) for what would be 0 while the wells block the orders.
  int32_t GetOperationState() override;
  // Slot 0's sprite, whatever slot is current.
  FrameSize GetFrameSize() override;
  // While the crumble is current only it and the effects step; its end
  // stands the totem again (backwards) or starts the overlay (forwards).
  bool Animate(int32_t dt) override;
  // The overlay, the fall, the sounds, then the worked-on object's step.
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;

  int EvaluateOrder(bool byPlayer) override;
  bool IsOperationAvailable() override { return wells == wellsServed; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  // The sound, and the fall 580 ms later.
  bool AssignWorker(int32_t workerId) override;
  // Taken back before it fell, it stands.
  void OnOrderTakenBack() override { explodeTimer.Stop(); }
  // Once it has fallen.
  bool WorkHasTakenEffect() override { return state == kDestroyed; }

  // The fall (the explode timer's end).
  void Fall();
  // The fireball's work.
  void Raise();

  cPeriodTimer explodeTimer;
  int32_t animFrameShift = 0;
  int32_t state = kStanding;
  GreenFade greenFade;
  std::string effectName;
  std::string effectName2;
  int32_t wells = 0;
  int32_t wellsServed = 0;
  ObjectSoundSet totemSounds;

 private:
  void MakeEffects();
};

}  // namespace Map
