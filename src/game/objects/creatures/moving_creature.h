#pragma once
// Ambient animals that live in a rectangle around their home point and take
// no orders. Map::cMovingCreature idles (slot 0), acts in place (slot 1) or
// walks to a random point of its area with one of five directional slots (2
// up to 6 down, the left-hand directions mirrored), each spell chosen by a
// draw of the logic stream. Map::cMovingButterfly never rests: it flies from
// point to point with two slots, up and down, mirrored when it flies left.
// Slot 9, played to its end while current, hides the creature.
//
// Every choice is a logged draw, so their order is part of the replay. A
// saved creature is stored at its home point. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/map_object.h"

class BinReader;
class BinWriter;

namespace Map {

inline constexpr float kCreatureDefaultSpeed = 30.0f;

struct FPointXY {
  float x = 0.0f;
  float y = 0.0f;
};

class cMovingCreature : public cObject {
 public:
  static constexpr int kSlotIdle = 0;
  static constexpr int kSlotAction = 1;
  static constexpr int kSlotHide = 9;

  cMovingCreature();

  // --- cObject operations ---
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  // The base step first, then the spell logic.
  bool Animate(int32_t dt) override;
  // Slot 9 played out hides the creature; then the base removal fade.
  bool Update(int32_t dt) override;
  // Drawn at its scale.
  void Draw(const MapDrawContext& context) override;
  // Home point, defaults and a first idle spell (a logged draw), slot 0.
  void AfterLoad() override;
  // Both savers store the creature at its home point.
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  // The base overlays, then the area's outline.
  void DebugDraw(const MapDrawContext& context) override;

  // --- The creature's own operations ---
  virtual void ReadCreatureParams(BinReader& reader);
  virtual void ReadCreatureIniParams(const char* file, const char* section);
  virtual void WriteCreatureParams(BinWriter& writer);
  virtual void WriteCreatureIniParams(const char* file, const char* section);
  // The slot that faces the target (and the mirroring it needs).
  virtual int32_t GetMoveAnimation(FPointXY target);
  // A random point of the area: two logged draws, the vertical one first.
  virtual FPointXY GetRandomTarget();
  virtual void SetSpellAnimation(int32_t slot);

  const cPeriodTimer& ActionTimer() const { return actionTimer; }
  FPointXY Velocity() const { return velocity; }
  FPointXY Centre() const { return centre; }

  int32_t arealXS = 0, arealYS = 0;
  int32_t idlePeriodMin = 0, idlePeriodMax = 0;
  int32_t actionPeriodMin = 0, actionPeriodMax = 0;
  float scale = 1.0f;
  int32_t activityFactor = 0;
  float speed = kCreatureDefaultSpeed;

 protected:
  // Towards the target: the directional slot, the walk's length rounded up
  // to whole loops of that slot, the velocity that makes it take exactly
  // that long; the timer restarts with it.
  void StartWalk();
  // One step along the velocity, held inside the area.
  void Walk(int32_t dt);
  // The home point and the defaults of scale and speed.
  void TakeHome();

  cPeriodTimer actionTimer;
  FPointXY velocity;
  FPointXY centre;
};

class cMovingButterfly : public cMovingCreature {
 public:
  // The flight logic, then the base animation step.
  bool Animate(int32_t dt) override;
  // The moving creature's, then the first flight in the first step.
  void AfterLoad() override;
  int32_t GetMoveAnimation(FPointXY target) override;
};

}  // namespace Map
