/*
 * Keeps a row of value widgets, one per resource kind, in step with the level's store and animates
 * what changes. Game events reach OnEvent, which has Refresh copy the store's figures into the
 * widgets and starts a swell or pulse on the kind concerned; each widget advances its own timers
 * in Update and turns them into scales in Draw. Widgets are looked up by the kind's name at each
 * use, so a missing one is simply skipped. The active flag decides whether moving the mouse opens
 * hints.
 */
#include "game/screens/hud/resource_interface.h"

#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/fonts/font_text.h"
#include "engine/ui/core/hint.h"
#include "engine/ui/core/layout_base.h"
#include "engine/ui/screen_layout.h"
#include "game/rules/resource_store.h"
#include "platform/window/input_codes.h"

namespace Interface {

namespace {

constexpr float kNumberPeak = 2.0f, kIncomeBase = 0.75f;
constexpr int kPulseMs = 300, kPulseRuns = 3, kPulsePauseMs = 25;

// Colour from the first argument, opacity from the second: 0xFF0F9202 with a window colour of
// 0x80FFFFFF gives 0x800F9202. The tints thus fade together with the widget.
uint32_t WithAlpha(uint32_t rgb, uint32_t windowColour) {
  return (rgb & 0x00FFFFFFu) | (windowColour & 0xFF000000u);
}

}  // namespace

UIResourceValue::UIResourceValue() {
  // A swell must run once and then finish, because Draw goes back to the plain size and colour
  // only when the timer reports its end.
  numberBump.restartOnEnd = false;
  incomeBump.restartOnEnd = false;
  imagePulse.Setup(kPulseMs, kPulseRuns, kPulsePauseMs, 1.0f, 1.5f);
}

void UIResourceValue::Load(const char* iniFile, const char* sectionName) {
  UIWndSprite::Load(iniFile, sectionName);
  numberX = GetIniInt(iniFile, sectionName, "numberX", 0);
  numberY = GetIniInt(iniFile, sectionName, "numberY", 0);
  imageX = GetIniInt(iniFile, sectionName, "imageX", 0);
  imageY = GetIniInt(iniFile, sectionName, "imageY", 0);
  // Every value of the panel shows the same hint window.
  LoadChildWindow(this, iniFile, "Hint", 1);
}

void UIResourceValue::Reset() {
  numberBump.StartBump(1.0f, kNumberPeak);
}

void UIResourceValue::BumpIncome() {
  incomeBump.StartBump(kIncomeBase, kNumberPeak);
}

void UIResourceValue::PulseImage() {
  imagePulse.Start();
}

Core::UIHint* UIResourceValue::Hint() const {
  // The hint is found by position, not by name, so it has to stay the first child. A child of
  // another type gives null, and callers test for that.
  return dynamic_cast<Core::UIHint*>(PeekChild(0));
}

uint32_t UIResourceValue::SwellColour() const {
  // A negative maximum means no limit and stays green. Reaching the limit already counts as full:
  // with a maximum of 30, 29 is green and 30 is red.
  return maximum < 0 || value < maximum ? kBelowMaximum : kAtMaximum;
}

int UIResourceValue::Update(int dt) {
  numberBump.Update(dt);
  imagePulse.Update(dt);
  incomeBump.Update(dt);
  return UIWnd::Update(dt);
}

int UIResourceValue::Draw() {
  if (IsHidden()) return 0;
  const DrawState drawn = WidgetDrawState(colour);
  if (CSprite* picture = sprites[0]) {
    const int w = picture->GetWidth(), h = picture->GetHeight();
    const float scale = imagePulse.IsFinished() ? 1.0f : imagePulse.GetValue();
    // The centre is worked out from the unscaled size so that the picture grows evenly around it.
    // A picture 40 wide at 100 has its centre at 120; at scale 1.5 it is 60 wide and spans 90 to
    // 150.
    const float cx = static_cast<float>(x + imageX + w / 2),
                cy = static_cast<float>(y + imageY + h / 2);
    const float sw = w * scale, sh = h * scale;
    grDrawSpriteF(drawn, cx - sw / 2, cy - sh / 2, sw, sh, picture, 0, 0, w, h,
                  WithAlpha(0xFFFFFF, colour), 0);
  }
  if (font) {
    // numberX counts from the widget's left edge, but numberY from its vertical middle.
    const int numberLeft = x + numberX, middle = y + ys / 2 + numberY;
    if (!numberBump.timer.IsFinished()) {
      const float scale = numberBump.GetValue();
      DrawFontText(drawn, font, numberLeft, middle, scale, scale, Text().c_str(),
                   WithAlpha(SwellColour(), colour), GlyphPage(), 0, 0);
    } else {
      DrawFontText(drawn, font, numberLeft, middle, 1.0f, 1.0f, Text().c_str(), colour, GlyphPage(),
                   0, 0);
    }
    if (!incomeText.empty()) {
      const bool bumping = !incomeBump.timer.IsFinished();
      // At rest the income stands at 0.8, while its swell begins at 0.75. The swell is green
      // whatever the amount, since the maximum plays no part here.
      const float scale = bumping ? incomeBump.GetValue() : kIncomeScale;
      DrawFontText(drawn, font, numberLeft + 10, middle + 1, scale, scale, incomeText.c_str(),
                   bumping ? WithAlpha(kBelowMaximum, colour) : colour, GlyphPage(), -1, 0);
    }
  }
  // The hint over everything.
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    // Children are drawn from last to first, which puts the first one on top. A nonzero result
    // from a child ends the drawing and is passed on as 1.
    if (UIWnd* child = PeekChild(i); child && child->Draw()) return 1;
  }
  return 0;
}

