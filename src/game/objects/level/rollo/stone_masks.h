#pragma once
// The Unfaced's quest: stone masks (type "stonemask") stand covered on the
// map; a worker sent to one (kind 1, its cost paid) breaks the cover with
// the axe for 1000 ms, the cover blowing off after 350 ms (no longer an
// obstacle). The fourth mask opened on the level is the Unfaced's own on a
// logged draw above 86 of 100, else the fifth is; no other can be. The
// worker is held 500 ms (2400 ms at the Unfaced's mask); then the
// Unfaced's mask sends its spell (event 193) and every other reports an
// empty mask (event 130). The opened count and the chosen flag are shared
// by the level's masks and start at 0 on every level.
//
// The Unfaced (type "unfaced") takes no order. It answers every mask of its
// own (193) with event 215, the third and every later hydra driven off
// (199) with 200 and 215, the fourth and every later fire torch put out
// (204) with 215 and 201, each time with its spell.
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "engine/core/base/name_id.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cStoneMask : public cSubjectObject {
 public:
  static constexpr int kAnimCovered = 0;
  static constexpr int kAnimUnfacedMask = 1;
  static constexpr int kAnimUncovered = 2;
  static constexpr int32_t kWorkMs = 1000;
  static constexpr int32_t kBlowMs = 350;
  static constexpr int32_t kReleaseMs = 500;
  static constexpr int32_t kUnfacedReleaseMs = 2400;
  static constexpr int32_t kOpenedHoldMs = 1000;
  // The draw at the fourth opening picks the Unfaced's mask above this.
  static constexpr int kDrawAbove = 86;
  static constexpr char kSoundKey[] = "StoneMask";
  // The level-wide values all masks share.
  static constexpr NameId kOpenedCount = NameIdOf("stoneMasksOpened");
  static constexpr NameId kChosen = NameIdOf("stoneMaskChosen");

  cStoneMask();

  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  void AfterLoad() override;
  bool Update(int32_t dt) override;
  bool IsWorkerOperation() override { return covered; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // Opening it counts it among the masks opened, and may choose it.
  bool WorkHasTakenEffect() override { return true; }
  int EvaluateOrder(bool byPlayer) override;

  bool covered = true;
  ObjectSoundSet soundSet;
  cPeriodTimer animTimer;
  bool unfacedMask = false;
  cPeriodTimer releaseTimer;
  cPeriodTimer blowTimer;

 private:
  // The cover blows off: the mask behind it shows, the obstacle goes, the
  // sound and the blow effect.
  void BlowCover();
};

class cUnfaced : public cSubjectObject {
 public:
  static constexpr int kAnimWaiting = 0;
  static constexpr int kAnimSpell = 1;
  static constexpr int kAnimAfterSpell = 2;
  static constexpr int32_t kHydrasNeeded = 3;
  static constexpr int32_t kTorchesNeeded = 4;
  static constexpr char kSoundKey[] = "Unfaced";
  static constexpr char kSpell[] = "UnfacedSpell";

  cUnfaced();

  void OnEvent(const GameEvent& event) override;
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  void AfterLoad() override;
  bool Update(int32_t dt) override;
  bool RequestOperation(bool) override { return false; }
  void RegisterInModel(GameEventManager& events) override;
  bool IsWorkerOperation() override { return true; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;

  int32_t masksFound = 1;
  int32_t hydraCount = 0;
  int32_t torchCount = 0;
  cPeriodTimer animTimer;
  ObjectSoundSet soundSet;

 private:
  void Report(int eventId);
  void CastSpell();
};

}  // namespace Map
