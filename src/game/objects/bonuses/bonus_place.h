#pragma once
// Map::cBonusPlace (type "bonusPlace"): a spot that keeps one bonus on the
// map. It makes its bonus when the level links it and again a period after
// each pick-up, while five sparkles light up one after the other; either a
// resource bonus of its kind and amount (from the section of
// data/bonus/bonuses.ini named after the kind) or the objects of the section
// its "scoreBonus" names. Activating the level bonus that respawns bonus
// places (event 139) refills an empty place at once. A place with "isOnce"
// makes one bonus and goes.
//
// The place holds its bonus by id: -1 none, 0 a spawn that found nothing to
// make (it then waits for a pick-up that never comes). Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/map_text.h"
#include "game/objects/subject_object.h"

namespace Map {

class cBonusPlace : public cSubjectObject {
 public:
  static constexpr int kSparkleCount = 5;

  cBonusPlace() = default;

  // --- cObject / cSubjectObject operations ---
  // Event 80 of the kept bonus empties the place (event 81) and restarts
  // its timer; event 139 refills it at once and stops the timer.
  void OnEvent(const GameEvent& event) override;
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  bool Update(int32_t dt) override;
  // The sparkles, then the current animation as a plain map object draws it.
  void Draw(const MapDrawContext& context) override;
  // Makes the first bonus (then goes, with isOnce); the worked-on object's
  // own link step is not run.
  void AfterLoad() override;
  // The base's events and 139 (the factory adds 80).
  void RegisterInModel(GameEventManager& events) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // A green square over the place with Game_Map_Show_Bonus_Place.
  void DebugDraw(const MapDrawContext& context) override;
  // An empty place shows its hint; the selection is always taken.
  bool OnSelect(int32_t argument) override;
  void OnDeselect(int32_t argument) override;
  // The time until the next bonus.
  void GetProgress(int32_t& shown, float& fraction, int32_t& extra) override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& spend,
                                ResourceAmounts& willGet) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;

  int32_t GetCurrentBonusId() const { return currentBonusId; }
  int32_t GetPeriod() const { return period; }
  bool IsOnce() const { return isOnce; }
  const cPeriodTimer& GetRespawnTimer() const { return respawnTimer; }
  // The kind every rule sees (4 for a stored kind outside 0..4).
  int GetResourceKind() const;
  // Sparkle i (0..4), or null before the place is loaded.
  const FxManager::cSimplePyro* GetSparkle(int i) const;

 private:
  // The five "ResourceRespawn" sparkles at the place.
  void MakeSparkles();
  // The place's bonus, kept by id: the resource bonus or the named section.
  void MakeBonus(bool duringLoad);
  int32_t MakeResourceBonus(bool duringLoad);
  void StopSparkles();

  OwnedEffect sparkles[kSparkleCount];
  cPeriodTimer respawnTimer;
  int32_t resourceKind = kResourceNone;
  int32_t resourceValue = 0;
  FixedText<101> scoreBonus;
  int32_t period = 0;
  int32_t currentBonusId = -1;
  bool isOnce = false;
};

}  // namespace Map