void UIResourceInterface::Load(const char* iniFile, const char* /*section*/) {
  if (!LoadChildWindow(this, iniFile, "ResourcesBox", 0)) return;
  // Only a layout holds the values it arranges as references: any other
  // window would own them beside this panel, and they would be destroyed
  // twice. The values then stay where their own sections put them.
  auto* box = dynamic_cast<Core::UILayoutBase*>(FindChild("ResourcesBox"));
  for (int kind = 0; kind < kResourceKindCount; ++kind) {
    UIWnd* value = LoadChildWindow(this, iniFile, ResourceNames::GetName(kind), 0);
    if (!value) continue;
    value->SetTextUtf8("0");
    value->SetHidden(true);
    if (box) box->AddChild(value);
  }
}

UIResourceValue* UIResourceInterface::Value(int kind) const {
  // The range test lets OnEvent pass an event's kind straight in: a kind outside the table gives
  // null instead of a read past the names.
  if (kind < 0 || kind >= kResourceKindCount) return nullptr;
  return dynamic_cast<UIResourceValue*>(FindChild(ResourceNames::GetName(kind)));
}

void UIResourceInterface::Refresh() {
  ResourceStore* store = GetResourceStore();
  if (!store) return;
  for (int kind = 0; kind < kResourceKindCount; ++kind) {
    UIResourceValue* value = Value(kind);
    if (!value) continue;
    // Only kinds with the hide flag have their visibility set here; the others keep whatever they
    // have.
    if (kindHidesUntilShown[kind]) value->SetHidden(kindShown[kind] == 0);
    value->value = store->amounts[kind];
    value->SetTextF("%d", store->amounts[kind]);
    if (kind != kResourceWorker) {
      std::string income = "(+" + std::to_string(store->income[kind]) + ")";
      // The text is plain ASCII, so copying it character by character into UTF-16 is exact: an
      // income of 5 becomes "(+5)".
      value->incomeText.assign(income.begin(), income.end());
    }
    // The maximum as it stands now: the warehouse raises it during the level.
    value->maximum = store->GetMax(kind);
  }
  // The box arranges its values last, after their visibility and texts have been settled above.
  if (UIWnd* box = FindChild("ResourcesBox")) box->Reset();
}

