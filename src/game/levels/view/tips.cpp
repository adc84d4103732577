/*
 * Turns game events into tutorial tips. An event goes through the level's sequence, which picks a
 * tip that has not been shown; the tip's window is then built from the ini file and its arrow
 * placed beside the target. The state field holds the tip's number, or kNoTip while none shows,
 * and input, update and drawing all depend on it. The shown marks keep the sequences from
 * repeating a tip, and the box in the tip's window can switch off all later ones.
 */
#include "game/levels/view/tips.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "game/levels/level_controllers.h"
#include "game/levels/view/view_common.h"
#include "game/levels/view/view_links.h"
#include "game/map/map.h"
#include "game/map/map_object.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/text_buffers.h"
#include "platform/window/input_codes.h"

namespace Game {

using view::kFlagClickable;
using view::PointOf;

namespace {

constexpr float kPi = 3.14159f;
constexpr int32_t kBobPeriodMs = 2000;
constexpr float kBobRange = 6.28318f;
constexpr int kArrowGap = 50;
constexpr int kMustClickShift = 50;
constexpr int kScreenMiddleX = 512;
constexpr char kArrowAnimation[] = "ObjectHint_Arrow";
constexpr int32_t kShownCountLimitMs = 60000;

constexpr NameId kTipTargets[kTipCount] = {
    NameIdOf("Food3"),
    NameIdOf("Totem_Air1"),
    0,
    0,
    NameIdOf("OreGenerator1"),
    0,
    NameIdOf("BonusPlace1"),
    NameIdOf("FoodGenerator1"),
    NameIdOf("Barn1"),
    NameIdOf("WarriorHut1"),
    NameIdOf("GoldMine1"),
    NameIdOf("CaveBlock21"),
    NameIdOf("Ore5"),
    NameIdOf("MoneyChanger1"),
    0,
};

// Null for tag 0, without a map, and when no object carries the tag, so callers need one test
// only.
Map::cObject* FindTarget(NameId tag) {
  cMap* map = GetMap();
  return map && tag ? map->FindByTagId(tag) : nullptr;
}

}  // namespace

NameId GetTipTarget(int tip) {
  return tip >= 0 && tip < kTipCount ? kTipTargets[tip] : 0;
}

// For example, 180 gives about 3.14 and mirrors the arrow, while -90 becomes 270 degrees, about
// 4.71, and does not mirror it.
void TipArrow::SetAngle(int degrees) {
  int d = degrees;
  if (d < 0) {
    d += 360;
  } else if (d > 360) {
    d -= 360;
  }
  angle = static_cast<float>(d) * kPi / 180.0f;
  mirrored = degrees >= 46 && degrees <= 224;
}

cTips::cTips() {
  bob.SetFlags(cPeriodTimer::kRepeat, true);
  bob.StartPeriod(kBobPeriodMs);
  if (Core::cAnimationManager* catalogue = Core::GetAnimationManager()) {
    if (const Core::cAnimation* source = catalogue->Get(kArrowAnimation))
      arrowAnimation.Assign(*source);
  }
}

cTips::~cTips() = default;

void cTips::ClearWindow() {
  while (GetChildCount() > 0) RemoveChild(PeekChild(0));
}

void cTips::LoadTip(int n) {
  state = n;
  // Marked as soon as it loads, so a tip that is closed or removed early still counts as shown.
  if (n >= 0 && n < kTipCount) shown[n] = 1;
  ClearWindow();
  Load(kTipsFile, "Main");
  LabelBuffer text, tip;
  // The ini sections count from 1: tip 0 reads Text1 and Tip1.
  text.AppendFormat("Text%d", n + 1);
  tip.AppendFormat("Tip%d", n + 1);
  for (const char* section : {"Tips", "TipsStr", "OK", text.c_str(), "Back"})
    LoadChildWindow(this, kTipsFile, section, 0);
  // The box starts unticked; CloseTip reads any other value as the wish to see no more tips.
  if (UIWnd* box = FindChild("Tips")) box->SetValue(0.0f);
  mustClick = GetIniInt(kTipsFile, tip.c_str(), "MustClickOnObject", 0) != 0 ? 1 : 0;
  if (mustClick) {
    // With OK hidden, Enter does not close the tip either, as OnKeyDown looks at the same button.
    if (UIWnd* ok = FindChild("OK")) ok->SetHidden(true);
    for (const char* name : {"Tips", "TipsStr"}) {
      if (UIWnd* child = FindChild(name)) child->MoveBy(0, kMustClickShift);
    }
  }
  const int px = GetIniInt(kTipsFile, tip.c_str(), "x", 0);
  const int py = GetIniInt(kTipsFile, tip.c_str(), "y", 0);
  UIWnd* back = FindChild("Back");
  // A 0 in either coordinate leaves the layout as loaded. Otherwise every child moves by the same
  // offset, so that Back lands on the point: from (100, 80) to (300, 200) all move by (200, 120).
  if (px != 0 && py != 0 && back) {
    const int dx = px - back->x, dy = py - back->y;
    for (int i = 0; i < GetChildCount(); ++i) PeekChild(i)->MoveBy(dx, dy);
  }
  if (GetIniInt(kTipsFile, tip.c_str(), "isArrow", 0) != 0) {
    arrowX = GetIniInt(kTipsFile, tip.c_str(), "arrowX", 0);
    arrowY = GetIniInt(kTipsFile, tip.c_str(), "arrowY", 0);
    arrow.SetAngle(GetIniInt(kTipsFile, tip.c_str(), "angle", 0));
    arrowOn = 1;
  }
}

void cTips::ShowTip(int n, NameId target, int dx, int dy) {
  // Closing comes before the test, because the closed tip's box may have just switched tips off.
  if (IsShown()) CloseTip();
  if (!enabled) return;
  LoadTip(n);
  shownMs = 0;
  if (target) {
    int x = 0, y = 0, w = 0;
    if (const Map::cObject* object = FindTarget(target)) {
      x = static_cast<int>(object->GetX());
      y = static_cast<int>(object->GetY());
      w = object->GetBoundSize().x;
    }
    // The arrow goes on the side with more room. A target at x 600 and 80 wide puts it at 600 - 80
    // - 50 = 470, turned by 180 degrees; one at x 300 puts it at 430 and keeps the angle that
    // LoadTip left.
    if (x >= kScreenMiddleX) {
      arrowX = x - w - kArrowGap;
      arrow.SetAngle(180);
    } else {
      arrowX = x + w + kArrowGap;
    }
    arrowY = y;
    arrowOn = 1;
  }
  // Without a target the offset adds to the arrow position from the ini file.
  arrowX += dx;
  arrowY += dy;
  SendGameEvent(GameEvent(kEventTipShown));
}

void cTips::CloseTip() {
  mustClick = 0;
  if (!IsShown()) return;
  UIWnd* box = FindChild("Tips");
  // The box must be read before ClearWindow takes it out of the window. A window without the box
  // leaves tips enabled.
  enabled = box && box->GetValue() != 0.0f ? 0 : 1;
  ClearWindow();
  // The number is kept for the event, which goes out last, so that its receivers already find no
  // tip shown.
  const int closed = state;
  state = kNoTip;
  arrowOn = 0;
  arrow.SetAngle(0);
  GameEvent event(kEventTipClosed);
  event.value1 = closed;
  event.value2 = enabled ? 0 : 1;
  SendGameEvent(event);
}

// Unlike CloseTip this neither reads the box nor sends an event, so the enabled flag stays as it
// was.
void cTips::RemoveTip() {
  if (!IsShown()) return;
  ClearWindow();
  state = kNoTip;
  mustClick = 0;
  arrowOn = 0;
  arrow.SetAngle(0);
}

bool cTips::ShowOnce(int n) {
  if (shown[n]) return false;
  ShowTip(n, GetTipTarget(n), 0, 0);
  return true;
}

bool cTips::ShowIfReachable(int n) {
  if (shown[n]) return false;
  const Map::cObject* target = FindTarget(GetTipTarget(n));
  // A controller without the IViewWorkers interface counts as reaching nothing, and the tip stays
  // due.
  auto* workers = dynamic_cast<IViewWorkers*>(GetWorkersController());
  if (!target || !workers || !workers->IsReachable(target->GetId())) return false;
  ShowTip(n, GetTipTarget(n), 0, 0);
  return true;
}

void cTips::ShowInTurn(std::initializer_list<int> tips) {
  for (const int n : tips) {
    if (shown[n]) continue;
    ShowIfReachable(n);
    return;
  }
}

// The level's number picks the sequence; levels without a case have none. Within a level the tests
// run in order, and one that shows nothing lets the next one try, so an event shows at most one
// tip of the sequence.
void cTips::RunSequence(const GameEvent& event) {
  const bool personAppeared = event.id == kEventPersonAppeared;
  switch (tipLevel) {
    case 1:
      if (!personAppeared) break;
      if (!shown[0]) {
        // Tip 0 waits until its target can be clicked; until then tip 1 is held back as well.
        const Map::cObject* food = FindTarget(GetTipTarget(0));
        if (food && (food->GetFlags() & kFlagClickable)) ShowOnce(0);
      } else {
        ShowIfReachable(1);
      }
      break;
    case 2:
      if (personAppeared && ShowOnce(2)) break;
      if (event.id == kEventBonusAvailable && ShowOnce(3)) break;
      if (personAppeared && ShowIfReachable(4)) break;
      // Tip 5 follows the finished work on the object that tip 4 points at.
      if (event.id == kEventActionCompleted && event.tag == GetTipTarget(4)) ShowOnce(5);
      break;
    // A later tip of a row waits until the earlier ones have been shown: an
    // earlier tip that cannot be shown yet (its target not reachable) is
    // still due, and the row goes on with it at the next appearance.
    case 3:
      if (personAppeared) ShowInTurn({6, 7});
      break;
    case 4:
      // ShowOnce fails only when tip 8 has been shown before, so tips 9 and 10 start with a later
      // appearance.
      if (personAppeared && !ShowOnce(8)) ShowInTurn({9, 10});
      break;
    case 5:
      if (personAppeared) ShowInTurn({11, 12});
      break;
    case 7:
      if (event.id == kEventActionCompleted) ShowIfReachable(13);
      break;
    default:
      break;
  }
}

void cTips::OnEvent(const GameEvent& event) {
  if (!enabled) return;
  // Ordering the work the tip asks for closes it. If its box switched tips off, the sequence below
  // still runs, but ShowTip shows nothing.
  if (event.id == kEventWorkOrdered && IsShown() && event.tag == Target()) CloseTip();
  RunSequence(event);
  if (event.id == kEventGoldStarLost && !shown[kClockTip]) {
    int dx = 0, dy = 0;
    if (ILevelInterface* hud = GetLevelInterface(); hud && hud->Window()) {
      // The arrow is moved by the gold claw's position in its panel; without the HUD or the claw
      // the offset stays 0.
      const UIWnd* panel = hud->Window()->FindChild("TimeInterface");
      if (const UIWnd* claw = panel ? panel->FindChild("ClawGold") : nullptr) {
        dx = claw->x;
        dy = claw->y;
      }
    }
    ShowTip(kClockTip, 0, dx, dy);
    GetPlayerProfile().exacttip[kClockTip] = 1;
  }
  if (event.id == kEventSelectionCleared) RemoveTip();
}

bool cTips::PanelContains(IntPair point) const {
  UIWnd* back = IsShown() ? FindChild("Back") : nullptr;
  return back && back->HitTest(point.x, point.y);
}

int cTips::OnKeyDown(uint32_t code, int64_t lParam) {
  if (!IsShown()) return 0;
  if (code == platform::kKeyReturn) {
    // Enter answers the OK button; a tip that waits for a click on its
    // object has none and keeps waiting.
    const UIWnd* ok = FindChild("OK");
    if (!ok || ok->IsHidden()) return 0;
    CloseTip();
    return 1;
  }
  if (code != platform::kKeyMouseLeft && code != platform::kKeyMouseRight) return 0;
  const IntPair point = PointOf(lParam);
  if (UIWnd* back = FindChild("Back"); back && back->HitTest(point.x, point.y)) {
    // The press goes to the button under it, also when no move came first
    // (the window's own key handling chooses the child under the pointer).
    UIWnd::OnKeyDown(code, lParam);
    return 1;
  }
  const NameId target = Target();
  // A tip that wants a click but has no target would have nothing to wait for, so it too closes on
  // any press outside its panel.
  if (!mustClick || !target) {
    CloseTip();
    return 1;
  }
  cMap* map = GetMap();
  const Map::cObject* object = map ? map->HitTest(point) : nullptr;
  // A press that misses the target leaves the tip open and is reported as not taken too.
  if (object && object->GetTag() == target) CloseTip();
  return 0;
}

int cTips::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (!IsShown()) return 0;
  // The button under the pointer lights up and takes the next press.
  SelectChildUnderMouse(this, lParam);
  return UIWnd::OnMouseMove(wParam, lParam);
}

