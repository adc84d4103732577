#pragma once
// Map::cBonus, a pick-up lying on the map: a sack of food, a heap of ore or
// gold, a worker waiting to join, or an object that gives nothing and only
// has to be cleared away. The player orders it like any worked-on object;
// the worker who picks it up carries its resource home as cargo, and the
// bonus fades out over 500 ms (or, with another work animation, leaves it to
// OnPickedUp). A bonus may vanish by itself after its life time, which does
// not run while its workers are on their way, and may fade in over 2000 ms
// when the level links it.
//
// It is the base of the creature obstacle, which overrides the pick-up
// (OnPickedUp), the fade and the work effect: those stay virtual and the
// fields protected.
//
// A resource kind outside 0..4 (from a damaged map.bin) is kept so that it
// saves back as read, and counts as none (4) for every rule. Main thread only.
#include <cstdint>

#include "engine/anim/interpolators.h"
#include "engine/anim/period_timer.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_text.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"
#include "game/rules/resource_values.h"

namespace Map {

// The sections bonus places and the bonus spawner make bonuses from.
inline constexpr char kBonusesFile[] = "data/bonus/bonuses.ini";
// The child-icon list of every class of the bonus family.
inline constexpr char kBonusChildScript[] = "data/bonus/icons.ini";
// The fade-in of a bonus that appears smoothly.
inline constexpr int32_t kBonusAppearMs = 2000;
// A worker's pick-up that takes longer than this raises dust.
inline constexpr int32_t kBonusQuickPickMs = 500;

class cBonus : public cSubjectObject, public IModelBonus {
 public:
  cBonus();

  // --- cObject / cSubjectObject operations ---
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  // 3 (blocked) while the kind may not be harvested.
  int32_t GetOperationState() override;
  bool Update(int32_t dt) override;
  // Faded in while the appear ramp runs.
  void Draw(const MapDrawContext& context) override;
  // Starts the life timer and the fade-in.
  void AfterLoad() override;
  // The life timer holds while workers are called...
  void CallWorkers() override;
  // ...and runs on when the order is taken back before the pick-up.
  void OnOrderTakenBack() override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override { return kBonusChildScript; }
  bool IsWorkerOperation() override { return true; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& spend,
                                ResourceAmounts& willGet) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool IsOperationAvailable() override { return IsHarvestable(); }
  const char* GetCantStartHint() override;
  bool AssignWorker(int32_t workerId) override;
  // A warrior's attack or an exorcist's spell is heard by the level.
  bool WorkHasTakenEffect() override;
  int EvaluateOrder(bool byPlayer) override;
  void OnOperationUnavailable() override;
  void* FindInterface(NameId interfaceId) override;

  // The pick-up ended without the fade-out (another work animation than
  // 8): the default deletes the bonus; true when it is gone.
  virtual bool OnPickedUp();

  // --- IModelBonus ---
  int GetBonusKind() override { return GetResourceKind(); }

  // The kind every rule sees: the stored kind, or 4 for one outside 0..4.
  int GetResourceKind() const;
  // The kind as loaded (saved back unchanged).
  int32_t GetStoredKind() const { return resourceKind; }
  int32_t GetResourceValue() const { return resourceValue; }
  void SetResource(int32_t kind, int32_t value) { resourceKind = kind, resourceValue = value; }
  void SetResourceValue(int32_t value) { resourceValue = value; }
  int32_t GetLifeTime() const { return lifeTime; }
  // A life time of 0 or less: the bonus never vanishes by itself.
  void SetLifeTime(int32_t ms) { lifeTime = ms; }
  const cPeriodTimer& GetLifeTimer() const { return lifeTimer; }
  bool IsPicked() const { return isPicked; }
  bool IsSmoothAppear() const { return isSmoothAppear; }
  // The alpha of the fade-in now (255 once it is over or without one).
  int32_t GetAppearAlpha() const;
  // The store exists and lets the level harvest the kind; always for none.
  bool IsHarvestable() const;

 protected:
  // The work effect of a worker that starts the pick-up, by worker type.
  virtual void StartWorkEffect();
  // The step the work ended: the fade-out or OnPickedUp, the obstacle
  // cleared, events 80 or 104.
  virtual void FinishPickUp();

  uint8_t removalCount = 1;  // the value of event 104
  ObjectSoundSet soundSet;
  FixedText<128> soundKey;
  int32_t lifeTime = 0;
  cPeriodTimer lifeTimer;
  bool isSmoothAppear = false;
  bool isPicked = false;
  cRampTimer appear;
  int32_t resourceKind = kResourceNone;
  int32_t resourceValue = 0;
};

}  // namespace Map
