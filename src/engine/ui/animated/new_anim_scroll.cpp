/*
 * Runs a slider through three phases, waiting, sliding and shown, on one timer that is restarted
 * with each phase's length. While sliding, Update feeds SetValue a growing share of the target,
 * and SetValue places the thumb to match. The thumb is an ordinary child at index 2, which may be
 * missing, so each method that passes work on to it checks for null first.
 */
#include "engine/ui/animated/new_anim_scroll.h"

#include "engine/core/files/ini_cache.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_ini.h"

namespace Core {

void UINewAnimScroll::Load(const char* file, const char* sectionName) {
  UIProgress2::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  // The base Load may have put a part of its own at index 2; it has to go before the new thumb
  // takes that place.
  if (UIWnd* old = Thumb()) RemoveChild(old);
  const std::string thumbSection = CutUtf8(ReadIniText(F, S, "2"), 255);
  if (!thumbSection.empty()) {
    if (UIWnd* thumb = LoadChildWindow(this, F, thumbSection.c_str(), 1)) {
      MoveChildToSlot2(this, thumb);
    }
  }
  beforeAppearPeriod = GetIniInt(F, S, "beforeAppearPeriod", 0);
  if (beforeAppearPeriod < 1) {
    phase = kSliding;
    timer.StartPeriod(kSlideMs);
  } else {
    phase = kWaiting;
    timer.StartPeriod(beforeAppearPeriod);
  }
}

int UINewAnimScroll::OnKeyDown(uint32_t key, int64_t lParam) {
  // Outside the shown phase the base does not see the key either. When shown, the thumb's answer
  // is dropped and the slider's is returned.
  if (phase != kShown) return 0;
  if (UIWnd* thumb = Thumb()) thumb->OnKeyDown(key, lParam);
  return UIProgress2::OnKeyDown(key, lParam);
}

int UINewAnimScroll::OnKeyUp(uint32_t key, int64_t lParam) {
  if (phase != kShown) return 0;
  if (UIWnd* thumb = Thumb()) thumb->OnKeyUp(key, lParam);
  return UIProgress2::OnKeyUp(key, lParam);
}

void UINewAnimScroll::UpdateSelection() {
  UIProgress2::UpdateSelection();
  if (UIWnd* thumb = Thumb()) thumb->UpdateSelection();
}

void UINewAnimScroll::SetValue(float newValue) {
  UIProgress2::SetValue(newValue);
  UIWnd* thumb = Thumb();
  if (!thumb) return;
  // The base has stored the new value, so value is read here rather than the argument. Vertical,
  // with y = 100, ys = 200, loadedY = 0 and value 0.25: 100 + 200 - 50 puts the thumb at 250.
  // MoveBy takes a difference, hence the subtraction of the present position.
  if (vertical) {
    const int top = y + thumb->loadedY + ys - RoundToInt(static_cast<float>(ys) * value);
    thumb->MoveBy(0, top - thumb->y);
  } else {
    const TrackRect track = GetTrackRect();
    const int left = track.left + thumb->loadedX +
                     RoundToInt(static_cast<float>(track.right - track.left) * value);
    thumb->MoveBy(left - thumb->x, 0);
  }
}

int UINewAnimScroll::Update(int elapsedMs) {
  if (IsHidden()) return 0;
  // This overwrites a value set from outside during the slide. The timer is read before it
  // advances: a target of 0.8 at 150 of 300 ms shows 0.4.
  if (phase == kSliding) {
    SetValue(timer.period != 0
                 ? target * static_cast<float>(timer.current) / static_cast<float>(timer.period)
                 : 0.0f);
  }
  if (timer.Update(elapsedMs)) {
    if (phase == kWaiting) {
      timer.StartPeriod(kSlideMs);
      phase = kSliding;
      // The target must be taken before SetValue(0) wipes the value it is read from.
      target = GetValue();
      SetValue(0);
      if (UIWnd* thumb = Thumb()) thumb->Reset();
    } else if (phase == kSliding) {
      phase = kShown;
      // The last step seldom lands exactly on the period, so the target is set outright.
      SetValue(target);
    }
  }
  UIWnd* thumb = Thumb();
  if (thumb) thumb->Update(elapsedMs);
  // The base updates its active child, which is the thumb when the slider
  // has two parts or more: its clock would run twice as fast.
  if (thumb && ActiveChild() == thumb) {
    AdvanceClock(elapsedMs);
    return 0;
  }
  return UIProgress2::Update(elapsedMs);
}

int UINewAnimScroll::Draw() {
  if (IsHidden() || phase == kWaiting) return 0;
  UIProgress2::Draw();
  if (UIWnd* thumb = Thumb()) thumb->Draw();
  return 0;
}

void UINewAnimScroll::Reset() {
  // A reset skips the wait, even when beforeAppearPeriod is set.
  timer.StartPeriod(kSlideMs);
  phase = kSliding;
  target = GetValue();
  SetHidden(false);
  UIWnd::Reset();
}

void UINewAnimScroll::SetState(int newState) {
  UIProgress2::SetState(newState);
  if (UIWnd* thumb = Thumb()) thumb->SetState(newState);
}

}  // namespace Core