int cTips::OnClick(UIWnd* sender) {
  if (sender && sender->GetName() == "OK") CloseTip();
  return UIWnd::OnClick(sender);
}

int cTips::Update(int dt) {
  // A negative step counts as 0, and the limit keeps the counter from overflowing.
  if (IsShown() && shownMs < kShownCountLimitMs) shownMs += std::max(dt, 0);
  bob.Update(dt);
  if (arrowAnimation.Update(dt) && arrowAnimation.HasFlag(Core::cAnimation::isLoop))
    arrowAnimation.SetTime(0);
  return UIWnd::Update(dt);
}

int cTips::Draw() {
  if (!IsShown()) return 0;
  if (arrowOn && arrowAnimation.GetSprite()) {
    // The sine's absolute value gives two swings per period, always to the same side. With
    // amplitude 30 the shift is 0 at 0 ms, 30 at 500 ms and 0 again at 1000 ms.
    const float phase = static_cast<float>(bob.current) / kBobPeriodMs * kBobRange;
    const float b = std::fabs(amplitude * std::sin(phase));
    // The sine part is subtracted because screen y grows downwards while the angle turns upwards.
    const FPoint at{static_cast<float>(arrowX) + b * std::cos(arrow.angle),
                    static_cast<float>(arrowY) - b * std::sin(arrow.angle)};
    arrowAnimation.DrawRotated(arrow.angle, at, arrow.mirrored ? -1.0f : 1.0f, 1.0f);
  }
  return UIWnd::Draw();
}

}  // namespace Game
