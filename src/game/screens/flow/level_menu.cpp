/*
 * Runs the scrolling level map: its round buttons, the information panel, the edge arrows and the
 * show that opens a bonus button. Load decides from the profile which buttons are open, which is
 * selected and whether a show is due. Update then scrolls to the button, flies an effect to it and
 * opens it, and input is ignored until that is over. Otherwise pointer moves drive hover, panel
 * and edge scrolling, and clicks select or start a level. Leaving goes through a fade: levelChosen
 * is set first and read in OnFadeOutDone.
 */
#include "game/screens/flow/level_menu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/fx/bezier_pyro.h"
#include "engine/core/app/app_input.h"
#include "engine/core/base/text.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/render/draw/transform.h"
#include "engine/ui/animated/scroll_wnd.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "game/rules/developer_flags.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/text_helpers.h"
#include "game/screens/flow/flow_common.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/flow/screen_flow.h"
#include "platform/window/input_codes.h"

namespace Menu {

using flow::kScreenWidth;
using flow::Named;

namespace {

constexpr float kHalfPi = 1.570795f, kTwoPi = 6.28318f;
constexpr int kArrowSlideMs = 300, kArrowBobMs = 2000, kArrowTravel = 106;
constexpr int kDoubleClickMs = 300, kScaleMs = 50;
constexpr int kEdge = 50;
// Labels from here on are bonus buttons: they show no number, use their own ini file and open by
// stars instead of by progress.
constexpr int kFirstBonusLabel = 46;
constexpr int kUnlockFlyMs = 2000, kUnlockAppearMs = 500;
constexpr char kButtonName[] = "LevelButton";

// An invalid level number gives 0, which keeps the index level - 1 inside the array.
int LevelStars(PlayerProfile& profile, int level) {
  return IsLevelNumber(level) ? profile.Current().lp[level - 1] : 0;
}

}  // namespace

// Stars needed to open a bonus button. 0 means no gate, which covers the story buttons and also
// bonus labels above 50, so those are open from the start if they hold a valid level.
int StarGate(int label) {
  switch (label) {
    case 46:
      return 30;
    case 47:
      return 60;
    case 48:
      return 90;
    case 49:
      return 120;
    case 50:
      return 147;
    default:
      return 0;
  }
}

// Searches the map's own sections, so the ini alone decides which button holds a level. If two
// sections name the same level the lower label wins; 0 means that none does.
int FindLevelLabel(int level) {
  if (!IsLevelNumber(level)) return 0;
  for (int i = 1; i <= kLevelCount; ++i) {
    const std::string section = "lvl" + std::to_string(i);
    if (GetIniInt(kLevelMenuFile, section.c_str(), "l", 0) == level) return i;
  }
  return 0;
}

// Sets up a straight ramp in units per millisecond: 0 to 255 in 500 ms gives a speed of 0.51. The
// period is at least 1, so the division cannot be by zero.
void FloatRamp::Go(float from, float to, int ms) {
  ms = std::max(ms, 1);
  value = start = from;
  end = to;
  speed = (to - from) / static_cast<float>(ms);
  timer.StartPeriod(ms);
}

// Turns round from wherever the value stands, so nothing jumps. The running timer's current count
// becomes the new period; a finished ramp takes kScaleMs instead.
void FloatRamp::Reverse(float to) {
  Go(value, to, timer.IsFinished() ? kScaleMs : timer.current);
}

// Returns true once, on the step that ends the ramp. The value is then set to the exact end,
// because a step can overshoot: 32 steps of 16 ms at a speed of 0.51 would reach 261 instead of
// 255.
bool FloatRamp::Step(int dt) {
  if (timer.IsFinished()) return false;
  value += static_cast<float>(dt) * speed;
  if (timer.Update(dt)) {
    value = end;
    return true;
  }
  return false;
}

// The level button.

UILevelMenuButton::UILevelMenuButton() {
  // The scales used below are 0.83 at rest, 0.92 while pressed and 1.0 under the pointer; a new
  // button shrinks to its resting size at once.
  scale.value = 0.92f;
  scale.Go(0.92f, 0.83f, kScaleMs);
}

// The stars field must be set before this call, since it picks the star pictures here. The section
// argument is not used: "Main" is read in every case.
void UILevelMenuButton::Load(const char* iniFile, const char*) {
  UIWnd::Load(iniFile, "Main");
  LoadChildWindow(this, iniFile, "Level", 1);
  // Indexed by the number of stars: 2 loads "Star21" and "Star22", 0 loads nothing. The unused
  // places are null and are skipped.
  static const char* const kStarSets[4][3] = {
      {nullptr}, {"Star12"}, {"Star21", "Star22"}, {"Star11", "Star12", "Star13"}};
  const int set = std::clamp(stars, 0, 3);
  for (const char* star : kStarSets[set]) {
    if (star) LoadChildWindow(this, iniFile, star, 1);
  }
  for (const char* name : {"Glow1", "Glow2", "Highlight"}) {
    if (UIWnd* child = LoadChildWindow(this, iniFile, name, 1)) child->SetHidden(true);
  }
  LoadChildWindow(this, iniFile, "Button", 1);
  // All level buttons share this name, by which the menu's OnClick recognises them; the label
  // tells them apart.
  SetName(kButtonName);
  const int radius = GetIniInt(iniFile, "Main", "radius", 0);
  // Without a radius in the ini, half the loaded width serves. The square is kept so that HitTest
  // needs no root.
  const int64_t r = radius > 0 ? radius : xs / 2;
  radiusSquared = r * r;
}

// Call it after Load, as the caption is a loaded child. The caption shows the label, not the level
// number, and stays empty for bonus buttons.
void UILevelMenuButton::SetLevel(int levelNumber, int labelNumber) {
  level = levelNumber;
  label = labelNumber;
  if (UIWnd* caption = FindChild("Level")) {
    if (labelNumber >= 1 && labelNumber < kFirstBonusLabel) {
      caption->SetTextF("%d", labelNumber);
    } else {
      caption->SetText(u"");
    }
  }
}

// The button is a circle around the centre of its rectangle, and the rim itself is outside. With a
// radius of 40, an offset of (30, 26) gives 1576 < 1600 and hits; (24, 32) gives exactly 1600 and
// misses.
bool UILevelMenuButton::HitTest(int px, int py) {
  const int64_t dx = px - (x + xs / 2), dy = py - (y + ys / 2);
  return dx * dx + dy * dy < radiusSquared;
}

// Look 1 locks the button, look 2 opens it, and look 0 sets the selected look from select. Select
// is read with look 0 only, so Load can mark a button selected and then open it with a second
// call. A hidden button is what the rest of the code treats as locked.
int UILevelMenuButton::Start(int select, int look, int) {
  UIWnd* button = Button();
  if (look == 1) {
    SetHidden(true);
    if (button) button->state = kWndStateIgnore;
  } else if (look == 2) {
    SetHidden(false);
    if (button) button->state = kWndStateNormal;
  } else if (look == 0) {
    if (button) {
      button->SetHidden(select != 0);
      button->state = kWndStateNormal;
    }
    if (UIWnd* highlight = FindChild("Highlight")) {
      highlight->SetHidden(select == 0);
      highlight->state = kWndStateIgnore;
    }
    for (const char* glow : {"Glow1", "Glow2"}) {
      if (UIWnd* child = FindChild(glow)) child->SetHidden(select == 0);
    }
  }
  return 0;
}

// A locked button keeps its state, and a "Button" child set to ignore input is not woken by a
// change of its parent.
void UILevelMenuButton::SetState(int newState) {
  if (IsHidden()) return;
  UIWnd::SetState(newState);
  if (UIWnd* button = Button(); button && button->state != kWndStateIgnore)
    button->SetState(newState);
}

// With reverse set, ms has no effect: the ramp works out its own period for the way back.
void UILevelMenuButton::ScaleTo(int newState, float to, bool reverse, int ms) {
  scaleState = newState;
  if (reverse) {
    scale.Reverse(to);
  } else {
    scale.Go(scale.value, to, ms);
  }
}

int UILevelMenuButton::OnKeyDown(uint32_t key, int64_t lParam) {
  if (IsHidden()) return 0;
  if (key == platform::kKeyMouseLeft) {
    // A press that interrupts a release turns the running ramp round; one on a button already
    // pressed starts nothing new.
    if (scaleState == kReleasing) {
      ScaleTo(kPressing, 0.92f, true, kScaleMs);
    } else if (scaleState != kPressed) {
      ScaleTo(kPressing, 0.92f, false, kScaleMs);
    }
  }
  return UIWnd::OnKeyDown(key, lParam);
}

int UILevelMenuButton::OnKeyUp(uint32_t key, int64_t lParam) {
  if (IsHidden()) return 0;
  if (key != platform::kKeyMouseLeft) return UIWnd::OnKeyUp(key, lParam);
  if (scaleState == kPressing) {
    ScaleTo(kReleasing, 1.0f, true, kScaleMs);
  } else if (scaleState != kHovered) {
    ScaleTo(kReleasing, 1.0f, false, kScaleMs);
  }
  // The click is sent on release, after the scaling has been set up, and only when the button
  // accepts input.
  if (state != kWndStateIgnore) {
    state = kWndStateActive;
    // The listener ("ScrollFrame") hands the click to the menu, which may
    // replace the screen: nothing of this button is touched afterwards.
    if (listener) listener->OnClick(this);
  }
  return 1;
}

int UILevelMenuButton::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (IsHidden()) return 0;
  if (UIWnd* button = Button()) button->OnMouseMove(wParam, lParam);
  return 0;
}

