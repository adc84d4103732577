/*
 * Keeps an area that slows walkers until workers close it. A load reads the area and the effect
 * name and ends in Open, which shows the hole's look and starts the effect. A player's order goes
 * through EvaluateOrder and AssignWorker to OnOperationDone, which calls Close. The shared
 * holeState ties this together: it picks the animation, switches the area off and stops further
 * repair orders.
 */
#include "game/objects/ways/wind_hole.h"

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "game/map/map_math.h"
#include "game/objects/ways/broken_path_patch.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr char kHoleSoundKey[] = "Totem";
constexpr uint32_t kAreaColour = 0xFFFF0101u;
constexpr uint32_t kAreaColourSelected = 0x64FF0101u;

}  // namespace

// ---------------------------------------------------------------------------
// Files

bool cWindHole::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  holeSounds.Load(kObstacleSoundsFile, kHoleSoundKey);
  // A missing key reads as 0, and an area with a zero half-size contains no point, so such a hole
  // slows nobody.
  const auto read = [&](const char* key) { return GetIniInt(file, section, key, 0); };
  aboundXS = read("aboundXS");
  aboundYS = read("aboundYS");
  aboundX = read("aboundX");
  aboundY = read("aboundY");
  effectName.Set(GetIniString(file, section, "effectName", ""));
  Open();
  return true;
}

bool cWindHole::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  holeSounds.Load(kObstacleSoundsFile, kHoleSoundKey);
  // The order must match SaveBinary, both half-sizes before the offsets, because the record
  // carries no field names.
  aboundXS = reader.ReadInt();
  aboundYS = reader.ReadInt();
  aboundX = reader.ReadInt();
  aboundY = reader.ReadInt();
  effectName.Set(reader.ReadString());
  // Checked before Open, so a record that ran out of bytes starts no effect.
  if (!reader.Ok()) return false;
  Open();
  return true;
}

void cWindHole::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(aboundXS);
  writer.WriteInt(aboundYS);
  writer.WriteInt(aboundX);
  writer.WriteInt(aboundY);
  writer.WriteString(effectName.c_str());
}

void cWindHole::SaveToIni(const char* file) {
  if (!file || !*file) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  // Without a tag name there is no section to put the keys under.
  if (!*section) return;
  SetIniInt(file, section, "aboundX", aboundX, false);
  SetIniInt(file, section, "aboundY", aboundY, false);
  SetIniInt(file, section, "aboundXS", aboundXS, false);
  SetIniInt(file, section, "aboundYS", aboundYS, false);
  SetIniString(file, section, "effectName", effectName.c_str(), false);
  SetIniString(file, section, "childScript", kBrokenPathChildScript, false);
}

const char* cWindHole::GetChildScriptFile() {
  return kBrokenPathChildScript;
}

void cWindHole::Open() {
  // The state doubles as the animation index: 0 is the open look, 1 the closed one.
  SetCurrentAnimation(holeState, false);
  // Slot 0 owns the effect; reset also deletes one left there by an earlier load. The effect needs
  // its name and the object's position, so Open has to run after both are read.
  effects[0].reset(new FxManager::cSimplePyro(effectName.c_str()));
  const IntPair at = GetIntPosition();
  effects[0]->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
  PlaceEffect(0);
}

// ---------------------------------------------------------------------------
// Steps

void cWindHole::SetCurrentAnimation(int32_t index, bool) {
  currentAnimation_ = index;
}

bool cWindHole::Update(int32_t dt) {
  holeSounds.Update(dt);
  return cSubjectObject::Update(dt);
}

// The sizes are half-widths around the shifted centre. With x_ = 100, aboundX = 10 and aboundXS =
// 40 the centre is 110, so 71 to 149 lie inside and 70 and 150 do not. The sums use 64 bits
// because large values from a file could overflow 32.
bool cWindHole::ContainsPoint(int32_t x, int32_t y) const {
  if (holeState == kClosed) return false;
  const int32_t cx = RoundToInt(x_ + static_cast<float>(aboundX));
  const int32_t cy = RoundToInt(y_ + static_cast<float>(aboundY));
  return int64_t{cx} - aboundXS < x && x < int64_t{cx} + aboundXS && int64_t{cy} - aboundYS < y &&
         y < int64_t{cy} + aboundYS;
}

void* cWindHole::FindInterface(NameId interfaceId) {
  // The cast gives the address of the interface part, which differs from that of the object's
  // first base.
  if (interfaceId == IPersonSlowArea::kInterface) return static_cast<IPersonSlowArea*>(this);
  return cSubjectObject::FindInterface(interfaceId);
}

// ---------------------------------------------------------------------------
// Orders and work

int cWindHole::EvaluateOrder(bool byPlayer) {
  const int result = cSubjectObject::EvaluateOrder(byPlayer);
  // Only the base's answer 2 to a player's order on an open hole leads to a repair; other answers
  // pass through. Here 1 means it cannot be afforded and 0 that the work has started.
  if (result != 2 || !byPlayer || holeState != kOpen) return result;
  if (!CanAffordOperation(kOperationRepair)) return 1;
  operation.SetAnimationKinds(2, 8, 2);
  StartOperation(kOperationRepair);
  return 0;
}

bool cWindHole::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  // The sound gets the real working time: a time of 3000 at a speed factor of 1.5 gives 2000.
  const int32_t time = TruncToInt(static_cast<float>(operationTimes.GetTime(kOperationRepair)) /
                                  operationTimes.speedFactor);
  holeSounds.Play(0, GetIntPosition().x, time, 1.0f);
  return true;
}

// Only the cost is filled in, which fits GetHintKeys: it names a text for the spending and none
// for the other two.
bool cWindHole::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                         ResourceAmounts&) {
  return GetOperationCost(kOperationRepair, cost, false);
}

void cWindHole::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = nullptr;
  spend = "#OBJECT_HINT_SPEND";
  third = nullptr;
}

bool cWindHole::OnOperationDone() {
  const bool done = cSubjectObject::OnOperationDone();
  Close();
  return done;
}

void cWindHole::Close() {
  SetFinished(true);
  // From here ContainsPoint is false for every point and EvaluateOrder starts no second repair.
  holeState = kClosed;
  SetCurrentAnimation(kClosed, false);
  StopEffect(0);
  StopEffect(1);
  // Without an event manager the hole still closes, just unannounced.
  if (!GetGameEventManager()) return;
  // The hole stays on the map: the events carry no object id, so that
  // nobody takes it for gone.
  SendCountedEvent(kEventObjectDeleted);
  SendCountedEvent(kEventActionCompleted);
}

void cWindHole::DebugDraw(const MapDrawContext& context) {
  cSubjectObject::DebugDraw(context);
  if (!context.target || !(debugDrawMask_ & kDebugBound)) return;
  const int32_t cx = ClampedSum(RoundToInt(x_), aboundX, context.dx);
  const int32_t cy = ClampedSum(RoundToInt(y_), aboundY, context.dy);
  // Draws the same rectangle ContainsPoint tests, moved by the view offset. The half-sizes are
  // widened before the minus sign, as the lowest 32-bit value has no positive counterpart.
  grDrawRect(ClampedSum(cx, -int64_t{aboundXS}), ClampedSum(cy, -int64_t{aboundYS}),
             ClampedSum(cx, aboundXS), ClampedSum(cy, aboundYS),
             IsSelected() ? kAreaColourSelected : kAreaColour);
}

}  // namespace Map
