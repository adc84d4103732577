/*
 * Runs a stone through falling and rising again, using one crumble animation in both directions. A
 * worker's arrival arms explodeTimer, Update calls Fall when it ends, and a tagged event reaches
 * Raise through OnEvent. Both set the playing direction and make the crumble slot current; Animate
 * then reads the direction back at the end to choose between the intact look and the green fade.
 * Loading must go first, as AfterLoad places the effects that MakeEffects created from the loaded
 * names.
 */
#include "game/objects/stones/totem.h"

#include "engine/anim/animation_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/sprite.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/stones/stones_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

using stones::kAxeAnimation;
using stones::kFogRevealDelayMs;
using stones::kFogRevealMs;

namespace {

constexpr char kTotemSoundKey[] = "Totem";
constexpr char kGreenAnimation[] = "Totem_green";
constexpr int32_t kCrumbleSlot = 1;
constexpr int32_t kGreenSlot = 2;
constexpr int32_t kSunShineLayer = 52;
// Texts of the map files keep at most this many bytes.
constexpr size_t kNameBytes = 100;

// The crumble plays once, forwards or backwards, and stops on its end.
void PlayOnce(Core::cAnimation& crumble, bool backwards) {
  crumble.SetFlag(Core::cAnimation::isLoop, false);
  crumble.SetFlag(Core::cAnimation::StickOnEnd, true);
  // Set on every call, since the same slot serves the fall and the rise and would otherwise keep
  // its last direction.
  crumble.SetFlag(Core::cAnimation::isReverse, backwards);
}

}  // namespace

void cTotem::GreenFade::Restart() {
  current = start;
  timer.SetFlags(cPeriodTimer::kHold, true);
  timer.StartPeriod(kGreenFadeMs);
}

void cTotem::GreenFade::Advance(int32_t dt) {
  // The rate is 255 / 2000 = 0.1275 per ms, so 1000 ms add 127.5. The last step may add too much,
  // for instance 30 ms when 10 remain; the next line then sets the exact end value.
  if (!timer.IsFinished()) current += static_cast<float>(dt) * rate;
  if (timer.Update(dt)) current = end;
}

// ---------------------------------------------------------------------------
// Files

void cTotem::MakeEffects() {
  effects[0].reset(new FxManager::cSimplePyro(effectName.c_str()));
  effects[1].reset(new FxManager::cSimplePyro(effectName2.c_str()));
}

bool cTotem::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  effectName = stones::CutText(GetIniString(file, section, "effectName", ""), kNameBytes);
  effectName2 = stones::CutText(GetIniString(file, section, "effectName2", ""), kNameBytes);
  SetFlipX(GetIniInt(file, section, "flipX", 0) != 0);
  wells = GetIniInt(file, section, "wells", 0);
  animFrameShift = GetIniInt(file, section, "AnimFrameShift", 0);
  state = GetIniInt(file, section, "state", 0);
  if (!GetAnimation(kGreenSlot).GetSprite())
    SetAnimation(Core::GetAnimationManager()->Get(kGreenAnimation), kGreenSlot);
  MakeEffects();
  return true;
}

bool cTotem::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  effectName = stones::CutText(reader.ReadString(), kNameBytes);
  effectName2 = stones::CutText(reader.ReadString(), kNameBytes);
  const bool flip = reader.ReadInt() != 0;
  wells = static_cast<int8_t>(reader.ReadByte());
  state = reader.ReadInt();
  animFrameShift = reader.ReadInt();
  if (!reader.Ok()) return false;
  SetFlipX(flip);
  MakeEffects();
  return true;
}

// LoadBinary reads these fields in the same order and widths; a change to one must be made in
// both.
void cTotem::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteString(effectName.c_str());
  writer.WriteString(effectName2.c_str());
  writer.WriteInt(isFlipX_ ? 1 : 0);
  writer.WriteByte(static_cast<uint8_t>(static_cast<int8_t>(wells)));
  writer.WriteInt(state);
  writer.WriteInt(animFrameShift);
}

void cTotem::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniString(file, section, "effectName", effectName.c_str(), false);
  SetIniString(file, section, "effectName2", effectName2.c_str(), false);
  SetIniInt(file, section, "flipX", isFlipX_ ? 1 : 0, false);
  SetIniInt(file, section, "wells", wells, false);
  SetIniInt(file, section, "AnimFrameShift", animFrameShift, false);
  SetIniString(file, section, "childScript", stones::kIconsFile, false);
  SetIniInt(file, section, "state", state, false);
}

const char* cTotem::GetChildScriptFile() {
  return stones::kIconsFile;
}

void cTotem::AfterLoad() {
  cSubjectObject::AfterLoad();
  totemSounds.Load(kObstacleSoundsFile, kTotemSoundKey);
  SetCurrentAnimation(0, true);
  if (state == kDestroyed) {
    Core::cAnimation& crumble = GetAnimation(kCrumbleSlot);
    PlayOnce(crumble, false);
    currentAnimation_ = kCrumbleSlot;
    // Puts the crumble at its end, so a loaded ruin does not play its fall again.
    crumble.SetTime(crumble.GetPeriod());
    crumble.Finish();
    SetFinished(true);
  }
  for (int slot = 0; slot < 2; ++slot) {
    if (!effects[slot]) continue;
    PlaceEffect(slot);
    if (isFlipX_) effects[slot]->MirrorX();
  }
}

