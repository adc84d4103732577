/*
 * Plays a numbered story dialog as a keyframed animation, one track after another, and holds
 * between tracks until a key is released. OpenDialog builds the animation and sets the clock to
 * the start of track "1"; Update moves the clock on and, at the end of a track, either starts the
 * wait or calls Close; OnKeyUp selects the next track. These steps share time, in seconds, and
 * waitingForKey, which Draw only reads. The animation is null before the first dialog and after
 * Close.
 */
#include "game/screens/hud/quest_window.h"

#include <cmath>
#include <string>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/core/app/app_timer.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "game/rules/game_sounds.h"

namespace Interface {

namespace {

constexpr char kOpenSound[] = "ShowQuest";
constexpr char kSignName[] = "PressAnyKey";
// The sine over half a turn goes from 0 up to 1 and back without turning negative, so the sign
// fades in and out once per ramp.
constexpr float kHalfTurn = 3.14159f;
constexpr float kAnimX = 512.0f, kAnimY = 384.0f;

// An empty folder stays empty instead of becoming the root "/"; "story" becomes "story/", and a
// name that already ends in either kind of slash is kept.
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

}  // namespace

UIQuestWnd::UIQuestWnd() {
  seed = static_cast<uint32_t>(static_cast<int64_t>(GetEngineTimeMs()));
}

UIQuestWnd::~UIQuestWnd() {
  if (animation) animation->StopSounds(true);
}

UIQuestWnd* UIQuestWnd::Create() {
  auto* window = new UIQuestWnd;
  window->Load(kIngameDialogsFile, "Main");
  window->SetHidden(true);
  return window;
}

void UIQuestWnd::Load(const char* iniFile, const char* sectionName) {
  UIWnd::Load(iniFile, sectionName);
  LoadChildWindow(this, iniFile, kSignName, 1);
  SetName(kQuestWindowName);
}

// Needs an animation: both callers test for null first. A negative selected track means that none
// is selected.
float UIQuestWnd::PartEnd() {
  return animation->GetSelectedTrack() >= 0 ? animation->GetTrackEndTime() : animation->GetLength();
}

bool UIQuestWnd::HasNextTrack() const {
  return animation && animation->GetSelectedTrack() >= 0 &&
         animation->IsTrackIndex(animation->GetSelectedTrack() + 1);
}

void UIQuestWnd::OpenDialog(int n) {
  SetHidden(false);
  waitingForKey = 0;
  const std::string section = "dialog" + std::to_string(n);
  animDirectory = GetIniString(kIngameDialogsFile, section.c_str(), "animationDirectory", "");
  animFile = GetIniString(kIngameDialogsFile, section.c_str(), "anim", "");
  // An animation still held from an earlier dialog goes.
  if (animation) animation->StopSounds(true);
  animation.reset();
  if (!animFile.empty()) {
    animation = std::make_unique<N_Animation>();
    // A failed load is only logged. The object is kept, and the length test below decides whether
    // there is something to play.
    if (!animation->LoadFile(animFile.c_str(), WithSeparator(animDirectory).c_str()))
      LogPrintf("Story dialog %d: the animation \"%s\" was not read whole", n, animFile.c_str());
  }
  time = 0.0f;
  if (animation) {
    animation->SetVisible(true);
    animation->SelectTrack("1");
    animation->Prepare(&seed);
    // The clock runs on the animation's own time line, where a track may begin later than zero.
    time = animation->GetTrackStartTime();
  }
  openTimer.StartPeriod(kOpenMs);
  PlayGameSound(kOpenSound);
  // Nothing to play (no animation, or one that does not last) would leave
  // a window without an end over a level that waits for it.
  if (!animation || PartEnd() <= time) {
    if (!animation) LogPrintf("Story dialog %d has no animation: closed at once", n);
    Close();
  }
}

// The window is already hidden and no longer waiting when the listener hears of it; the animation
// is released only after that call.
void UIQuestWnd::Close() {
  SetHidden(true);
  waitingForKey = 0;
  if (listener) listener->OnClick(this);
  if (animation) animation->StopSounds(true);
  animation.reset();
}

int UIQuestWnd::OnKeyUp(uint32_t key, int64_t lParam) {
  // This does not ask for waitingForKey, so a key also cuts short a track that still plays. During
  // the last track it changes nothing here.
  if (openTimer.IsFinished() && HasNextTrack()) {
    animation->SelectTrackIndex(animation->GetSelectedTrack() + 1);
    time = animation->GetTrackStartTime();
    waitingForKey = 0;
    pulse.timer.SetFlags(cPeriodTimer::kFinished, true);
  }
  return UIWnd::OnKeyUp(key, lParam);
}

int UIQuestWnd::OnMouseMove(uint64_t, int64_t lParam) {
  SelectChildUnderMouse(this, lParam);
  return 0;
}

int UIQuestWnd::Update(int dt) {
  if (IsHidden()) return 0;
  openTimer.Update(dt);
  if (!waitingForKey && animation) {
    time += static_cast<float>(dt) / 1000.0f;
    if (PartEnd() <= time) {
      if (HasNextTrack()) {
        // The line just played stays while the player reads it: the time
        // stops on the track's own last frame, short of any key at its end,
        // which begins the next part.
        time = animation->GetTrackLastFrameTime();
        waitingForKey = 1;
        amplitude = kPulseAmplitude;
        pulse.Start(kPulseMs, 0.0f, kHalfTurn);
        pulse.Restart();
      } else {
        Close();
        // Close has destroyed the animation, so the rest of the step is left out.
        return 0;
      }
    }
  }
  if (waitingForKey) {
    if (UIWnd* sign = FindChild(kSignName))
      sign->SetAlpha(static_cast<int>(std::sin(pulse.value) * amplitude));
  }
  pulse.Update(dt);
  return UIWnd::Update(dt);
}

int UIQuestWnd::Draw() {
  if (IsHidden()) return 0;
  if (animation) animation->Draw(time, kAnimX, kAnimY, 1.0f, 1.0f, 1.0f, 0.0f);
  return waitingForKey ? UIWnd::Draw() : 0;
}

}  // namespace Interface
