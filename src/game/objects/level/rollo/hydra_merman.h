#pragma once
// Two antagonists the player deals with by one worker operation each:
// - the hydra (type "hydra"): an exorcist sent to it (kind 1, its cost
//   paid) casts "ExorcistSpell"; 1500 ms after the arrival it sinks away
//   (slot 1 once, held on its last frame) and reports it (event 199, which
//   the Unfaced counts). It stays on the map, finished.
// - the merman (type "merman"): bargained with (kind 2); every worker that
//   reaches it opens dialog 26 (event 20), and when the work is done it
//   reports it (event 197, which makes Rollo clickable) and only shows
//   "#MERMAN_HINT" from then on. On level 29 it is done from the start and
//   waits in the path finder's list until the barn can reach it, which
//   posts event 49 for Rollo.
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cHydra : public cSubjectObject {
 public:
  static constexpr int kAnimIdle = 0;
  static constexpr int kAnimSinking = 1;
  static constexpr int32_t kSinkDelayMs = 1500;
  static constexpr char kSoundKey[] = "Hydra";
  static constexpr char kSpell[] = "ExorcistSpell";

  cHydra();

  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  void AfterLoad() override;
  bool Update(int32_t dt) override;
  bool IsWorkerOperation() override { return workerOperation != 0; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // The spell is cast and she sinks.
  bool WorkHasTakenEffect() override { return true; }
  int EvaluateOrder(bool byPlayer) override;

  uint8_t workerOperation = 1;
  ObjectSoundSet soundSet;
  cPeriodTimer timer;
};

class cMerman : public cSubjectObject {
 public:
  static constexpr int kAnimOpen = 0;
  static constexpr int kAnimDone = 1;
  static constexpr int32_t kQuestDialog = 26;
  static constexpr char kWaitingHint[] = "#MERMAN_HINT";

  // Done from the start on level 29.
  cMerman();

  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // The base link; on level 29 it joins the path finder's waiting objects
  // (its id is known only now), which tell it once the barn reaches it.
  void AfterLoad() override;
  bool IsWorkerOperation() override { return done == 0; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  const char* GetWaitingHint() override { return done != 0 ? kWaitingHint : nullptr; }
  bool AssignWorker(int32_t workerId) override;
  // His dialog has opened.
  bool WorkHasTakenEffect() override { return true; }
  bool OnOperationDone() override;
  int EvaluateOrder(bool byPlayer) override;

  // 0 open, 1 done.
  int32_t done = 0;

 private:
  void ShowDoneFlag();
};

}  // namespace Map