// Starts the scaling that fits the state, so it has to be called after the state was changed, as
// the menu's OnMouseMove does. A pressed state starts nothing here. Returning while the button
// still shrinks takes the timer's current count as the period.
void UILevelMenuButton::UpdateSelection() {
  if (IsHidden()) return;
  if (state == kWndStateActive) {
    if (scaleState != kHovered)
      ScaleTo(kHoverIn, 1.0f, false,
              scaleState == kLeaving ? std::max(scale.timer.current, 1) : kScaleMs);
  } else if (state == kWndStateNormal) {
    if (scaleState == kHoverIn) {
      ScaleTo(kLeaving, 0.83f, true, kScaleMs);
    } else if (scaleState != kNormal) {
      ScaleTo(kLeaving, 0.83f, false, kScaleMs);
    }
  }
}

int UILevelMenuButton::Update(int dt) {
  // The ramp runs before the hidden check, so a locked button, which is still drawn, also settles
  // at its resting scale. The moving states become resting ones only when the ramp ends.
  if (scale.Step(dt)) {
    if (scaleState == kPressing) {
      scaleState = kPressed;
    } else if (scaleState == kReleasing || scaleState == kHoverIn) {
      scaleState = kHovered;
    } else if (scaleState == kLeaving) {
      scaleState = kNormal;
    }
  }
  if (IsHidden()) return 0;
  return UIWnd::Update(dt);
}