void cTotem::RegisterInModel(GameEventManager& events) {
  // The base class subscribes to the events that bring workers and cancel work; without this call
  // OnEvent would not get them.
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventEvilSmokeCast, this);
}

void cTotem::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  // Tag 0 is ruled out first, or an untagged event would raise a totem that has no tag.
  if (event.id == kEventEvilSmokeCast && event.tag != 0 && event.tag == GetTag()) Raise();
}

int32_t cTotem::GetOperationState() {
  const int32_t value = cSubjectObject::GetOperationState();
  // Only 0 is replaced: 3 is also what the base class answers for a missing path or resources, and
  // its 1 and 4 pass unchanged.
  return value == 0 && !IsOperationAvailable() ? 3 : value;
}

FrameSize cTotem::GetFrameSize() {
  CSprite* sprite = GetAnimation(0).GetSprite();
  if (!sprite) return {};
  sprite->EnsureLoaded();
  return {sprite->GetWidth(), sprite->GetHeight(), sprite->FrameCount()};
}

// ---------------------------------------------------------------------------
// Orders and work

int cTotem::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (state != kStanding) return answer;
  return stones::StartStoneOrder(*this, answer, byPlayer, kOperationRepair, kAxeAnimation);
}

bool cTotem::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  // With full false, cost receives the difference between price and store, while the return value
  // says whether the store covers the price. Without a store the answer is false and cost is left
  // as it was.
  return GetOperationCost(kOperationRepair, cost, false);
}

void cTotem::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = nullptr;
  spend = "#OBJECT_HINT_SPEND";
  third = nullptr;
}

bool cTotem::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  totemSounds.Play(0, GetIntPosition().x, stones::WorkTime(*this, kOperationRepair), 1.0f);
  // A second worker accepted 300 ms after the first starts the wait anew, so the fall comes 880 ms
  // after the first arrival.
  explodeTimer.StartPeriod(kFallDelayMs);
  return true;
}

// ---------------------------------------------------------------------------
// Fall and rise

void cTotem::Fall() {
  // SetFinished hides the children on the first call and drops a selection; Raise does not undo
  // it.
  SetFinished(true);
  const IntPair at{RoundToInt(x_), RoundToInt(y_)};
  SpawnMapEffect("StoneBlow", ClampedSum(layer_, 2), -1, at);
  SpawnMapEffect("SunShine", kSunShineLayer, -1, at);
  PlayOnce(GetAnimation(kCrumbleSlot), false);
  SetCurrentAnimation(kCrumbleSlot, false);
  // WorkHasTakenEffect reads this: a cancellation before the fall takes the order back, one after
  // it ends the work.
  state = kDestroyed;
  RevealFogArea(kFogRevealMs, kFogRevealDelayMs);
  const IntPair p = GetIntPosition();
  SendCountedEvent(kEventActionCompleted);
  GameEvent root(kEventEvilRootDestroyed);
  root.x = p.x;
  root.y = p.y;
  SendGameEvent(root);
  StopEffect(0);
  StopEffect(1);
}

void cTotem::Raise() {
  PlayOnce(GetAnimation(kCrumbleSlot), true);
  SetCurrentAnimation(kCrumbleSlot, false);
  // The state changes while the crumble still runs backwards, so state alone does not tell which
  // slot is showing.
  state = kStanding;
  const IntPair p = GetIntPosition();
  GameEvent thicken(kEventTotemRevealsFog);
  thicken.objectId = GetId();
  thicken.x = p.x;
  thicken.y = p.y;
  thicken.value1 = 1000;
  thicken.value2 = 1000;
  thicken.value3 = 2000;
  thicken.value4 = 50;
  thicken.value5 = 1;
  SendGameEvent(thicken);
  SetFogArea(true);
}

// ---------------------------------------------------------------------------
// Steps

bool cTotem::Animate(int32_t dt) {
  if (currentAnimation_ != kCrumbleSlot) return cSubjectObject::Animate(dt);
  Core::cAnimation& crumble = GetAnimation(kCrumbleSlot);
  const bool ended = crumble.Update(dt);
  for (OwnedEffect& effect : effects)
    if (effect) effect->Update(static_cast<float>(dt));
  if (ended) {
    if (crumble.HasFlag(Core::cAnimation::isReverse)) {
      SetCurrentAnimation(0, false);
    } else {
      // The crumble slot stays current after a fall, which keeps Draw showing the overlay.
      greenFade.Restart();
    }
  }
  return ended;
}

bool cTotem::Update(int32_t dt) {
  greenFade.Advance(dt);
  if (explodeTimer.Update(dt)) Fall();
  totemSounds.Update(dt);
  return cSubjectObject::Update(dt);
}

void cTotem::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  cSubjectObject::Draw(context);
  if (currentAnimation_ == 0) return;
  MapDrawContext green = context;
  // At 1000 ms the fade stands at 127.5, drawn as 127. The alpha goes into a copy of the context,
  // so the caller's own is not changed.
  green.alpha = stones::ClampAlpha(TruncToInt(greenFade.current));
  DrawAnimation(green, GetAnimation(kGreenSlot), GetAnimationDelta(kGreenSlot));
  for (OwnedEffect& effect : effects)
    if (effect) effect->Draw();
}

}  // namespace Map
