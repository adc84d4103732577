#pragma once
// A cave's entrance:
// - the cave block (type "caveblock"): a repairable block in front of it.
//   Workers clear it (kind 2) while it fades by 36 every seventh of the
//   work; cleared, it reports its action (event 27) and is gone;
// - the cave cover (type "cavecover"): a plain object over the cave that
//   fades away over 2000 ms once the object tagged "blockname" completes
//   its action (an empty name listens to objects without a tag), then is
//   gone.
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/map_object.h"
#include "game/map/map_text.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cCaveBlock : public cSubjectObject {
 public:
  enum BlockState : int32_t { kBlocking = 0, kClearing = 1, kCleared = 2 };
  static constexpr int32_t kFadeStep = 36;

  // The worked-on object's record or keys, then the sounds of its type.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  // Taken only while it blocks.
  bool OnSelect(int32_t argument) override;
  bool IsWorkerOperation() override { return IsBlocking(); }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  const char* GetCantStartHint() override;
  bool AssignWorker(int32_t workerId) override;
  // The clearing taken back: it blocks as before.
  void OnOrderTakenBack() override;
  bool OnOperationDone() override;
  int EvaluateOrder(bool byPlayer) override;

  // --- Added operation ---
  virtual bool IsBlocking() { return blockState == kBlocking; }

  int32_t blockState = kBlocking;
  cPeriodTimer fadeTimer;
  int32_t fadeStep = 0;
  int32_t fadeAlpha = 255;
  ObjectSoundSet blockSounds;
};

class cCaveCover : public cObject {
 public:
  static constexpr int32_t kCoverFadeMs = 2000;

  cCaveCover();

  void OnEvent(const GameEvent& event) override;
  // The object's record or keys, then "blockname"; the sounds.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void RegisterInModel(GameEventManager& events) override;

  cPeriodTimer coverTimer;
  FixedText<32> blockname;
  ObjectSoundSet coverSounds;
};

}  // namespace Map
