#pragma once
// A building: the worked-on object the player builds, repairs and upgrades
// (at most three times). A state machine on top of the object's one
// operation decides which work an order starts (repair when broken, build
// when unbuilt, else the next upgrade), what the building looks like (built,
// broken or unbuilt slot, the reveal while workers build or repair, the
// swell while they upgrade) and what it tells the level (events 27 to 32 and
// 50). Five layered animation scripts show workers inside and their joy at
// the end of a job; child icons (broken, upgrade, trumpets, hints, focus
// marker) follow the state. Producers, mines, the barn, the warehouse and
// the hunter's hut derive from it.
//
// States:
//   0 built            1 unbuilt           2 being built
//   3 being upgraded   4 broken            5 being repaired
//   10 upgrade done, joy playing           11 build done, joy playing
//   13 takes no orders (only from a map file)
//   14 not yet loaded (construction)
// Main thread only.
#include <cstdint>
#include <string>

#include "engine/anim/anim_script.h"
#include "engine/anim/interpolators.h"
#include "game/map/map_interfaces.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

enum BuildingState : int32_t {
  kBuildingBuilt = 0,
  kBuildingUnbuilt = 1,
  kBuildingBeingBuilt = 2,
  kBuildingUpgrading = 3,
  kBuildingBroken = 4,
  kBuildingRepairing = 5,
  kBuildingUpgradeDone = 10,
  kBuildingBuildDone = 11,
  kBuildingOutOfUse = 13,
  kBuildingNotLoaded = 14,
};

inline constexpr const char* kBuildingsIni = "data/buildings/buildings.ini";
inline constexpr const char* kBuildingSoundsIni = "data/buildings/sounds.ini";
inline constexpr const char* kBuildingIconsIni = "data/buildings/icons.ini";

class cBuilding : public cSubjectObject, public IModelBuilding {
 public:
  static constexpr int32_t kMaxUpgrades = 3;
  static constexpr int32_t kDisplayTextCapacity = 50;
  static constexpr int32_t kJoyMs = 2000;
  static constexpr int32_t kSwellMs = 600;
  static constexpr float kSwellAmplitude = 1.05f;

  // The scripts, by index; each loads the section of its name.
  enum Script { kScriptIdle, kScriptWork, kScriptWork2, kScriptWork3, kScriptJoy, kScriptCount };
  static constexpr const char* kScriptNames[kScriptCount] = {
      "Idle", "WorkerOperation", "WorkerOperation2", "WorkerOperation3", "WorkerJoy"};
  // Sound slots of the building's set.
  static constexpr int kSoundWorkStarts = 0;
  static constexpr int kSoundFullyUpgraded = 1;
  static constexpr int kSoundArrival = 2;

  cBuilding();
  ~cBuilding() override;

  // --- cObject ---
  void OnEvent(const GameEvent& event) override;
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  const char16_t* GetDisplayName() override { return displayText_.c_str(); }
  int32_t GetCursor() override { return state_ == kBuildingBroken ? 4 : 0; }
  void IdleUpdate(int32_t dt) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void AfterLoad() override;
  bool RequestIconOperation(int32_t iconId, NameId iconSubType, bool byPlayer) override;
  // Its icons show again for the order taken back.
  void OnOrderTakenBack() override;
  void SetBlinking(bool on) override;
  void RegisterInModel(GameEventManager& events) override;
  void OnEditorKey(IntPair point, int32_t key) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override { return kBuildingIconsIni; }
  bool OnSelect(int32_t argument) override;
  void OnDeselect(int32_t argument) override;

  // --- cSubjectObject ---
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  bool AssignWorker(int32_t workerId) override;
  bool OnOperationDone() override;
  int EvaluateOrder(bool byPlayer) override;
  void OnOrderRefused() override;

  bool IsAvailable() override { return state_ != kBuildingOutOfUse; }
  bool IsWorkerOperation() override;
  // What the player gets, will get, and the work offered (null for none).
  void GetHintKeys(const char*& get, const char*& willGet, const char*& action) override;
  const char* GetWaitingHint() override;
  const char* GetCantStartHint() override;

