/*
 * Runs a door through closed, opening, open, free to close and closing. OpenByArm starts the
 * cycle, and Update advances it by two timers: animTimer for the movement and openTimer for the
 * time allowed open. A free door closes only when no worker is crossing, no counted fire is
 * burning and stayOpen is unset; StartClosing then tells the arm that opened it. Once all tasks
 * are done the door opens and stays open. The draw code picks a fixed frame for a resting door and
 * leaves a moving one to the base class.
 */
#include "game/objects/gates/arm_door.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/objects/gates/arm.h"
#include "game/objects/gates/gates_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/game_log.h"

namespace Map {

namespace {

constexpr char kArmDoorSoundKey[] = "ArmDoor";
constexpr int kSoundOpening = 0;
constexpr int kSoundClosing = 1;

}  // namespace

cArmDoor::cArmDoor() {
  SetFlag(kFlagClickable, false);
}

void* cArmDoor::FindInterface(NameId interfaceId) {
  if (interfaceId == IPersonGate::kInterface) return static_cast<IPersonGate*>(this);
  return cSubjectObject::FindInterface(interfaceId);
}

bool cArmDoor::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  doorSounds.Load(kObstacleSoundsFile, kArmDoorSoundKey);
  // With 0 or less OpenByArm starts no timer, so the door never becomes free to close.
  closeTimeout = GetIniInt(file, section, "closeTimeout", 0);
  effectName.Set(GetIniString(file, section, "effectName", ""));
  effectOffsetX = GetIniInt(file, section, "effectOffsetX", 0);
  effectOffsetY = GetIniInt(file, section, "effectOffsetY", 0);
  return true;
}

// Reads the fields in the order SaveBinary writes them.
bool cArmDoor::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  doorSounds.Load(kObstacleSoundsFile, kArmDoorSoundKey);
  closeTimeout = reader.ReadInt();
  effectName.Set(reader.ReadString());
  effectOffsetX = reader.ReadInt();
  effectOffsetY = reader.ReadInt();
  return reader.Ok();
}

void cArmDoor::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniInt(file, section, "closeTimeout", closeTimeout, false);
  SetIniString(file, section, "effectName", effectName.c_str(), false);
  SetIniInt(file, section, "effectOffsetX", effectOffsetX, false);
  SetIniInt(file, section, "effectOffsetY", effectOffsetY, false);
  gates::WriteChildScript(file, section, gates::kObstacleIconsIni);
}

void cArmDoor::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(closeTimeout);
  writer.WriteString(effectName.c_str());
  writer.WriteInt(effectOffsetX);
  writer.WriteInt(effectOffsetY);
}

const char* cArmDoor::GetChildScriptFile() {
  return gates::kObstacleIconsIni;
}

void cArmDoor::AfterLoad() {
  cSubjectObject::AfterLoad();
  // Without a name no effect is made here, which is why the code below tests effects[0] before
  // using it.
  if (effectName.Empty()) return;
  effects[0].reset(new FxManager::cSimplePyro(effectName.c_str()));
  const IntPair at = GetIntPosition();
  // The effect sits at the door's position plus the loaded offset: a door at x 400 with offset -30
  // puts it at 370.
  effects[0]->SetPosition(static_cast<float>(ClampedSum(at.x, effectOffsetX)),
                          static_cast<float>(ClampedSum(at.y, effectOffsetY)));
}

void cArmDoor::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventAllTasksDone, this);
  events.Subscribe(kEventFireWorkStarted, this);
  events.Subscribe(kEventFirePutOut, this);
}

void cArmDoor::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  switch (event.id) {
    case kEventAllTasksDone:
      // Set in every state, though only a closed door opens right now. An opening or open door is
      // kept from closing by this flag in Update, and a closing one opens again there once it is
      // shut.
      stayOpen = true;
      if (doorState == kClosed) OpenForGood();
      break;
    case kEventFireWorkStarted:
      // Counts rather than flags: after two starts and one put-out it is 1, and the door still
      // waits.
      ++fireCount;
      break;
    case kEventFirePutOut:
      // A put-out without its start (a level object's own fire) must not
      // keep the door open for ever.
      if (fireCount > 0) --fireCount;
      break;
    default:
      break;
  }
}

void cArmDoor::OpenForGood() {
  // A timeout of -1 keeps OpenByArm from starting openTimer, and the -1 passed as arm id names no
  // arm.
  closeTimeout = -1;
  OpenByArm(-1);
}

// Uses animation 0 for both directions, reversed for closing. animTimer runs for one period of it,
// so its end tells Update that the movement is over.
void cArmDoor::PlayDoorAnimation(bool reverse) {
  Core::cAnimation& animation = GetAnimation(0);
  animation.SetFlag(Core::cAnimation::isReverse, reverse);
  SetCurrentAnimation(0, false);
  animTimer.StartPeriod(animation.GetPeriod());
}

