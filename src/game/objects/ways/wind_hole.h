#pragma once
// Map::cWindHole, an open vent whose wind holds back every person walking
// through its area (its own rectangle, not the bounding box): there they
// move at 0.3 of their speed (the persons ask through IPersonSlowArea).
// Workers close it with one operation of kind 2; the closed hole stops its
// particle effect, shows its second animation, reports itself removed and
// done (events 25 and 27) and slows nobody, but stays on the map. Main
// thread only.
#include <cstdint>

#include "game/map/map_interfaces.h"
#include "game/map/map_text.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cWindHole : public cSubjectObject, public IPersonSlowArea {
 public:
  enum HoleState : int32_t { kOpen = 0, kClosed = 1 };

  // The worked-on object's record or keys, the sounds ("Totem"), the area
  // and the effect; the open look and the effect started.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  // Nothing for an empty file name; else the worked-on object's keys, the
  // area, the effect and the child-icon list.
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // Only records the slot: the hole's looks keep their own time.
  void SetCurrentAnimation(int32_t index, bool randomStart) override;
  bool Update(int32_t dt) override;
  // The bounds overlay with the wind area.
  void DebugDraw(const MapDrawContext& context) override;
  void* FindInterface(NameId interfaceId) override;

  int EvaluateOrder(bool byPlayer) override;
  bool AssignWorker(int32_t workerId) override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool IsWorkerOperation() override { return true; }
  // The worked-on object's end, then the hole closes.
  bool OnOperationDone() override;

  // --- IPersonSlowArea ---
  // Strictly inside the wind area while open.
  bool ContainsPoint(int32_t x, int32_t y) const override;
  using cObject::ContainsPoint;

  int32_t aboundXS = 0, aboundYS = 0;
  int32_t aboundX = 0, aboundY = 0;
  FixedText<100> effectName;
  int32_t holeState = kOpen;
  ObjectSoundSet holeSounds;

 private:
  // The open look and the effect, after a load.
  void Open();
  void Close();
};

}  // namespace Map