  // --- Building operations ---
  // The scripts from the file that data/buildings/buildings.ini names
  // under the subtype ("animScript"); with reload they stop first.
  virtual void LoadAnimScript(bool reload);
  virtual void StopScripts();
  // The class's scripts from the file: the five sections of their names.
  virtual void LoadScripts(const char* file);
  // Built, below three upgrades and below the building's maximum; with
  // checkCost the store also covers the next upgrade.
  virtual bool CanUpgrade(bool checkCost);
  virtual bool IsBreakable();
  // What the next level adds, for the upgrade hint: the barn houses one
  // more worker (1, kind Worker); others add nothing (0, kind 4).
  virtual int IsWorkerHome() { return 0; }
  virtual int GetResourceIndex() { return kResourceNone; }
  virtual bool IsReadyIdle();
  virtual void PlayWorkerJoy(int32_t period, bool silent);
  void StopWorkerOperation() override;
  // What the model's hints and the level's end ask of a building.
  int32_t GetUpgradeLevel() override { return upgradeLevel; }
  int GetProducedKind() override { return kResourceNone; }
  void* FindInterface(NameId interfaceId) override;
  // The transition work of the state machine (see the .cpp); `flag` is the
  // load flag when a loaded state is re-entered, else the silent flag.
  virtual void SetState(int32_t state, bool flag);
  virtual void HideStatusIcons();
  virtual void NotifyStateEvent(bool flag);
  virtual void OnRepairDone();
  virtual void OnUpgradeStarted() {}
  virtual void OnUpgradeSettled() {}
  virtual void Upgrade(bool silent);
  virtual void OnBuildDone(bool atLoad);
  virtual void OnLevelChanged(bool) {}
  virtual void UpdateDisplayName();
  virtual void UpdateStatusIcons();

  // The key of the building's sound set in data/buildings/sounds.ini.
  virtual const char* GetSoundSetKey() { return GetSubTypeName(); }

  int32_t GetState() const { return state_; }
  // The upgrade's operation kind: the first upgrade, then the later ones.
  int UpgradeKind() const { return upgradeLevel == 0 ? kOperationUpgrade : kOperationUpgrade2; }
  // The kind's time divided by the speed factor, truncated.
  int32_t OperationDuration(int kind) const;
  // Effect slot 0 or 1 gets a new effect of that name.
  void SetEffect(int slot, const char* name);
  // Shows or hides the child of that subtype (nothing without one).
  void ShowChild(const char* subType, bool show);
  IBuildingStatusIcon* StatusIcon(const char* subType) const;

  int32_t upgradeLevel = 0;
  int32_t upgradeLevelMax = 0;
  bool isBreak = true;
  IntPair upgradeTabletOffset;
  cRampTimer swell;
  float swellAmplitude = kSwellAmplitude;
  cAnimScript scripts[kScriptCount];
  ObjectSoundSet sounds;

 protected:
  // The building's record, shared by both forms: applies the loaded level
  // through Upgrade (silent) and stores the state.
  void ApplyLoadedRecord(int32_t level, int32_t state);
  int32_t SavedState() const;
  // The fields a class adds after the building's record, in each form;
  // false when the stream ran short.
  virtual void LoadOwnIni(const char*, const char*) {}
  virtual bool LoadOwnBinary(BinReader&) { return true; }
  virtual void SaveOwnIni(const char*, const char*) {}
  virtual void SaveOwnBinary(BinWriter&) {}
  // After every record was read: the look the files do not carry (effect
  // 0, the scripts, the sound set).
  virtual void LoadExtras();
  void DrawScripts(const MapDrawContext& context, int first, int last, bool back);
  // The back (or front) layers of the Idle and worker-operation scripts.
  virtual void DrawWorkScripts(const MapDrawContext& context, bool back) {
    DrawScripts(context, kScriptIdle, kScriptWork3, back);
  }
  // The reveal of states 2 and 5: the built look grows from the bottom.
  void DrawReveal(const MapDrawContext& context);
  // "focusMarker" hidden unless there is still work to order.
  void UpdateFocusMarker();
  // Starts the repair or build of a broken or unbuilt building: 0 started,
  // 1 not affordable.
  int StartRepairOrBuild(int kind);

  // The building by its state, without the signs and effects.
  void DrawBuilding(const MapDrawContext& context);
  // The worked-on object's effects and its signs over them, over the building.
  void DrawEffectsAndSigns(const MapDrawContext& context);

  int32_t state_ = kBuildingNotLoaded;
  std::u16string displayText_;
};

}  // namespace Map