void cArmDoor::OpenByArm(int32_t armId) {
  // A door already open or moving ignores the call: neither its timeout nor the remembered arm
  // changes.
  if (doorState != kClosed) return;
  openedBy = armId;
  // Left set from an earlier cycle, it would make the door free to close as soon as it had opened.
  closeDue_ = false;
  // The time counts from the start of the opening, not its end: a timeout of 3000 with an opening
  // of 1000 leaves the door fully open for 2000.
  if (closeTimeout > 0) openTimer.StartPeriod(closeTimeout);
  doorState = kOpening;
  if (effects[0]) effects[0]->Start();
  PlayDoorAnimation(false);
  // The way is free as soon as the opening starts; StartClosing likewise blocks it at the start of
  // its movement, which is why Update first waits for a clear crossing.
  SetObstacle(false);
  doorSounds.Play(kSoundOpening, GetIntPosition().x, 0, 1.0f);
}

void cArmDoor::StartClosing() {
  doorState = kClosing;
  if (effects[0]) effects[0]->Start();
  PlayDoorAnimation(true);
  const cMap* map = GetMap();
  // openedBy is an id, so an arm that cannot be found is simply not told.
  if (auto* arm = map ? dynamic_cast<cArm*>(map->FindById(openedBy)) : nullptr) arm->OnDoorClosed();
  SetObstacle(true);
  doorSounds.Play(kSoundClosing, GetIntPosition().x, 0, 1.0f);
}

void cArmDoor::IdleUpdate(int32_t dt) {
  Animate(dt);
  Update(dt);
  Animate(dt);
}

bool cArmDoor::Update(int32_t dt) {
  doorSounds.Update(dt);
  // Yields a person's id, or -1 for none; the id is used for the log alone. Tracking comes before
  // the IsClear test below so that it works on current crossings.
  const int32_t through = crossing.TrackReturning(*this);
  if (through != -1 && IsDeveloperFlagSet(Game_Log_On_Playback))
    GameLog("[OnPersonAfterHit] %d", through);
  crossing.TrackOutgoing(*this);

  if (animTimer.Update(dt)) {
    if (doorState == kOpening) {
      // A timeout that ran out during the movement is honoured here, and the door may start
      // closing in this same update.
      doorState = closeDue_ ? kFreeToClose : kOpen;
    } else if (doorState == kClosing) {
      doorState = kClosed;
    }
    StopEffect(0);
    // All tasks were done while it closed: it opens again, for good.
    if (doorState == kClosed && stayOpen) OpenForGood();
  }
  // Stands before the openTimer block, so a door freed there starts closing in the next update at
  // the earliest.
  if (!stayOpen && doorState == kFreeToClose && crossing.IsClear() && fireCount == 0)
    StartClosing();
  // With a timeout of 500 and an opening of 800, this fires while the door is still kOpening and
  // sets closeDue_; at 800 the animation block goes straight to kFreeToClose. If both timers end
  // in one update, that block has already made the door kOpen, and it is freed here.
  if (openTimer.Update(dt)) {
    if (doorState == kOpen) {
      doorState = kFreeToClose;
    } else if (doorState == kOpening) {
      // A time-out shorter than the opening: free to close once open.
      closeDue_ = true;
    }
  }
  return cSubjectObject::Update(dt);
}

void cArmDoor::DrawDoorFrame(const MapDrawContext& context, int32_t frame) {
  Core::cAnimation& animation = GetAnimation(0);
  const ScreenPoint point{ClampedSum(TruncToInt(x_), context.dx),
                          ClampedSum(TruncToInt(y_), context.dy)};
  const FPoint scale{context.scaleX, context.scaleY};
  // The object's mirror is lent to the animation for this draw only.
  const bool ownFlip = animation.HasFlag(Core::cAnimation::isFlipX);
  animation.SetFlag(Core::cAnimation::isFlipX, isFlipX_);
  animation.DrawFrameScaled(point, scale, frame);
  // The highlight is a second draw of the same frame over the first; a translucent door gets none.
  if (IsHighlighted() && context.alpha == 255) {
    Core::cAnimation::DrawExRecord record;
    record.point = &point;
    record.state = overlayDrawState_;
    record.colour = overlayColour_;
    record.frame = frame;
    record.scaleX = scale.x;
    record.scaleY = scale.y;
    animation.DrawEx(record);
  }
  // Without this the object's mirror would stay on the animation after the draw.
  animation.SetFlag(Core::cAnimation::isFlipX, ownFlip);
}

void cArmDoor::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  switch (doorState) {
    case kClosed:
      DrawDoorFrame(context, 0);
      break;
    case kOpen:
    case kFreeToClose:
      // Open is open: an animation that does not hold its end would show
      // its first frame again once over.
      DrawDoorFrame(context, GetAnimation(0).GetFrameCount() - 1);
      // Frames count from 0: an animation of 12 frames rests on frame 11.
      break;
    default:
      // The worked-on object's draw shows the effect too.
      cSubjectObject::Draw(context);
      return;
  }
  // DrawDoorFrame draws no effect, so the resting states add it here; the moving states returned
  // above, or it would be drawn twice.
  if (effects[0]) effects[0]->Draw();
}

}  // namespace Map
