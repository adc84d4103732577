#pragma once
// Small creatures that give a level life without being work for the
// workers.
//
// Map::cGopher (type "gopher"): gophers in holes. One at a time pops out and
// waits; the player may hit it, and once it is back in its hole another
// gopher, drawn from the logged stream, pops out. Look slots: 0 in the hole,
// 1 popping out, 2 out and waiting, 3 hit.
//
// Map::cBats (type "bats"): bats hidden until the object tagged `target` has
// been cleared (events 27, 80, 104 with that tag); 100 ms later they burst
// out (slot 0 played once) and the map removes them. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/map_object.h"

namespace Map {

class cGopher : public cObject {
 public:
  enum Look : int32_t { kInHole = 0, kPopping = 1, kWaiting = 2, kHit = 3 };

  // Clickable: the player hits it.
  cGopher();

  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  // An active gopher pops out, any other sits in its hole; the look starts
  // from its beginning. The base step (parent, removal names) is not run.
  void AfterLoad() override;
  // The look; at the end of the pop the gopher waits, at the end of the hit
  // it is back in its hole and another gopher pops out.
  bool Animate(int32_t dt) override;
  // Never removed, never fades.
  bool Update(int32_t dt) override;
  // The look mirrored by the gopher's flip and scaled by `scale`.
  void Draw(const MapDrawContext& context) override;
  // The player's hit: only an active gopher takes it. Always false (nothing
  // to queue).
  bool RequestOperation(bool byPlayer) override;
  // Selected or blinking, and only with a parent.
  bool IsHighlighted() override;

  // Out of the hole: active, the pop look for its whole length.
  void PopOut();

  bool isActive = false;
  float scale = 1.0f;
  cPeriodTimer popTimer;

 private:
  // Another gopher of the map, drawn from the logged stream, pops out.
  void WakeAnother();
};

class cBats : public cObject {
 public:
  // Before they fly out, after the target's clearing.
  static constexpr int32_t kStartDelayMs = 100;

  // Not clickable; drawn only while they fly.
  cBats();

  // The base's removal names; then the target's clearing starts the bats.
  void OnEvent(const GameEvent& event) override;
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  // The base keys, "target" and the child-icon list; the file is saved at
  // once.
  void SaveToIni(const char* file) override;
  // Start, flight; true (removed) once the flight is over.
  bool Update(int32_t dt) override;
  // Only while flying.
  void Draw(const MapDrawContext& context) override;
  // Events 104, 80 and 27.
  void RegisterInModel(GameEventManager& events) override;

  const char* GetTarget() const { return target.c_str(); }
  void SetTarget(const char* name) { target.Set(name); }
  bool IsFlying() const { return flying; }

  FixedText<100> target;
  bool flying = false;
  cPeriodTimer flightTimer;
  cPeriodTimer startTimer;
};

}  // namespace Map
