#pragma once
// The castle (type "castle"): a ruin the workers repair (kind 2); then,
// once enough roses are home (event 191, counted in every state), the
// workers carry them to it and rebuild it (kind 4). Each work cross-fades
// the old look into the next, one step of 36 every seventh of the work
// time. Rebuilt, it reports its action (event 27), no longer blocks the way
// and glows: a light layer flickering between a high level (245..255) and a
// low one (164..199), its periods and levels drawn from the logged stream so
// that replays stay in step. Main thread only.
#include <cstdint>
#include <string>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cCastle : public cSubjectObject {
 public:
  enum State : int32_t {
    kRuin = 0,
    kRepairing = 1,
    kRepaired = 2,
    kRebuilding = 3,
    kRebuilt = 4,
  };
  static constexpr int kAnimRuin = 0;
  static constexpr int kAnimRepaired = 1;
  static constexpr int kAnimRebuilt = 2;
  static constexpr int kAnimGlow = 3;
  static constexpr int32_t kFadeStep = 36;
  static constexpr int32_t kDefaultMaxRoses = 3;
  // The waiting hint's field holds 100 bytes, its terminator included.
  static constexpr size_t kRosesTextBytes = 99;

  cCastle();

  bool LoadBinary(BinReader& reader) override;
  void SaveBinary(BinWriter& writer) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  void RegisterInModel(GameEventManager& events) override;
  void OnEvent(const GameEvent& event) override;
  void AfterLoad() override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void CallWorkers() override;
  bool IsWorkerOperation() override { return state == kRuin || state == kRepaired; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  const char* GetWaitingHint() override;
  const char* GetCantStartHint() override;
  int EvaluateOrder(bool byPlayer) override;
  bool AssignWorker(int32_t workerId) override;
  // The work taken back: the castle stands as before it.
  void OnOrderTakenBack() override;
  bool OnOperationDone() override;

  void SetState(int32_t next);
  // The upgrade waits for roses still missing.
  bool WaitsForRoses() const { return rosesDelivered < maxRoses; }
  // The fading layer's alpha while a work runs, within 0..255.
  int32_t FadeAlpha() const;
  // The glow layer's alpha now: the level between two drawn levels.
  int32_t GlowAlpha() const;

  int32_t state = kRuin;
  cPeriodTimer fadeTimer;
  int32_t fadeStep = 0;
  int32_t fadeAlpha = 255;
  int32_t rosesDelivered = 0;
  int32_t maxRoses = kDefaultMaxRoses;
  std::string rosesText;
  int operationKind = kOperationRepair;
  ObjectSoundSet soundSet;

 private:
  // "#CASTLE_NEEDS_ROSES" with the number still missing, or empty once none is.
  void UpdateRosesText();
  // A new period of the glow and, from the level reached, its next level.
  void DrawNextGlow();
};

}  // namespace Map
