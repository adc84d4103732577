#pragma once
// Map::cSimpleCreature, an animal or small prop that stays on its map point
// and alternates between idling (slot 0, for a random spell) and a short
// action (slot 1 or 2, one loop), now and then with a sound. A click makes
// it act at once; an order makes it react (slot 3 or 4) but is never taken.
// The first order of a hammer, helmet, barrel or shield prop tells the
// achievements (events 121 and 122).
//
// The same class is embedded in every creature obstacle, which loads,
// animates and draws it in its own place: an embedded creature has the
// obstacle's id as parent, ignores selection and orders, and shows the
// obstacle's selection highlight. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/map/map_object.h"
#include "game/map/map_text.h"

class BinReader;
class BinWriter;

namespace Map {

class cSimpleCreature : public cObject {
 public:
  static constexpr int kSlotIdle = 0;
  static constexpr int kSlotAction = 1;
  static constexpr int kSlotAction2 = 2;
  static constexpr int kSlotReaction = 3;
  static constexpr int kSlotReaction2 = 4;

  cSimpleCreature();

  // --- cObject operations ---
  bool LoadBinary(BinReader& reader) override;
  // The base keys, the creature's, then a first idle spell (a logged draw).
  bool LoadFromIni(const char* file, const char* section) override;
  bool Animate(int32_t dt) override;
  // Nothing: the creature never removes itself.
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  // A new idle spell (logged) and the current slot at a random point of its
  // loop (visual stream); the base step (parent tag, removal names) is not
  // run.
  void AfterLoad() override;
  // Never taken; see the file comment.
  bool RequestOperation(bool byPlayer) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  bool OnSelect(int32_t argument) override;
  bool IsHighlighted() override;

  // --- What the creature obstacle uses ---
  // The creature fields of an embedded record (no sound): a scale of 0 is
  // 1.0; with an idle maximum above 0 a new idle spell (logged).
  void LoadEmbeddedCreature(BinReader& reader);
  void WriteCreatureFields(BinWriter& writer) const;
  void WriteCreatureKeys(const char* file, const char* section) const;
  // Back to idle at once: no action, the timer stopped, slot 0.
  void StopAction();
  // The owner's selection and blink show on the embedded creature.
  void TakeHighlightFrom(const cObject& owner);
  // Draws the creature in the owner's place: at its point, with its object
  // scale and mirroring, all lent for this draw only.
  void DrawAs(const MapDrawContext& context, IntPair at, float objectScale, bool flip);

  bool IsEmbedded() const { return GetParentId() != -1; }
  // The slot's animation has a sprite.
  bool HasSlot(int32_t slot) { return GetAnimation(slot).GetSprite() != nullptr; }
  bool IsActing() const { return acting; }
  bool WasOrdered() const { return clicked; }
  const cPeriodTimer& ActionTimer() const { return actionTimer; }
  const char* GetSound() const { return sound.c_str(); }

  int32_t idlePeriodMin = 0, idlePeriodMax = 0;
  // Read, saved and loaded; an action lasts one loop of its animation.
  int32_t actionPeriodMin = 0, actionPeriodMax = 0;
  float scale = 1.0f;

 private:
  // The slot that plays for one loop, with the timer set to that loop.
  void StartSpell(int32_t slot);
  void StartIdleSpell();
  void ReadCreatureFields(BinReader& reader);

  bool acting = false;
  cPeriodTimer actionTimer;
  FixedText<100> sound;
  bool clicked = false;
};

}  // namespace Map
