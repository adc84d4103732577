#pragma once
// The heart holders a first worker opens and is held at, until the holder
// lets the worker go and queues a second operation of its own in which a
// worker takes out what is inside:
// - the cave: the opening work ("pick"); 4350 ms after the worker arrives
//   the opening effect plays and the closed look fades (400 ms) to the open
//   one. The caves of a level share how many were opened: the second opened
//   holds the key on a logged draw above 86 of 100, else the third does;
//   later ones are empty. The search (event 129 with the key, 130 without)
//   goes first in the queue; the key's glow starts 800 ms before its search
//   ends and the searcher carries the key home (event 131 there);
// - the chest: locked until a key is home (orders give event 90 and leave
//   it closed); unlocked, the opening worker opens it, and 1200 ms after it
//   stands open a queued 200 ms operation takes the heart (event 87);
// - the ice heart: its ice is blown 350 ms after the worker arrives, the
//   heart comes out 2400 ms after the work and a queued 200 ms operation
//   takes it (event 87); a witch's fireball (event 188 naming its tag)
//   freezes it again.
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/map_text.h"
#include "game/objects/gathering/ice_cover.h"
#include "game/objects/level/hearts/hearts_common.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cCaveWithKey : public hearts::cHeartHolder {
 public:
  static constexpr int32_t kOpenMs = 4350;
  static constexpr int32_t kFadeMs = 400;
  static constexpr int32_t kGlowLeadMs = 800;
  // The second cave opened holds the key when the draw of 100 is above it.
  static constexpr int kKeyDrawAbove = 86;
  // What the level's caves share, in the map's level values.
  static constexpr NameId kOpenedCount = NameIdOf("heartCavesOpened");
  static constexpr NameId kKeyChosen = NameIdOf("heartCaveKeyChosen");
  // The goods the searcher carries the key home as.
  static constexpr char kKeyGoods[] = "Key";

  cCaveWithKey();
  // The worked-on object's keys, then the glow's point (flashX, flashY;
  // the cave's own point unless both are set) and the opening effect.
  bool LoadFromIni(const char* file, const char* section) override;
  bool LoadBinary(BinReader& reader) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  bool Update(int32_t dt) override;
  // The closed look fades while the fade timer runs.
  void Draw(const MapDrawContext& context) override;
  // The level's shared count and key flag start again, then the worked-on
  // object's link.
  void AfterLoad() override;
  // Key '1' moves the glow to the cursor and starts it.
  void OnEditorKey(IntPair point, int32_t key) override;
  bool IsWorkerOperation() override { return true; }
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // The cave opens as its opener arrives.
  bool WorkHasTakenEffect() override { return true; }
  int EvaluateOrder(bool byPlayer) override;

  ObjectSoundSet soundSet;
  int32_t stage = 0;  // 0 closed, 1 opened
  bool hasKey = false;
  cPeriodTimer fadeTimer;
  cPeriodTimer openTimer;
  cPeriodTimer flashTimer;
  FixedText<52> openingEffect;
  // The glow's point as the map file or the editor set it ({0, 0} or a zero
  // coordinate: the cave's own point). Saved as it stands, so that a record
  // reloads as the same bytes whatever the cave's position.
  IntPair flashPoint{0, 0};

 protected:
  int CostKind() const override { return stage == 0 ? kOperationRepair : kOperationGetResource; }

 private:
  void LoadOwn();
  void PlaceGlow();
  // The opening work is over: the key is decided and the search queued.
  void Open();
};

class cChestHeart : public hearts::cHeartHolder {
 public:
  static constexpr int32_t kHeartGlowMs = 3500;
  static constexpr int32_t kOpenWaitMs = 1200;
  static constexpr int32_t kTakeMs = 200;
  static constexpr int32_t kFadeMs = 200;

  void OnEvent(const GameEvent& event) override;
  // The worked-on object's keys, then the sound section's name (soundKey).
  bool LoadFromIni(const char* file, const char* section) override;
  bool LoadBinary(BinReader& reader) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  bool Update(int32_t dt) override;
  // Taken, the open chest fades into the empty one.
  void Draw(const MapDrawContext& context) override;
  void RegisterInModel(GameEventManager& events) override;
  bool IsWorkerOperation() override { return closed; }
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  const char* GetCantStartHint() override;
  bool AssignWorker(int32_t workerId) override;
  // The chest opens, or the heart is given, as the worker arrives.
  bool WorkHasTakenEffect() override { return true; }
  int EvaluateOrder(bool byPlayer) override;
  bool StartOperation(int kind) override;

  ObjectSoundSet soundSet;
  FixedText<52> soundKey;
  cPeriodTimer fadeTimer;
  bool fading = false;
  bool closed = true;
  bool unlocked = false;
  cPeriodTimer openTimer;
  // The workers of the current operation were given the heart: its end is
  // the heart taken (the opening work, however long, never is).
  bool heartGiven = false;
  // The second operation was asked for.
  bool takingQueued = false;

 private:
  void LoadOwn();
};

class cIceHeart : public cIceCover {
 public:
  static constexpr int32_t kFreezeMs = 1000;
  static constexpr int32_t kTakeMs = 200;

  void OnEvent(const GameEvent& event) override;
  bool Update(int32_t dt) override;
  // Fading once taken; while the ice first closes, the free heart under it.
  void Draw(const MapDrawContext& context) override;
  // The worked-on object's link, then the free heart's look.
  void AfterLoad() override;
  void RegisterInModel(GameEventManager& events) override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;

  bool freezeFade = true;
  cPeriodTimer freezeTimer;

 protected:
  const char* SoundKey() const override { return GetSubTypeName(); }
  const char* EffectName(int slot, bool) const override;
  const char* BurstEffect() const override { return "IceHeart_blow"; }
  void OnGathererArrived() override;
  void Release() override;
  void OnGatheringDone() override;
};

}  // namespace Map