void UIResourceInterface::HideHints() {
  for (int kind = 0; kind < kResourceKindCount; ++kind) {
    UIResourceValue* value = Value(kind);
    if (Core::UIHint* hint = value ? value->Hint() : nullptr) hint->Hide();
  }
}

// fadeInState goes from 1 (held invisible) to 2 (fading) to 3 (done), and Update moves it on
// whenever the timer's period ends. Calling this again starts over from the invisible stage.
void UIResourceInterface::StartFadeIn() {
  fadeInState = 1;
  fadeInTimer.StartPeriod(kHiddenMs);
  SetAlpha(0);
}

int UIResourceInterface::Update(int dt) {
  if (fadeInTimer.Update(dt)) {
    if (fadeInState == 1) {
      fadeInState = 2;
      fadeInTimer.StartPeriod(kFadeMs);
    } else if (fadeInState == 2) {
      fadeInState = 3;
      // Full opacity is set outright, because the last fading step may have stopped short of it.
      SetAlpha(255);
    }
  }
  // Half of the fade gives 127. The state is tested after the switch above, so the first fading
  // step already uses the new period.
  if (fadeInState == 2) SetAlpha(static_cast<int>(fadeInTimer.GetProgress() * 255.0f));
  return UIWnd::Update(dt);
}

int UIResourceInterface::Draw() {
  if (IsHidden()) return 0;
  return UIWnd::Draw();
}

int UIResourceInterface::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (active) {
    const int px = platform::PointX(lParam), py = platform::PointY(lParam);
    // Each move visits all kinds, so the hint of the value just left closes on the same move that
    // opens the next one.
    for (int kind = 0; kind < kResourceKindCount; ++kind) {
      UIResourceValue* value = Value(kind);
      Core::UIHint* hint = value ? value->Hint() : nullptr;
      if (!hint) continue;
      if (value->HitTest(px, py)) {
        // A hint that is already open is left alone rather than shown anew on each move.
        if (hint->hintState == Core::UIHint::kHidden)
          hint->Show(ResourceNames::GetBonusTitle(kind));
      } else {
        hint->Hide();
      }
    }
  }
  SelectChildAt(lParam);
  return UIWnd::OnMouseMove(wParam, lParam);
}

void UIResourceInterface::OnEvent(const GameEvent& event) {
  switch (event.id) {
    case kEventLevelStarted:
      HideHints();
      // The flags must be set before Refresh, which reads them to decide what is hidden.
      for (int32_t& shown : kindShown) shown = 1;
      Refresh();
      active = 1;
      break;
    case kEventSelectionCleared:
      active = 0;
      HideHints();
      break;
    case kEventBookToggled:
      HideHints();
      break;
    case kEventActionCompleted:
    case kEventBuildingUpgraded:
    case kEventBuildingBuilt:
    case kEventStoreChanged:
      Refresh();
      break;
    case kEventSourceHarvested:
      // The kind indexes an array here, so it is checked first. The cases that only call Value
      // rely on the check made there.
      if (event.kind >= 0 && event.kind < kResourceKindCount) kindShown[event.kind] = 1;
      Refresh();
      break;
    case kEventIncomeChanged:
      Refresh();
      if (UIResourceValue* value = Value(event.kind)) value->BumpIncome();
      break;
    case kEventResourcesAdded:
      // The figures are refreshed here only for a kind that was not shown yet; otherwise this
      // event just starts the swell.
      if (event.kind >= 0 && event.kind < kResourceKindCount && !kindShown[event.kind]) {
        kindShown[event.kind] = 1;
        Refresh();
      }
      // On a value widget Reset starts the number's swell; it does not clear the amount.
      if (UIResourceValue* value = Value(event.kind)) value->Reset();
      break;
    case kEventSourcesHighlighted:
      if (UIResourceValue* value = Value(event.kind)) value->PulseImage();
      break;
    case kEventMinuteTimeChanged:
      Refresh();
      break;
    default:
      break;
  }
}

}  // namespace Interface
