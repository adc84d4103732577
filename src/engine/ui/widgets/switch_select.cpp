/*
 * Puts two arrow windows at the sides of a switch and fits its positions into the room between
 * them. The arrows are members outside the child list, so loading, moving, drawing and state
 * changes have to be passed to them by hand. Input picks an arrow through TargetArrow, plays the
 * press or release on it as Enter, and the switch then selects the next or previous position.
 */
#include "engine/ui/widgets/switch_select.h"

#include <string>

#include "engine/render/fonts/font_manager.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/widgets/edit_keys.h"
#include "platform/window/input_codes.h"

void UISwitchSelect::Load(const char* file, const char* sectionName) {
  UIWndButtonIE::Load(file, sectionName);
  // The arrows come before the positions because AddChild subtracts their widths.
  LoadArrow(leftArrow, "left", false);
  LoadArrow(rightArrow, "right", true);
  for (const std::string& name : PositionSections(iniFile.c_str(), section.c_str())) {
    auto* position = new UIWndSprite;
    // Loaded before it is added: AddChild shifts the loaded offset and replaces the size, and a
    // later load would undo that.
    position->Load(iniFile.c_str(), name.c_str());
    AddChild(position);
  }
}

void UISwitchSelect::LoadArrow(UIWndSprite& arrow, const char* arrowSection, bool fromRightEdge) {
  arrow.Load(iniFile.c_str(), arrowSection);
  // For a switch at 100, 200 wide, with an arrow 20 wide, the right arrow starts from 280, so a
  // key of 0 puts it flush with the edge.
  const int left = fromRightEdge ? x + xs - arrow.xs : x;
  arrow.x = static_cast<int16_t>(arrow.x + left);
  arrow.y = static_cast<int16_t>(arrow.y + y);
  if (!arrow.font) arrow.font = RetainFont(font);
  arrow.state = kWndStateNormal;
  arrow.listener = this;
}

UIWndSprite* UISwitchSelect::TargetArrow(uint32_t key, int64_t lParam) {
  if (key == platform::kKeyRight) return &rightArrow;
  if (key == platform::kKeyLeft) return &leftArrow;
  if (key != platform::kKeyMouseLeft) return nullptr;
  const int px = platform::PointX(lParam), py = platform::PointY(lParam);
  // Where the arrows overlap, the right one wins.
  if (rightArrow.HitTest(px, py)) return &rightArrow;
  if (leftArrow.HitTest(px, py)) return &leftArrow;
  return nullptr;
}

int UISwitchSelect::OnKeyDown(uint32_t key, int64_t lParam) {
  if (EffectBlocksInput()) return 1;
  if (state != kWndStateActive) return 0;
  // The arrow shows its press as if it had Enter.
  if (UIWndSprite* arrow = TargetArrow(key, lParam)) arrow->OnKeyDown(platform::kKeyReturn, lParam);
  return UISwitchBase::OnKeyDown(key, lParam);
}

int UISwitchSelect::OnKeyUp(uint32_t key, int64_t lParam) {
  if (UIIsEditMode()) return UiEditKeys(this, key, lParam);
  if (EffectBlocksInput()) return 1;
  if (state != kWndStatePress) return 0;
  UIWndSprite* arrow = TargetArrow(key, lParam);
  // Enter, or a button released away from both arrows, follows the plain switch and moves to the
  // next position.
  if (!arrow) return UISwitchBase::OnKeyUp(key, lParam);
  arrow->OnKeyUp(platform::kKeyReturn, lParam);
  return arrow == &rightArrow ? SelectNext() : SelectPrevious();
}

int UISwitchSelect::MoveBy(int dx, int dy) {
  // The base moves the switch and its children; without these calls the arrows would stay behind.
  leftArrow.MoveBy(dx, dy);
  rightArrow.MoveBy(dx, dy);
  return UIWnd::MoveBy(dx, dy);
}

int UISwitchSelect::Draw() {
  if (IsHidden()) return 0;
  if (EffectBlocksInput()) return 1;
  // Copied at each draw so that the arrows follow a colour change of the switch.
  leftArrow.colour = colour;
  rightArrow.colour = colour;
  UIWndButtonIE::Draw();
  leftArrow.Draw();
  rightArrow.Draw();
  UIWnd* shown = ActiveChild();
  return shown ? shown->Draw() : 0;
}

UIWnd* UISwitchSelect::AddChild(UIWnd* window) {
  if (!UIWnd::AddChild(window)) return nullptr;
  // In a switch at 100, 200 wide, with arrows of 20 each, the position becomes 160 wide and starts
  // at 120 plus its own offset. A window the base refuses is left unchanged.
  window->xs = static_cast<int16_t>(xs - rightArrow.xs - leftArrow.xs);
  window->ys = ys;
  window->x = static_cast<int16_t>(window->x + x + leftArrow.xs);
  window->y = static_cast<int16_t>(window->y + y);
  window->state = kWndStateNormal;
  return window;
}

void UISwitchSelect::SetState(int newState) {
  UISwitchBase::SetState(newState);
  // Hidden positions are not touched here; SelectPosition gives them the state when they are
  // shown.
  if (UIWnd* shown = ActiveChild()) shown->state = static_cast<uint8_t>(newState);
  leftArrow.state = static_cast<uint8_t>(newState);
  rightArrow.state = static_cast<uint8_t>(newState);
}
