/*
 * Pairs a repairable bridge with a second map object drawn as its back side. Either load path runs
 * the inherited load, reads a section name and builds the partner from it. After that each finds
 * the other through the map by id, so a partner that is gone has to be expected as null. The
 * bridge pushes position, mirror, blink and fade alpha to the back side, which in turn asks the
 * bridge whether it is broken or selected.
 */
#include "game/objects/ways/big_bridge.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/rules/bin_stream.h"

namespace Map {

// ---------------------------------------------------------------------------
// The bridge

bool cBigBridge::LoadFromIni(const char* file, const char* section) {
  if (!cBrokenPathPatch::LoadFromIni(file, section)) return false;
  backside.Set(GetIniString(file, section, "backside", ""));
  CreateBackSide();
  return true;
}

bool cBigBridge::LoadBinary(BinReader& reader) {
  if (!cBrokenPathPatch::LoadBinary(reader)) return false;
  backside.Set(reader.ReadString());
  // A record that ends early stops here, before a back side is made from an incomplete name.
  if (!reader.Ok()) return false;
  CreateBackSide();
  return true;
}

void cBigBridge::SaveBinary(BinWriter& writer) {
  cBrokenPathPatch::SaveBinary(writer);
  writer.WriteString(backside.c_str());
}

void cBigBridge::SaveToIni(const char* file) {
  if (!file || !*file) return;
  if (*GetTagName()) SetIniString(file, GetTagName(), "backside", backside.c_str(), false);
  cBrokenPathPatch::SaveToIni(file);
}

void cBigBridge::CreateBackSide() {
  cObjectFactory* factory = GetObjectFactory();
  cMap* map = GetMap();
  if (backside.Empty() || !factory || !map) return;
  // A second load replaces the earlier back side instead of leaving two in the map.
  if (cObject* old = BackSide()) map->DeleteWithChildren(*old);
  backSideId = -1;
  ObjectPtr made = factory->Create("simple", "bigbridgebackside");
  made->LoadFromIni(kBackSidesFile, backside.c_str());
  // This position is provisional: AfterLoad sets it again once the bridge has its final place.
  made->SetPosition(x_, y_);
  made->SetFlipX(isFlipX_);
  if (auto* back = dynamic_cast<cBigBridgeBackSide*>(made.get())) back->bridgeId = GetId();
  // The id has to be taken before the move below, which leaves made empty.
  backSideId = made->GetId();
  map->AddObject(std::move(made));
}

cObject* cBigBridge::BackSide() const {
  const cMap* map = GetMap();
  return map && backSideId != -1 ? map->FindById(backSideId) : nullptr;
}

void cBigBridge::AfterLoad() {
  cBrokenPathPatch::AfterLoad();
  // The factory places the bridge after loading it (offset and whole
  // pixels); the back side follows.
  if (cObject* back = BackSide()) back->SetPosition(x_, y_);
}

bool cBigBridge::Update(int32_t dt) {
  const bool deleted = cBrokenPathPatch::Update(dt);
  // Runs after the inherited step, so the back side gets the alpha as that step left it, including
  // the 255 set when the repair ends.
  if (auto* back = dynamic_cast<cBigBridgeBackSide*>(BackSide()))
    back->alpha = static_cast<float>(fadeAlpha);
  return deleted;
}

void cBigBridge::SetBlinking(bool on) {
  cBrokenPathPatch::SetBlinking(on);
  if (cObject* back = BackSide()) back->SetBlinking(on);
}

void cBigBridge::SetFlipX(bool flip) {
  cBrokenPathPatch::SetFlipX(flip);
  if (cObject* back = BackSide()) back->SetFlipX(flip);
}

// ---------------------------------------------------------------------------
// The back side

cBigBridgeBackSide::cBigBridgeBackSide() {
  SetFlag(kFlagClickable, false);
  SetFlag(kFlagSaveable, false);
}

cBigBridge* cBigBridgeBackSide::Bridge() const {
  const cMap* map = GetMap();
  return map && bridgeId != -1 ? dynamic_cast<cBigBridge*>(map->FindById(bridgeId)) : nullptr;
}

bool cBigBridgeBackSide::IsHighlighted() {
  const cBigBridge* bridge = Bridge();
  return cObject::IsHighlighted() || (bridge && bridge->IsSelected());
}

void cBigBridgeBackSide::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  if (alpha == 0.0f || alpha == 255.0f) {
    cBigBridge* bridge = Bridge();
    // Alpha 255 stands both before the repair and after it, so the bridge's own state picks the
    // slot; with no bridge found, slot 0 is taken.
    const int32_t slot = bridge && bridge->isBroken ? 1 : 0;
    DrawAnimation(context, GetAnimation(slot), GetAnimationDelta(slot));
    return;
  }
  MapDrawContext own = context;
  // The two alphas add up to 255: at 183, after two fade steps, the repaired look is drawn with 72
  // and the broken one over it with 183.
  const int32_t broken = TruncToInt(alpha);
  own.alpha = 255 - broken;
  DrawAnimation(own, GetAnimation(0), GetAnimationDelta(0));
  own.alpha = broken;
  DrawAnimation(own, GetAnimation(1), GetAnimationDelta(1));
}

}  // namespace Map
