#pragma once
// Map::cObstacleCreature, a hostile creature standing on the map that the
// workers drive away the way they pick up a bonus: a Map::cBonus whose look
// and idle life come from an embedded simple creature. It stands there from
// the start, shows after a delay (a smoothly appearing one), or waits hidden
// until the bonus it names is picked up (event 80: it shows 2000 ms later,
// silently, and tells the witches with event 189) or a witch's fireball
// names it (event 188: it shows at once, fading in over 1000 ms). A worker's
// arrival freezes it on its idle look. The subType "fireelem" burns.
//
// The map.bin record holds the bonus's fields, the delay, the trigger flag,
// the creature's fields and its own 21 animation records, then the name of
// the triggering bonus. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/map_text.h"
#include "game/objects/bonuses/bonus.h"
#include "game/objects/creatures/simple_creature.h"

namespace Map {

// The delay between the named bonus's pick-up and the creature's arrival.
inline constexpr int32_t kCreatureTriggerDelayMs = 2000;
// The fade-in of a creature a fireball calls.
inline constexpr int32_t kCreatureCalledFadeMs = 1000;

class cObstacleCreature : public cBonus {
 public:
  cObstacleCreature() = default;

  // --- cObject / cSubjectObject / cBonus operations ---
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  void RegisterInModel(GameEventManager& events) override;
  void AfterLoad() override;
  void OnEvent(const GameEvent& event) override;
  int EvaluateOrder(bool byPlayer) override;
  bool AssignWorker(int32_t workerId) override;
  // The creature is attacked and stops as the worker arrives.
  bool WorkHasTakenEffect() override { return true; }
  bool Update(int32_t dt) override;
  bool Animate(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;

  cSimpleCreature& Creature() { return creature; }
  const cPeriodTimer& AppearTimer() const { return appearTimer; }
  bool WaitsForTrigger() const { return startOnEffect; }
  const char* GetDeletingBonus() const { return deletingBonus.c_str(); }
  NameId GetDeletingBonusId() const { return deletingBonusId; }
  // The alpha the creature is drawn with now.
  int32_t GetCreatureAlpha() const;

  int32_t periodBeforeAppear = 0;

 private:
  void SetDeletingBonus(const char* name);
  // The creature's point follows the obstacle's (its sounds pan by it).
  void KeepCreatureInPlace();
  void Appear();

  cSimpleCreature creature;
  cPeriodTimer appearTimer;
  bool startOnEffect = false;
  NameId deletingBonusId = 0;
  FixedText<101> deletingBonus;
};

}  // namespace Map