int UILevelMenuButton::Draw() {
  const float s = scale.value > 0.0f ? scale.value : 1.0f;
  const float cx = static_cast<float>(x) + static_cast<float>(xs) / 2.0f;
  const float cy = static_cast<float>(y) + static_cast<float>(ys) / 2.0f;
  // Scales about the button's centre: the shift cancels what scaling does to that point. For cx =
  // 200 and s = 0.83 the shift is 34, and 200 * 0.83 + 34 is 200 again.
  platform::Matrix4 m = platform::Matrix4::Identity();
  m.m[0][0] = s;
  m.m[1][1] = s;
  m.m[3][0] = cx * (1.0f - s);
  m.m[3][1] = cy * (1.0f - s);
  // If the push fails the button is drawn at full size, and the pop is left out to keep the stack
  // balanced.
  const bool pushed = grPushTransform();
  if (pushed) grMultiplyTransform(m);
  // A locked button takes no input but is drawn, in its ignore picture.
  const bool hidden = IsHidden();
  SetHidden(false);
  UIWnd::Draw();
  SetHidden(hidden);
  if (pushed) grPopTransform();
  return 0;
}

// The information panel.

UIGlobalMapTotemInfo::UIGlobalMapTotemInfo() {
  SetHidden(true);
}

void UIGlobalMapTotemInfo::Load(const char* iniFile, const char* sectionName) {
  UIWnd::Load(iniFile, sectionName);
  for (const char* name :
       {"LevelName", "Stars", "StarsNum", "Time", "TimeNum", "Scores", "ScoresNum"})
    LoadChildWindow(this, iniFile, name, 1);
  // The panel takes its size from its frame picture; Show and ShowInfo need that size to place it.
  if (UIWnd* frame = LoadChildWindow(this, iniFile, "Frame", 0)) {
    xs = frame->xs;
    ys = frame->ys;
  }
  // It takes no input, so the pointer never picks it: above a button it
  // overlaps the button's upper part, and a press there is the button's.
  state = kWndStateIgnore;
  SetHidden(true);
}

// Moves the panel to a button and fades it in from 0. The children hold screen positions of their
// own, so the panel's move has to be applied to each of them as well.
void UIGlobalMapTotemInfo::Show(int levelLabel, int levelScore, int seconds, int px, int py) {
  label = levelLabel;
  score = levelScore;
  time = seconds;
  alpha.Go(0.0f, 255.0f, 500);
  if (UIWnd* name = FindChild("LevelName")) {
    name->SetText(GetLevelTitle(levelLabel));
    name->yalign = -1;
  }
  if (py < 100) py += 40;
  // Keeps 20 pixels free at both sides of the 1024 wide screen: a panel 200 wide can start at 804
  // at most.
  px = std::max(20, std::min(px, 1004 - xs));
  // The move is measured from the old place, so x and y may be overwritten only after the children
  // have been moved.
  const int dx = px - x, dy = py - y;
  // This shows every child, so hiding the stars row has to come after it.
  for (int i = 0; i < GetChildCount(); ++i) {
    UIWnd* child = PeekChild(i);
    child->MoveBy(dx, dy);
    child->SetHidden(false);
  }
  // The stars row tells how far the player is towards a bonus button's
  // gate; a button behind none (a story button, a free bonus button) has
  // nothing to tell there.
  const int gate = StarGate(levelLabel);
  for (const char* name : {"Stars", "StarsNum"}) {
    if (UIWnd* child = FindChild(name)) child->SetHidden(gate <= 0);
  }
  if (UIWnd* stars = FindChild("StarsNum")) {
    // The count stops at the gate: 70 stars at a gate of 60 read "60/60".
    const int total = GetPlayerProfile().GetTotalStars();
    stars->SetTextF("%d/%d", std::min(total, gate), gate);
  }
  x = static_cast<int16_t>(px);
  y = static_cast<int16_t>(py);
  SetHidden(false);
}

