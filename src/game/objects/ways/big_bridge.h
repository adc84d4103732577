#pragma once
// Map::cBigBridge, a broken bridge with a back side: a plain object
// (Map::cBigBridgeBackSide) drawn behind the bridge, made when the bridge
// loads from the section its "backside" names in
// data/obstacles/bigbridge/backsides.ini. The back side shows the bridge's
// broken or repaired look and follows its cross-fade, its selection, blink
// and mirror. The two hold each other by id: a back side whose bridge is
// gone (a bridge without "isDrawAfterRepair" deletes itself once repaired)
// keeps the repaired look. Main thread only.
#include <cstdint>

#include "game/map/map_text.h"
#include "game/objects/ways/broken_path_patch.h"

namespace Map {

inline constexpr char kBackSidesFile[] = "data/obstacles/bigbridge/backsides.ini";

class cBigBridge : public cBrokenPathPatch {
 public:
  // The piece's record or keys, then "backside", then the back side made.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  // "backside" first, then the piece's keys.
  void SaveToIni(const char* file) override;
  // The piece's step, then the back side takes the cross-fade.
  bool Update(int32_t dt) override;
  // The piece's, then the back side stands where the bridge was placed.
  void AfterLoad() override;
  void SetBlinking(bool on) override;
  void SetFlipX(bool flip) override;

  // Makes the back side and adds it to the map (nothing without a
  // "backside", the object factory or the map).
  void CreateBackSide();
  // The back side, or null.
  cObject* BackSide() const;

  FixedText<100> backside;
  int32_t backSideId = -1;

 protected:
  const char* RepairDustEffect() const override { return "RepairDust_big"; }
};

class cBigBridgeBackSide : public cObject {
 public:
  // Never hit and never saved with the map: the bridge makes it.
  cBigBridgeBackSide();
  // At rest (alpha 0 or 255) the bridge's look, broken or repaired; while
  // the bridge fades, both looks.
  void Draw(const MapDrawContext& context) override;
  // Its own blink, and the bridge's selection.
  bool IsHighlighted() override;

  float alpha = 255.0f;  // the bridge's broken look
  int32_t bridgeId = -1;

 private:
  cBigBridge* Bridge() const;
};

}  // namespace Map
