/*
 * Runs three kinds of whole-screen decor: a background that switches states, a frost whose alpha
 * follows a timer, and a witch flown back and forth through a keyframed animation. The background
 * keeps no pointers to its caustics but looks them up by tag in the current map at each switch.
 * Frost and witch rely on AfterLoad, which starts the frost's timer and sets the witch's first
 * turn.
 */
#include "game/objects/decor/backdrop.h"

#include <algorithm>
#include <string>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/core/base/text.h"
#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/rules/level_balance.h"
#include "game/rules/random.h"

namespace Map {

namespace {

bool HasLook(cObject& object, int32_t slot) {
  Core::cAnimation& look = object.GetAnimation(slot);
  return look.GetNameId() != 0 || look.GetSprite() != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Background

cObject* cBack::FindCaustic(int32_t slot) {
  cMap* map = GetMap();
  if (!map || slot < 0 || slot >= kAnimationSlots) return nullptr;
  char tag[32];
  FormatText(tag, sizeof(tag), "%s%d", kBackCausticTag, slot + 1);
  return map->FindByTagId(GetNameId(tag));
}

// A state's caustic is hidden before that state can be chosen, so the switch can reveal it again.
// With looks in slots 0 to 2 and none in 3, the loop hides four caustics, picks state 2 and stops.
// Slot 0 is not tested, as no state comes before it.
void cBack::AfterLoad() {
  cObject::AfterLoad();
  transitionTimer.SetPeriod(kTransitionMs);
  for (int32_t slot = 0; slot < kAnimationSlots; ++slot) {
    if (cObject* caustic = FindCaustic(slot)) caustic->SetHidden(true);
    if (slot > 0 && !HasLook(*this, slot)) {
      SetCurrentAnimation(slot - 1, false);
      break;
    }
  }
}

bool cBack::Update(int32_t) {
  return false;
}

// Clamping comes first, so 30 becomes 20 before it is compared or used for a tag. The caustics are
// swapped ahead of the base call, while currentAnimation_ still names the old state.
void cBack::SetCurrentAnimation(int32_t index, bool randomStart) {
  index = std::clamp(index, 0, kAnimationSlots - 1);
  if (index != currentAnimation_) {
    if (cObject* old = FindCaustic(currentAnimation_)) old->SetHidden(true);
    if (cObject* caustic = FindCaustic(index)) caustic->SetHidden(false);
  }
  cObject::SetCurrentAnimation(index, randomStart);
}

// ---------------------------------------------------------------------------
// Frost

cColdEffect::cColdEffect() {
  SetFlag(kFlagClickable, false);
}

void cColdEffect::AfterLoad() {
  cObject::AfterLoad();
  const LevelBalance* balance = GetLevelBalance();
  coldTimer.StartPeriod(balance ? std::max(balance->tGoldTime, 0) : 0);
  full = false;
}

bool cColdEffect::Update(int32_t dt) {
  cObject::Update(dt);
  // A latch: only AfterLoad clears it, so the timer's value no longer matters to the alpha once
  // the period is over.
  if (coldTimer.Update(dt)) full = true;
  return IsDeleted();
}

// With a period of 60000 and 15000 gone the share is 0.25, and 63.75 truncates to 63. A period of
// 0 returns before the division.
int32_t cColdEffect::FrostAlpha() const {
  if (full) return 255;
  if (coldTimer.period <= 0) return 0;
  const float share = static_cast<float>(coldTimer.current) / static_cast<float>(coldTimer.period);
  return std::clamp(TruncToInt(share * 255.0f), 0, 255);
}

void cColdEffect::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  GetAnimation(0).DrawScaledXY(ScreenPoint{512, 384}, FrostAlpha(), context.scaleX, context.scaleY);
}

// ---------------------------------------------------------------------------
// Flying witch

cFlyingWitch::cFlyingWitch() {
  SetFlag(kFlagClickable, false);
  seed = static_cast<uint32_t>(Random::get(32768, true)) << 15 |
         static_cast<uint32_t>(Random::get(32768, true));
}

// Defined here because the header only forward-declares N_Animation, and unique_ptr needs the
// complete type to delete it.
cFlyingWitch::~cFlyingWitch() = default;

bool cFlyingWitch::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  animationDirectory.Set(GetIniString(file, section, "animationDirectory", ""));
  anim.Set(GetIniString(file, section, "anim", ""));
  if (!anim.Empty()) {
    std::string folder = animationDirectory.c_str();
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    animation = std::make_unique<N_Animation>();
    animation->LoadFile(anim.c_str(), folder.c_str());
  }
  if (animation) animation->SetVisible(true);
  return true;
}

void cFlyingWitch::AfterLoad() {
  cObject::AfterLoad();
  if (animation) turnTime = animation->GetLength();
}

bool cFlyingWitch::Animate(int32_t dt) {
  if (!animation) return false;
  playTime += static_cast<float>(dt) / 1000.0f * direction;
  // Multiplying by the direction lets one test serve both ways: flying back at 0.5 towards 0 gives
  // -0.5, so the flight goes on. Once past the turn, playTime is set to the new start and the
  // overshoot is dropped.
  if ((playTime - turnTime) * direction < 0.0f) return false;
  const bool track = animation->SelectTrack("normal") >= 0;
  animation->Prepare(&seed);
  direction = -direction;
  const float length = animation->GetLength();
  if (direction > 0.0f) {
    turnTime = track ? animation->GetTrackEndTime() : length;
    playTime = track ? animation->GetTrackStartTime() : 0.0f;
  } else {
    turnTime = track ? animation->GetTrackStartTime() : 0.0f;
    playTime = track ? animation->GetTrackEndTime() : length;
  }
  return false;
}

void cFlyingWitch::Draw(const MapDrawContext& context) {
  if (!context.target || IsHidden() || !animation) return;
  animation->Draw(playTime, static_cast<float>(kCentreX), static_cast<float>(kCentreY), 1.0f, 1.0f,
                  1.0f, 0.0f);
}

void AddFlyingWitch() {
  cMap* map = GetMap();
  if (!map) return;
  ObjectPtr witch(new cFlyingWitch);
  cObject* raw = witch.get();
  raw->LoadFromIni(kFlyingWitchFile, kFlyingWitchSection);
  map->AddObject(std::move(witch));
  raw->AfterLoad();
}

}  // namespace Map