// A panel fully shown fades from 255, one still fading in turns back from its present alpha, and
// one already fading out is left alone, so repeated calls do not restart the fade.
void UIGlobalMapTotemInfo::FadeOut() {
  if (IsHidden()) return;
  if (!alpha.Running()) {
    alpha.Go(255.0f, 0.0f, 500);
  } else if (alpha.end > alpha.start) {
    alpha.Reverse(0.0f);
  }
}

int UIGlobalMapTotemInfo::Update(int dt) {
  // Both fades end here; the low value tells the end of a fade-out (0) from that of a fade-in
  // (255).
  if (alpha.Step(dt) && alpha.value < 10.0f) SetHidden(true);
  return IsHidden() ? 0 : UIWnd::Update(dt);
}

int UIGlobalMapTotemInfo::Draw() {
  if (IsHidden()) return 0;
  if (UIWnd* timeNum = FindChild("TimeNum")) {
    char text[16];
    FormatTimeText(time, text);
    timeNum->SetTextUtf8(text);
  }
  if (UIWnd* scores = FindChild("ScoresNum")) scores->SetTextF("%d", score);
  // No running ramp means fully shown, since the end of a fade-out hides the panel. The alpha is
  // given to each child separately.
  const int a = alpha.Running() ? static_cast<int>(std::lround(alpha.value)) : 255;
  for (int i = 0; i < GetChildCount(); ++i) PeekChild(i)->SetAlpha(std::clamp(a, 0, 255));
  return UIWnd::Draw();
}

// The arrows.

void UILevelMenu::Arrow::SlideIn() {
  // States: 0 away, 1 sliding in, 2 bobbing in place, 3 sliding out. The value is an angle from 0
  // to a quarter turn whose sine gives the position, so the arrow slows as it arrives. Called
  // during a slide-out, it continues from the present angle.
  if (state == 1 || state == 2) return;
  const int ms = state == 3 ? std::max(timer.current, 1) : kArrowSlideMs;
  start = state == 3 ? value : 0.0f;
  end = kHalfPi;
  value = start;
  speed = (end - start) / static_cast<float>(ms);
  amplitude = kArrowTravel;
  timer.StartPeriod(ms);
  state = 1;
}

// Undoes SlideIn. From the bobbing state it starts at the quarter turn, the full travel of 106
// pixels, and so drops the current bob of up to 5.
void UILevelMenu::Arrow::SlideOut() {
  if (state == 0 || state == 3) return;
  const int ms = state == 1 ? std::max(timer.current, 1) : kArrowSlideMs;
  start = state == 1 ? value : kHalfPi;
  end = 0.0f;
  value = start;
  speed = (end - start) / static_cast<float>(ms);
  amplitude = kArrowTravel;
  timer.StartPeriod(ms);
  state = 3;
}

void UILevelMenu::Arrow::Step(int dt) {
  if (state == 0) return;
  value += static_cast<float>(dt) * speed;
  if (!timer.Update(dt)) return;
  value = end;
  if (state == 3) {
    // The end of a slide-in starts the bob, and each finished bob starts the next one at angle 0.
    state = 0;
  } else if (state == 1 || state == 2) {
    state = 2;
    start = value = 0.0f;
    end = kTwoPi;
    speed = kTwoPi / kArrowBobMs;
    amplitude = 5.0f;
    timer.StartPeriod(kArrowBobMs);
  }
}

// Halfway through a slide the angle is about 0.785 and the offset 74; while bobbing it stays
// between 101 and 111.
int UILevelMenu::Arrow::Offset() const {
  return (state == 2 ? kArrowTravel : 0) + static_cast<int>(std::sin(value) * amplitude);
}

// The menu.

UILevelMenu::UILevelMenu() = default;
UILevelMenu::~UILevelMenu() = default;

// The cast passes over the panel and the pictures, which are children of the same frame. Null
// means no such label or no frame.
UILevelMenuButton* UILevelMenu::FindButton(int label) const {
  UIWnd* frame = Frame();
  for (int i = 0; frame && i < frame->GetChildCount(); ++i) {
    if (auto* button = dynamic_cast<UILevelMenuButton*>(frame->PeekChild(i));
        button && button->label == label)
      return button;
  }
  return nullptr;
}

// Tells whether the map moved; the unlock show takes false as having arrived. A frame that is no
// UIScrollWnd has its children moved directly, without a limit.
bool UILevelMenu::ScrollFrame(int dx) {
  UIWnd* frame = Frame();
  if (!frame || dx == 0) return false;
  if (auto* scroll = dynamic_cast<Core::UIScrollWnd*>(frame)) return scroll->ScrollBy(dx, 0);
  for (int i = 0; i < frame->GetChildCount(); ++i) frame->PeekChild(i)->MoveBy(dx, 0);
  return true;
}

