#pragma once
// Map::cEffect, a named particle effect standing on the map: placed by a map
// file (type "fx", subType "mapeffect") or spawned by other objects for a
// one-shot effect (dust of a repair, sparkles of a pickup, see
// SpawnMapEffect). It plays at its position and leaves the map once the
// particle effect has finished. Map::cEvilSmoke (subType "evilsmoke") is an
// effect that stops when every level task is done and then reports, once and
// with its tag, that it has gone (event 7): the level's closing walk heads
// for it.
//
// States: waiting (startOnEffect: nothing shows until event 188 names the
// tag) -> emitting -> dying out (Delete, the end of the duration, events
// 83/85/6, the spot leaving the fog) -> idle, when a plain effect is removed
// and a smoke stays.
//
// When an effect is over is a question of the rules (the map removes it, a
// smoke's report sends the workers), so it is answered from the effect
// file's timing (start delay, emission, the longest particle life) and the
// moment the emission was stopped, never from the particle kit's own random
// lifetimes: the same run ends its effects on the same steps whatever the
// kit drew. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/fx/pyro_timeline.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_object.h"

namespace FxManager {
class cSimplePyro;
}

namespace Map {

inline constexpr char kMapEffectType[] = "fx";
inline constexpr char kMapEffectSubType[] = "mapeffect";

class cEffect : public cObject, public IMapEffect {
 public:
  // The effect that starts a fire plays no start and no dying sound.
  static constexpr const char* kFireEffect = "Fire";
  static constexpr const char* kStartSound = "FireStart";
  static constexpr const char* kDyingSound = "FireDying";

  cEffect();
  ~cEffect() override;

  // Keeps the name and binds a new particle effect of that name at the
  // truncated position. An object without an id (-1, a spawned effect)
  // takes the name ID of "eff" and the next number of the run, skipping
  // numbers whose ID is 0, -1 or the id of an object in the map.
  void CreateEffect(const char* name);
  // Spawned ids start again from "eff0" (a new run of the game).
  static void ResetSpawnedIds();

  // IMapEffect.
  void SetDuration(int32_t ms) override;
  void StartEffect() override;

  // The base's removal names, then: 83 stops an effect named "Quill", 85 an
  // effect named "Berry" standing at the event's point; 188 naming the tag
  // starts a waiting effect (with the sound "FireStart" unless it is
  // "Fire").
  void OnEvent(const GameEvent& event) override;
  // The base record, then the name, DeleteOutsideFog and startOnEffect
  // (int32 each); a named effect is made and, unless it waits, runs until
  // it ends by itself.
  bool LoadBinary(BinReader& reader) override;
  // The base keys, then "startOnEffect", "effectname", "DeleteOutsideFog".
  bool LoadFromIni(const char* file, const char* section) override;
  // A copy of the same class with the same effect made anew (running when
  // the source's was made to run).
  ObjectPtr Clone() const override;
  // A running effect stops emitting and the object goes once its particles
  // are gone; an object without effect, or one still waiting for its event,
  // goes at once. No fog is revealed and no event posted.
  void Delete() override;
  // The effect follows the object.
  void SetPosition(float x, float y) override;
  // The base's step, then the particle effect's.
  bool Animate(int32_t dt) override;
  // The duration, the fog; true once the particle effect is idle.
  bool Update(int32_t dt) override;
  // The emitters at the draw offset, then the particles.
  void Draw(const MapDrawContext& context) override;
  // Event 188 (spawned effects take 83 and 85 instead).
  void RegisterInModel(GameEventManager& events) override;
  void SaveBinary(BinWriter& writer) override;
  // "startOnEffect", "effectname", "DeleteOutsideFog", then the base keys.
  void SaveToIni(const char* file) override;
  void* FindInterface(NameId interfaceId) override;

  FxManager::cSimplePyro* Effect() const { return effect_.get(); }
  // Running (started, not yet over), and not stopped.
  bool IsEmitting() const;
  // Over, or never started.
  bool IsIdle() const;
  // Milliseconds since the start; -1 while not started.
  int32_t RunMs() const { return timeline_.RunMs(); }
  const std::string& EffectName() const { return effectName_; }
  int32_t Duration() const { return duration_; }
  int32_t Elapsed() const { return elapsed_; }
  bool StartsOnEffect() const { return startOnEffect_; }
  bool DeletesOutsideFog() const { return deleteOutsideFog_; }

 protected:
  cEffect(const cEffect& source);
  // Binds a new particle effect of the name (none for an empty one), placed
  // at the truncated position; the id is left alone.
  void MakeEffect(const char* name);
  // After a load: the named effect is made and, unless it waits, started.
  void AfterRecordLoaded();
  // Starts the particles; clears a wait.
  void Begin();
  // The particles stop being born and die out.
  void StopEmission();

  std::unique_ptr<FxManager::cSimplePyro> effect_;
  // -1 or 0: until the effect ends by itself; above 0: the emission stops
  // once that many ms have passed.
  int32_t duration_ = -1;
  int32_t elapsed_ = 0;
  bool startOnEffect_ = false;
  bool deleteOutsideFog_ = false;
  // Delete asked for the particles to die out.
  bool deleting_ = false;
  // The effect's own clock (its Animate steps) and when it was stopped.
  FxManager::cPyroTimeline timeline_;
  std::string effectName_;
};

class cEvilSmoke : public cEffect {
 public:
  cEvilSmoke() = default;

  // The effect's events, then event 6 (every task done) stops the emission.
  void OnEvent(const GameEvent& event) override;
  // The effect's step; once the smoke has gone idle (and does not wait),
  // event 7 with its tag, once. Never asks to be removed.
  bool Update(int32_t dt) override;
  // Events 188 and 6.
  void RegisterInModel(GameEventManager& events) override;
  ObjectPtr Clone() const override;

  bool ReportedGone() const { return reported_; }

 protected:
  // A clone reports anew.
  cEvilSmoke(const cEvilSmoke& source) : cEffect(source) {}

 private:
  bool reported_ = false;
};

// The maker SpawnMapEffect calls: a Map::cEffect ("fx"/"mapeffect") in the
// level's arena, its effect made and its "eff" id given.
ObjectPtr MakeSpawnedMapEffect(const char* effectName);

}  // namespace Map
