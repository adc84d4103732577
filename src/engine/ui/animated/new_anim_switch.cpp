/*
 * Plays a button as a state machine over named animation tracks. Key handlers, Start and
 * UpdateSelection pick a track through SetTrack, which sets the time range and the speed; Update
 * runs the time towards the end and chains the following track; Draw shows the animation at that
 * time. The window's state says how the button is being used, while track says what is playing.
 * Likewise activeChild is the chosen value and shownValue the one whose tracks are in use, and a
 * difference between them calls for a press_end track. The animation may be null, so its users
 * test it.
 */
#include "engine/ui/animated/new_anim_switch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app/app_timer.h"
#include "engine/core/files/ini_cache.h"
#include "engine/ui/animated/new_anim_wnd.h"
#include "platform/window/input_codes.h"

namespace Core {

namespace {

// The order must match the Track enum, whose values index this table. Waiting has no track, hence
// the empty name.
const char* const kTrackNames[] = {"",          "appear",    "normal",      "press_begin",
                                   "press",     "press_end", "hover_begin", "hover",
                                   "hover_end", "disappear", "ignore"};
// Looping tracks shorter than this show a still picture.
constexpr float kShortestLoop = 0.025f;
constexpr float kFadeSeconds = 0.2f;

}  // namespace

UINewAnimSwitch::UINewAnimSwitch()
    : randomState(static_cast<uint32_t>(static_cast<int64_t>(GetEngineTimeMs()))) {}

void UINewAnimSwitch::LoadFromIni(const char* file, const char* sectionName, bool reload) {
  UIWndSprite::LoadFromIni(file, sectionName, reload);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  animation = LoadKeyframedAnimation(F, S, &animationName, &animationFolder);
  animX = GetIniInt(F, S, "animX", 0);
  animY = GetIniInt(F, S, "animY", 0);
  statesCount = GetIniInt(F, S, "statesCount", 0);
  // Milliseconds become seconds, the unit of the track times: 500 gives 0.5.
  beforeAppearPeriod = GetIniFloat(F, S, "beforeAppearPeriod", 0.0f) / 1000.0f;
  // Both values are set before SetTrack, which builds its track names from shownValue.
  activeChild = 0;
  shownValue = 0;
  if (state != kWndStateIgnore) {
    if (beforeAppearPeriod > 0) {
      EnterWait();
    } else {
      SetTrack(+1, kAppear, kNormal);
    }
  } else {
    SetTrack(+1, kIgnore, kIgnore);
  }
}

std::string UINewAnimSwitch::TrackName(int32_t index) const {
  const std::string name = index >= 0 && index <= kIgnore ? kTrackNames[index] : "";
  // With statesCount 3, shownValue 1 and kHover this gives "2_hover"; with statesCount 0 or 1 it
  // is plain "hover".
  if (statesCount > 1) return std::to_string(shownValue + 1) + "_" + name;
  return name;
}

// The wait borrows the track clock: time runs from 0 to the period at speed 1, so the end test in
// Update serves it as well.
void UINewAnimSwitch::EnterWait() {
  track = kWait;
  fade = 0;
  time = 0;
  start = 0;
  end = beforeAppearPeriod;
  speed = 1;
}

void UINewAnimSwitch::SelectTrack(const std::string& name) {
  // The caller must have checked that the animation exists and has this track.
  animation->SelectTrack(name.c_str());
  animation->Prepare(&randomState);
}

void UINewAnimSwitch::SetTrack(int direction, int32_t index, int32_t fallback) {
  // Asking for the current track again does nothing, so repeated requests do not restart it.
  if (index == track) return;
  if (index == kWait) {
    EnterWait();
    return;
  }
  track = index;
  fade = 0;
  // The name still uses the old shownValue, which is brought up to date only further down. When
  // the value goes from 0 to 1, "1_press_end" therefore plays first and the hover after it is
  // "2_hover".
  const std::string name = TrackName(index);
  if (animation && animation->HasTrack(name.c_str())) {
    SelectTrack(name);
    time = start = animation->GetTrackStartTime();
    end = animation->GetTrackEndTime();
    speed = end > start ? 1.0f : -1.0f;
  } else if (index == kDisappear) {
    // With no track to play, time only measures the fade, from 0 to 0.2 seconds.
    time = 0;
    start = 0;
    end = kFadeSeconds;
    speed = 1;
    fade = 1;
    return;
  } else {
    const std::string fallbackName = TrackName(fallback);
    if (!animation || !animation->HasTrack(fallbackName.c_str())) {
      speed = 0;
      return;
    }
    SelectTrack(fallbackName);
    const float trackStart = animation->GetTrackStartTime();
    const float trackEnd = animation->GetTrackEndTime();
    // The speed follows the direction: a fallback played backwards must run
    // backwards, and a held end must stay put rather than replay the track.
    if (direction > 0) {
      end = trackEnd;
      start = time = trackStart;
      speed = 1;
    } else if (direction < 0) {
      // The ends change places: a track from 0 to 0.3 starts at 0.3 and runs down to 0.
      end = trackStart;
      start = time = trackEnd;
      speed = -1;
    } else {
      // start and end keep their earlier values here; with speed 0 Update does not look at them.
      time = trackEnd;
      speed = 0;
    }
  }
  shownValue = activeChild;
  const bool looping = index == kNormal || index == kPress || index == kHover || index == kIgnore;
  // A still picture also spares Update from resetting and preparing the animation again at nearly
  // every step.
  if (looping && std::fabs(end - start) < kShortestLoop) speed = 0;
}

// In these tracks the button takes no presses, and hover changes do not interrupt them.
bool UINewAnimSwitch::InInertTrack() const {
  return track == kWait || track == kAppear || track == kDisappear || track == kIgnore;
}

bool UINewAnimSwitch::IsPressKey(uint32_t key, int64_t lParam) {
  // Enter counts wherever the pointer is; the left button needs the pointer inside. The same test
  // applies to the release.
  return key == platform::kKeyReturn || (key == platform::kKeyMouseLeft && PointerInside(lParam));
}

int UINewAnimSwitch::OnKeyDown(uint32_t key, int64_t lParam) {
  if (IsHidden() || InInertTrack()) return 0;
  if (state != kWndStateActive || !IsPressKey(key, lParam)) return 0;
  state = kWndStatePress;
  PlayStateSound(kWndStateActive, kWndStatePress);
  if (track != kPress && track != kPressBegin) SetTrack(+1, kPressBegin, kPressBegin);
  return 1;
}

int UINewAnimSwitch::OnKeyUp(uint32_t key, int64_t lParam) {
  if (IsHidden() || InInertTrack()) return 0;
  if (state != kWndStatePress || !IsPressKey(key, lParam)) return 0;
  state = kWndStateActive;
  PlayStateSound(kWndStatePress, kWndStateActive);
  if (track != kHover && track != kPressEnd) {
    // With statesCount 3 the value runs 0, 1, 2, 0. With 0 or 1 it goes straight back to 0.
    ++activeChild;
    if (activeChild >= statesCount) activeChild = 0;
    SetTrack(-1, kPressEnd, kPressBegin);
  }
  // The click is reported last, so the listener already finds the new value in activeChild.
  return OnClick(this);
}

int UINewAnimSwitch::MoveBy(int dx, int dy) {
  // The animation's position is in screen coordinates and does not follow x and y by itself.
  animX += dx;
  animY += dy;
  return UIWndSprite::MoveBy(dx, dy);
}

int UINewAnimSwitch::Start(int kind, int, int) {
  switch (kind) {
    case 0:
      SetHidden(false);
      // A wait already under way goes on and does not start over.
      if (track != kWait) EnterWait();
      break;
    case 1:
      SetHidden(false);
      SetTrack(+1, kAppear, kNormal);
      break;
    case 2:
      // The window stays visible for now; Update hides it when the track ends.
      SetTrack(+1, kDisappear, kDisappear);
      break;
    case 4:
      SetTrack(+1, kIgnore, kIgnore);
      break;
    case 5:
      SetTrack(+1, kNormal, kNormal);
      break;
    default:
      break;
  }
  return 0;
}

void UINewAnimSwitch::UpdateSelection() {
  if (InInertTrack()) return;
  // Equal values mean that only hovering can have changed. The tests for the begin and end tracks
  // let a transition under way finish.
  if (activeChild == shownValue) {
    if (state == kWndStateActive) {
      if (track != kHover && track != kHoverBegin) SetTrack(+1, kHoverBegin, kHoverBegin);
    } else if (state == kWndStateNormal) {
      if (track != kNormal && track != kHoverEnd) SetTrack(-1, kHoverEnd, kHoverBegin);
    }
  } else {
    // The value was changed from outside without a click, so the old value's press_end leads over
    // to the new one.
    SetTrack(-1, kPressEnd, kPressBegin);
  }
}

int UINewAnimSwitch::Update(int elapsedMs) {
  if (IsHidden()) return 0;
  if (speed != 0) {
    time += static_cast<float>(elapsedMs) / 1000.0f * speed;
    // Multiplying by the speed makes one test serve both directions: towards end 0 at speed -1,
    // time 0.1 gives -0.1 and plays on, while -0.01 gives 0.01 and ends.
    if ((time - end) * speed >= 0) {
      switch (track) {
        case kWait:
          if (state == kWndStateIgnore) {
            SetTrack(+1, kIgnore, kIgnore);
          } else {
            SetTrack(+1, kAppear, kNormal);
          }
          break;
        case kAppear:
        case kHoverEnd:
          SetTrack(+1, kNormal, kNormal);
          break;
        case kPressBegin:
          // Direction 0 holds the last picture of press_begin when there is no press track; the
          // hover case below works the same way.
          SetTrack(0, kPress, kPressBegin);
          break;
        case kPressEnd:
        case kHoverBegin:
          SetTrack(0, kHover, kHoverBegin);
          break;
        case kDisappear:
          SetHidden(true);
          break;
        default:
          // The looping tracks arrive here: normal, press, hover and ignore. Time past the end is
          // dropped, not carried into the next round.
          time = start;
          if (animation) {
            animation->Reset();
            animation->Prepare(&randomState);
          }
      }
    }
  }
  return UIWnd::Update(elapsedMs);
}

int UINewAnimSwitch::Draw() {
  if (IsHidden() || track == kWait) return 0;
  const float ax = static_cast<float>(animX), ay = static_cast<float>(animY);
  // fade is set only when the disappear track is missing; a real one is drawn at full strength.
  if (track == kDisappear && fade) {
    // At 0.05 of 0.2 seconds a is 0.75, an alpha of 191. The clamp catches a last step that runs
    // past the end.
    const float a = std::clamp(end > 0 ? 1.0f - time / end : 0.0f, 0.0f, 1.0f);
    if (animation) animation->Draw(time, ax, ay, a, 1.0f, 1.0f, 0.0f);
    SetAlpha(static_cast<int>(a * 255));
    UIWndSprite::Draw();
    // The alpha is put back so that later drawing of the window is opaque again.
    SetAlpha(255);
  } else {
    if (animation) animation->Draw(time, ax, ay, 1.0f, 1.0f, 1.0f, 0.0f);
    UIWndSprite::Draw();
  }
  return 0;
}

void UINewAnimSwitch::Reset() {
  // This comes first so that the appear track is looked up under the current value's name.
  shownValue = activeChild;
  if (beforeAppearPeriod > 0) {
    SetHidden(false);
    if (track != kWait) EnterWait();
  } else {
    SetTrack(+1, kAppear, kNormal);
    SetHidden(false);
  }
}

}  // namespace Core