// The scroll that brings the button to the middle: at x = 700 with a width of 160 it is 512 - 80 -
// 700 = -268, which puts the button at 432 and its centre at 512.
int UILevelMenu::CentreDistance(const UIWnd* button) const {
  return 512 - button->xs / 2 - button->x;
}

void UILevelMenu::Load(const char* iniFile, const char* sectionName) {
  UIMenuWithFade::Load(iniFile, sectionName);
  for (const char* name : {"Menu", "Play", "StarNum", "StarBar", "StarBarPad"})
    LoadChildWindow(this, iniFile, name, 1);
  for (const auto& [arrow, glow] :
       {std::pair{"LeftArrow", "LeftArrowGlow"}, std::pair{"RightArrow", "RightArrowGlow"}}) {
    if (UIWnd* window = LoadChildWindow(this, iniFile, arrow, 1)) {
      if (UIWnd* light = LoadChildWindow(window, iniFile, glow, 1)) light->Start(1, 0, 0);
    }
  }
  for (const char* name : {"BackDark", "BackClouds", "ScrollFrame"})
    LoadChildWindow(this, iniFile, name, 0);
  UIWnd* frame = Frame();
  buttonStarTotal = 0;
  if (frame) {
    // Added before the buttons: in a frame with no earlier children it is child 0 and the first
    // button child 1, where the fallback selection below looks.
    info = new UIGlobalMapTotemInfo;
    frame->AddChild(info);
    info->Load(kTotemInfoFile, "Main");
    info->SetHidden(true);
    PlayerProfile& profile = GetPlayerProfile();
    // The remembered total is compared with the gates to find one passed since the map was last
    // loaded. 0 means nothing is remembered, so the present total is taken.
    if (GetGlobalMapStarTotal() == 0) SetGlobalMapStarTotal(profile.GetTotalStars());
    const int remembered = GetGlobalMapStarTotal();
    const ModeProgress& mode = profile.Current();
    const bool openAll = IsDeveloperFlagSet(Game_Open_All_Levels);
    const int showOpen = GetDeveloperFlag(Show_Bonus_Level_Open);
    const int totalStars = profile.GetTotalStars();
    // A pass of its own, because the gates in the next loop need the finished total and not a
    // partial sum.
    for (int i = 1; i <= kLevelCount; ++i) {
      const std::string section = "lvl" + std::to_string(i);
      buttonStarTotal += LevelStars(profile, GetIniInt(iniFile, section.c_str(), "l", 0));
    }
    for (int i = 1; i <= kLevelCount; ++i) {
      const std::string section = "lvl" + std::to_string(i);
      const int bx = GetIniInt(iniFile, section.c_str(), "x", 0);
      const int by = GetIniInt(iniFile, section.c_str(), "y", 0);
      const int level = GetIniInt(iniFile, section.c_str(), "l", 0);
      auto* button = new UILevelMenuButton;
      button->stars = LevelStars(profile, level);
      frame->AddChild(button);
      button->Load(i < kFirstBonusLabel ? kLevelButtonFile : kBonusButtonFile, "Main");
      button->MoveBy(bx - 80, by - 80);
      button->SetLevel(level, i);
      // A button for no level stays shut, whatever the flags say.
      const bool valid = IsLevelNumber(level);
      const int gate = StarGate(i);
      // Story buttons open up to levelMax, bonus buttons from their gate on: label 47 needs 60
      // stars. The developer flag opens every button that holds a valid level.
      const bool open = valid && (openAll || (i < kFirstBonusLabel && i <= mode.levelMax) ||
                                  (i >= kFirstBonusLabel && totalStars >= gate));
      // A gate between the old and the new total triggers the show: 58 remembered and 61 now
      // passes the 60 of label 47.
      const bool unlock =
          valid && ((showOpen != 0 && i == showOpen + kLevelCount) ||
                    (i >= kFirstBonusLabel && remembered < gate && buttonStarTotal >= gate));
      if (i == mode.levelLabel && valid && (openAll || open)) {
        button->Start(1, 0, 0);
        selected = button;
      }
      // Only the first button found gets the show; it stays locked until the effect has arrived.
      // Any other newly opened button is simply open.
      if (unlock && !unlocking) {
        button->Start(0, 1, 0);
        unlocking = button;
        unlockPhase = kScrolling;
      } else {
        button->Start(0, open ? 2 : 1, 0);
      }
    }
    if (UIWnd* bar = FindChild("StarBar"))
      bar->SetValue(std::min(static_cast<float>(buttonStarTotal) / kStarBarScale, 0.99f));
    // The counter reads against the bar's scale and never past it: the
    // map's buttons hold more stars than the scale (its last gate is 147).
    if (UIWnd* num = FindChild("StarNum"))
      num->SetTextF("%d/%d", std::min(buttonStarTotal, kStarBarScale), kStarBarScale);
    for (const char* name : {"Dragon", "EvilSmokeDark1", "Waterfall1", "GlobalMapSnow",
                             "LevelLines", "Back", "WaterBack"}) {
      UIWnd* child = LoadChildWindow(frame, iniFile, name, 0);
      if (child && !Named(child, "Dragon") && !Named(child, "LevelLines") && !Named(child, "Back"))
        child->Start(1, 0, 0);
    }
    // Without a selected button the map stays where it was loaded, and the first button is
    // selected if it is open.
    if (selected) {
      ScrollFrame(CentreDistance(selected));
    } else if (frame->GetChildCount() > 1) {
      if (auto* first = dynamic_cast<UILevelMenuButton*>(frame->PeekChild(1));
          first && !first->Locked() && IsLevelNumber(first->level)) {
        first->Start(1, 0, 0);
        selected = first;
      }
    }
  }
  // Comes after the scrolling, as it reads where "Back" stands, and after unlockPhase is set, as a
  // show keeps the arrows away.
  UpdateArrows();
  if (unlockPhase == kScrolling && unlocking) {
    unlockEffect = std::make_unique<FxManager::cBezierPyro>("BonusLevelUnlock");
    unlockEffect->SetDuration(1000);
    // Kept as the length of the whole scroll; Update measures its progress against it.
    unlockDistance = CentreDistance(unlocking);
  }
  // Remembering the new total here is what keeps the same show from running at the next load.
  SetGlobalMapStarTotal(frame ? buttonStarTotal : 0);
  // Without its file (or its map or its way back) the screen still lets the
  // player go back: Escape leads to the main menu as "Menu" does.
  if (!FileExists(iniFile)) {
    LogPrintf("%s is missing: the global map shows no level; Escape goes back to the main menu",
              iniFile);
  } else if (!frame) {
    LogPrintf(
        "%s [ScrollFrame] is missing: the global map shows no level; Escape goes back to "
        "the main menu",
        iniFile);
  } else if (!FindChild("Menu")) {
    LogPrintf("%s [Menu] is missing: Escape goes back to the main menu", iniFile);
  }
}

