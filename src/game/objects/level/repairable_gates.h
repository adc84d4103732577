#pragma once
// Level structures that workers repair once, in one operation of kind 2
// (repair):
// - the gate wall (type "gatewall"): while the repair runs the broken wall
//   cross-fades into the repaired wall and its gate, one step of 36 every
//   seventh of the work; faded out it reports its action (event 27) and,
//   3000 ms later, opens its gate (slot 2, held on its last frame) with the
//   sound "GateOpen";
// - the doors (type "brokenPath", subType "doors"): their look is their
//   current animation, slot 1 from the start of the repair; done, they
//   report event 194 (the "OpenADoor" task);
// - the fountain (type "fountain"): cross-fades like the wall into slot 1;
//   done, it reports its action, starts its "Fountain" effect and reveals
//   its fog area.
// Clickable from the start; the repair is offered until a worker starts it.
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cGatewall : public cSubjectObject {
 public:
  enum State : int32_t { kBroken = 0, kRepairing = 1, kRepaired = 2 };
  static constexpr int kAnimBroken = 0;
  static constexpr int kAnimRepaired = 1;
  static constexpr int kAnimGate = 2;
  static constexpr int32_t kFadeStep = 36;
  static constexpr int32_t kGateOpenDelayMs = 3000;

  cGatewall();

  // The worked-on object's record or keys, then the sounds of its subType.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  // Taken only while broken.
  bool OnSelect(int32_t argument) override;
  bool IsWorkerOperation() override { return state == kBroken; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  const char* GetCantStartHint() override;
  int EvaluateOrder(bool byPlayer) override;
  bool AssignWorker(int32_t workerId) override;
  // The repair taken back: broken as before.
  void OnOrderTakenBack() override;
  // Once the repair has faded in, the level has heard of it.
  bool WorkHasTakenEffect() override { return state == kRepaired; }
  bool OnOperationDone() override;

  // The broken look's alpha while the repair runs, within 0..255.
  int32_t BrokenAlpha() const;

  int32_t state = kBroken;
  cPeriodTimer fadeTimer;
  int32_t fadeStep = 0;
  int32_t fadeAlpha = 255;
  ObjectSoundSet soundSet;

 protected:
  // The worker's look while it works (7 "build" for the wall).
  virtual int WorkAnimation() const { return 7; }
  // Event 50, the dust, the fade's pace and the sound of a started repair.
  void StartCrossFade();
  // The signs and effect 0 over the drawn looks.
  void DrawEffectAndSigns(const MapDrawContext& context);
  // The broken look, the cross-fade into the repaired one while the repair
  // runs, or the repaired look; the gate layer over the repaired look when
  // asked; then the effect and the signs.
  void DrawRepairLooks(const MapDrawContext& context, bool withGate);
};

class cDoors : public cGatewall {
 public:
  // Slot 0 current, then the worked-on object's after-load.
  void AfterLoad() override;
  // The current animation, the effect and the signs.
  void Draw(const MapDrawContext& context) override;
  // In state 1 the repair's look ends: state 2. Never asks to be removed.
  bool Update(int32_t dt) override;
  bool AssignWorker(int32_t workerId) override;
  // Their look changes nothing until the work is done.
  bool WorkHasTakenEffect() override { return false; }
  // The repair taken back: shut as before.
  void OnOrderTakenBack() override;
  // Event 194.
  bool OnOperationDone() override;

 protected:
  int WorkAnimation() const override { return 8; }
};

class cFountain : public cGatewall {
 public:
  cFountain();

  // Slot 0, the cross-fade into slot 1, or slot 1.
  void Draw(const MapDrawContext& context) override;
  // The fade goes on while the work runs; the state changes at its end.
  bool Update(int32_t dt) override;
  // Event 27, the effect, the fog area revealed.
  bool OnOperationDone() override;
};

}  // namespace Map
