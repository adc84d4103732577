#pragma once
// Map::cBrotherTotem (type "brothertotem"): a totem the workers build once
// its parts are in. Up to four parts are other map objects named by tag
// ("blockname1" .. "blockname4"); a part counts when its event 27 (action
// completed) or 80 (harvested) arrives. While parts are missing the totem
// reports its work blocked and an order points the hint arrow at the first
// missing part. With every part in, one build (operation kind 2, the
// workers' "build" animation) cross-fades the unbuilt look (slot 0) into
// the built one (slot 1); the totem is built when the work ends (event 27)
// and activates at the next step: the activation (slot 2) plays, then the
// active look (slot 3) stays. From the fourth totem activated in a level on,
// each activation posts event 212.
//
// The first arrival starts the build and the end of the work completes it,
// so a build worked by several neither activates before its work ends nor
// passes the activated state. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cBrotherTotem : public cSubjectObject {
 public:
  enum State : int32_t { kWaiting = 0, kBuilding = 1, kBuilt = 2, kActivated = 3 };
  static constexpr int kParts = 4;
  // Part names keep at most this many bytes.
  static constexpr size_t kNameBytes = 31;
  // Activations in a level before event 212 is posted.
  static constexpr int32_t kQuietActivations = 3;

  // The worked-on object's record or keys, the sounds, then the four part
  // names.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // Waiting, slot 0, the worked-on object's link; the level's activation
  // count back to 0; the parts to wait for counted; the pre-build effect.
  void AfterLoad() override;
  // The worked-on object's subscriptions, then events 27 and 80.
  void RegisterInModel(GameEventManager& events) override;
  // The worked-on object's handling, then the parts.
  void OnEvent(const GameEvent& event) override;
  // 3 (blocked) while parts are missing.
  int32_t GetOperationState() override;
  // The sounds, the worked-on object's step, the activation, the active
  // look, the build's fade.
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;

  // Refused unless waiting; with parts missing the hint arrow goes to the
  // first of them.
  int EvaluateOrder(bool byPlayer) override;
  bool IsWorkerOperation() override { return totemState == kWaiting; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  // The worked-on object's reason; else the activation hint when the store
  // covers the build and the totem is built or misses parts.
  const char* GetCantStartHint() override;
  // The build's show: the pre-build effect stops, event 50, dust, sound;
  // the first arrival starts the build and its fade.
  bool AssignWorker(int32_t workerId) override;
  // The building taken back: it waits again, its effect with it.
  void OnOrderTakenBack() override;
  // Deselected, built, then the worked-on object's end of work.
  bool OnOperationDone() override;

  virtual bool IsUnbuilt() { return totemState == kWaiting; }

  // Totems activated in the level (every AfterLoad starts it again).
  static int32_t ActivatedTotems() { return activatedTotems; }

  std::array<std::string, kParts> blockNames;
  std::array<bool, kParts> partReceived{};
  int32_t partsRemaining = 0;
  int32_t totemState = kWaiting;
  cPeriodTimer activationTimer;
  cPeriodTimer glowTimer;
  int32_t glowStep = 0;
  int32_t glowAlpha = 255;
  ObjectSoundSet totemSounds;
  int32_t operationKind = kOperationRepair;

 private:
  // The built totem: slot 1, no obstacle, the glow's draws, event 27.
  void Build();
  // The hint arrow and the blink on the first missing part that is on the
  // map.
  void PointAtMissingPart();

  static inline int32_t activatedTotems = 0;
};

}  // namespace Map