// Works from the position of "Back". The clouds follow at 0.7 of it, so with "Back" at -100 they
// stand at -70. An arrow shows when at least 5 pixels of the map lie beyond its side of the
// screen.
void UILevelMenu::UpdateArrows() {
  UIWnd* frame = Frame();
  UIWnd* back = frame ? frame->FindChild("Back") : nullptr;
  if (UIWnd* clouds = FindChild("BackClouds"); clouds && back)
    clouds->MoveBy(static_cast<int>(back->x * 0.7f) - clouds->x, 0);
  if (unlockPhase == kScrolling || unlockPhase == kFlying) {
    left.SlideOut();
    right.SlideOut();
    return;
  }
  if (!back) return;
  if (back->x <= -5) {
    left.SlideIn();
  } else {
    left.SlideOut();
  }
  if (back->x + back->xs - kScreenWidth >= 5) {
    right.SlideIn();
  } else {
    right.SlideOut();
  }
}

// Placed from the loaded position each time, so rounding does not add up. The offset moves the
// left arrow rightwards and the right arrow leftwards.
void UILevelMenu::PlaceArrows() {
  if (UIWnd* arrow = FindChild("LeftArrow"))
    arrow->MoveBy(arrow->loadedX + left.Offset() - arrow->x, 0);
  if (UIWnd* arrow = FindChild("RightArrow"))
    arrow->MoveBy(arrow->loadedX - right.Offset() - arrow->x, 0);
}

// Once the flight is over, the path's end is moved to the button's present centre, so the glow
// stays on the button when the map scrolls. During the scroll and the flight the path is left
// alone.
void UILevelMenu::KeepGlowOnButton() {
  if (!unlockEffect || !unlocking || unlockPhase == kScrolling || unlockEffect->IsFlying() ||
      unlockEffect->Path().empty())
    return;
  std::vector<BezierRecord> path = unlockEffect->Path();
  path.back().x = unlocking->x + unlocking->xs / 2.0f;
  path.back().y = unlocking->y + unlocking->ys / 2.0f;
  unlockEffect->SetPath(path.data(), static_cast<int32_t>(path.size()));
  unlockEffect->SetPosition(path.back().x, path.back().y);
}

int UILevelMenu::Update(int dt) {
  if (unlockEffect) unlockEffect->Update(static_cast<float>(dt));
  if (unlockPhase == kScrolling && unlocking && Frame()) {
    const int d = CentreDistance(unlocking);
    bool arrived = true;
    if (std::abs(d) > 2) {
      // A distance of 0 at the start means the button already stands there.
      const float share = unlockDistance != 0 ? static_cast<float>(d) / unlockDistance : 1.0f;
      // Slow at both ends and fastest halfway: a share of 1 or 0 gives about 1 pixel per update,
      // 0.5 gives 15. The rounded step does not fall to 0 on the way, so the scroll cannot stall.
      const float speed = std::cos((0.5f - share) * 3.0f) * 15.0f;
      const int step = static_cast<int>(std::lround((d > 0 ? 1.0f : -1.0f) * speed));
      // A map that can scroll no further also counts as arrived; otherwise a button near the map's
      // edge would hold the show for ever.
      arrived = unlockDistance == 0 || !ScrollFrame(step);
    } else {
      ScrollFrame(d);
    }
    if (arrived) {
      unlockPhase = kFlying;
      unlockTimer.StartPeriod(kUnlockFlyMs);
      if (unlockEffect) {
        // The centre is read only now that the scrolling has stopped. The flight takes 1550 ms and
        // the phase 2000, so the effect lands before the button opens.
        const float cx = unlocking->x + unlocking->xs / 2.0f,
                    cy = unlocking->y + unlocking->ys / 2.0f;
        const BezierRecord path[2] = {{0.0f, 0.0f, 467.0f, 39.0f},
                                      {-100.0f, (cy - 39.0f) / 2.0f + 39.0f, cx, cy}};
        unlockEffect->SetPath(path, 2);
        unlockEffect->SetDuration(1550);
        unlockEffect->SetStopAtEnd(false);
        unlockEffect->Start();
      }
    }
  }
  if (unlockPhase != kNoUnlock) {
    // While the map still scrolls, the timer's result changes nothing; only the flying and
    // appearing phases end by it.
    if (unlockTimer.Update(dt)) {
      if (unlockPhase == kFlying) {
        unlockPhase = kAppearing;
        UpdateArrows();
        unlockTimer.StartPeriod(kUnlockAppearMs);
        if (unlocking) unlocking->Start(0, 2, 0);
      } else if (unlockPhase == kAppearing) {
        unlockPhase = kNoUnlock;
      }
    }
  } else {
    doubleClick.Update(dt);
    // The nearer the pointer is to the edge, the faster the map moves: at 10 it is (50 - 10) / 2 =
    // 20 pixels per update, at 1000 it is -13.
    if (pointerX < kEdge) {
      ScrollFrame((kEdge - pointerX) / 2);
    } else if (pointerX > kScreenWidth - kEdge) {
      ScrollFrame((kScreenWidth - kEdge - pointerX) / 2);
    }
    left.Step(dt);
    right.Step(dt);
    PlaceArrows();
  }
  KeepGlowOnButton();
  return UIWnd::Update(dt);
}

int UILevelMenu::Draw() {
  if (UIWnd::Draw()) return 1;
  // Drawn after the windows, so the effect passes over the map and its buttons.
  if (unlockEffect) unlockEffect->Draw();
  return 0;
}

int UILevelMenu::OnKeyDown(uint32_t key, int64_t lParam) {
  if (unlockPhase != kNoUnlock) return 0;
  // Accepted only while the menu is fully shown, so a fade already under way keeps its target.
  if (key == flow::kEscape && fadeState == kShown) {
    // Back to the main menu, as the "Menu" button does.
    levelChosen = 0;
    StartFadeOut();
    return 1;
  }
  return UIWnd::OnKeyDown(key, lParam);
}

int UILevelMenu::OnKeyUp(uint32_t key, int64_t lParam) {
  if (unlockPhase != kNoUnlock) return 0;
  return UIWnd::OnKeyUp(key, lParam);
}

void UILevelMenu::ShowInfo(UILevelMenuButton* button) {
  if (!info || !button) return;
  const int px = button->x + button->xs / 2 - info->xs / 2;
  // Buttons in the upper part of the screen get the panel below them, the others above. At y = 300
  // a panel 120 high goes to 220; at y = 100 a button 160 wide puts it at 260.
  const int py = button->y >= 200 ? button->y - static_cast<int>(info->ys / 1.5)
                                  : button->y + button->xs / 4 + info->ys;
  const ModeProgress& mode = GetPlayerProfile().Current();
  const int level = button->level;
  const int score = IsLevelNumber(level) ? mode.sl[level - 1] : 0;
  const int seconds = IsLevelNumber(level) ? mode.t[level - 1] : 0;
  info->Show(button->label, score, seconds, px, py);
}

int UILevelMenu::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (unlockPhase != kNoUnlock) return 0;
  UIWnd* before = ActiveChild();
  SelectChildAt(lParam);
  UIWnd* active = ActiveChild();
  if (active != before && info) info->FadeOut();
  UIWnd* frame = Frame();
  if (active && active == frame) {
    // The level button under the pointer. An open one takes the hover and
    // shows its panel; a locked one behind a star gate shows its panel
    // alone (the stars it needs) and takes nothing; any other locked one
    // is not there for the pointer.
    const int px = platform::PointX(lParam), py = platform::PointY(lParam);
    UILevelMenuButton* under = nullptr;
    // The first button hit wins. Locked buttons count only if they have a star gate.
    for (int i = 0; i < frame->GetChildCount(); ++i) {
      auto* button = dynamic_cast<UILevelMenuButton*>(frame->PeekChild(i));
      if (button && (!button->Locked() || StarGate(button->label) > 0) && button->HitTest(px, py)) {
        under = button;
        break;
      }
    }
    UILevelMenuButton* taking = under && !under->Locked() ? under : nullptr;
    for (int i = 0; i < frame->GetChildCount(); ++i) {
      auto* button = dynamic_cast<UILevelMenuButton*>(frame->PeekChild(i));
      if (!button || button->Locked()) continue;
      // Every open button is brought to the right state, so the one just left returns to normal; a
      // pressed button keeps its press.
      const int wanted = button == taking ? kWndStateActive : kWndStateNormal;
      if (button->state != wanted && button->state != kWndStatePress) {
        button->SetState(wanted);
        button->UpdateSelection();
      }
    }
    // Acts only on a change, or each pointer move over the same button would restart the panel's
    // fade.
    if (under != hovered) {
      hovered = under;
      if (under) {
        ShowInfo(under);
      } else if (info) {
        info->FadeOut();
      }
    }
    // Set anew on each move: over a locked button or between buttons it stays -1, and no button is
    // active.
    frame->activeChild = -1;
    for (int i = 0; i < frame->GetChildCount(); ++i) {
      if (taking && frame->PeekChild(i) == taking) frame->activeChild = i;
    }
    if (taking) taking->OnMouseMove(wParam, lParam);
  } else if (active) {
    active->OnMouseMove(wParam, lParam);
  }
  // Kept for the edge scrolling in Update. The cap limits the speed at the right edge to 25 pixels
  // per update.
  pointerX = std::min(platform::PointX(lParam), kScreenWidth);
  pointerY = platform::PointY(lParam);
  return 0;
}

// Also starts the double-click window, both by message time and by the frame timer. A time of 0
// marks the message time as unavailable.
void UILevelMenu::Select(UILevelMenuButton* button) {
  if (selected) selected->Start(0, 0, 0);
  button->Start(1, 0, 0);
  selected = button;
  doubleClick.StartPeriod(kDoubleClickMs);
  if (!appGetMessageTime(selectedAtMs)) selectedAtMs = 0;
}

bool UILevelMenu::SecondClick() const {
  uint64_t now = 0;
  // Message times are preferred: clicks at 5000 and 5250 are a pair, 5000 and 5300 are not. The
  // first comparison keeps the unsigned difference from wrapping. Without message times the timer
  // stepped in Update decides.
  if (selectedAtMs != 0 && appGetMessageTime(now))
    return now >= selectedAtMs && now - selectedAtMs < static_cast<uint64_t>(kDoubleClickMs);
  return !doubleClick.IsFinished();
}

// Writes level and label to the profile before the fade starts, so they are in place when
// OnFadeOutDone starts the level. The check of fadeState keeps a second call from doing this again
// during the fade.
void UILevelMenu::StartSelectedLevel() {
  if (fadeState != kShown || !selected) return;
  PlayerProfile& profile = GetPlayerProfile();
  if (IsLevelNumber(selected->level)) profile.SetLevel(selected->level, false);
  profile.SetLevelLabel(selected->label, false);
  levelChosen = 1;
  StartFadeOut();
}

int UILevelMenu::OnClick(UIWnd* sender) {
  if (fadeState != kShown) return UIMenuWithFade::OnClick(sender);
  if (Named(sender, "Play")) {
    StartSelectedLevel();
    return 1;
  }
  if (Named(sender, "Menu")) {
    levelChosen = 0;
    StartFadeOut();
    return 1;
  }
  if (Named(sender, "Prev") || Named(sender, "Next")) return 1;
  if (Named(sender, kButtonName)) {
    auto* button = dynamic_cast<UILevelMenuButton*>(sender);
    // Clicks on locked or empty buttons are used up here without any effect.
    if (!button || button->Locked() || !IsLevelNumber(button->level)) return 1;
    if (button == selected && SecondClick()) {
      StartSelectedLevel();
    } else {
      Select(button);
    }
    return 1;
  }
  // Refreshes the arrows and, unlike the names above, still passes the click on to the base class.
  if (Named(sender, "ScrollFrame")) {
    UpdateArrows();
  } else if (sender) {
    // A click between the buttons or on an arrow is no problem: a note in
    // the log, not a line on the terminal.
    LogPrintf("Level menu: click of \"%s\"", sender->GetName().c_str());
  }
  return UIMenuWithFade::OnClick(sender);
}

// The next screen is chosen only now, after the fade: levelChosen is 1 from StartSelectedLevel and
// 0 from "Menu" or Escape.
void UILevelMenu::OnFadeOutDone() {
  if (levelChosen) {
    StartChosenLevel();
  } else {
    ShowMainMenu();
  }
}

}  // namespace Menu
