/*
 * Loads a list of sprite windows as children and shows one of them at a time. A press is accepted
 * in the active state and marks the switch and its shown child; the release then picks the
 * neighbouring child through SelectPosition, which passes on the state and reports the click.
 * Update advances the clock that derived widgets use for timing.
 */
#include "engine/ui/widgets/switch_base.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/render/fonts/font_manager.h"
#include "engine/ui/ui_ini.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/widgets/edit_keys.h"
#include "platform/window/input_codes.h"

std::vector<std::string> UISwitchBase::PositionSections(const char* file, const char* sectionName) {
  std::vector<std::string> sections;
  // The key is a one-character string whose character runs from '0' to '9'. A gap ends the list:
  // with "0", "1" and "3" present, two sections are returned.
  for (char key[2] = {'0', 0}; key[0] <= '9'; ++key[0]) {
    std::string name = ReadIniText(file, sectionName, key);
    if (name.empty()) break;
    sections.push_back(CutUtf8(std::move(name), kPositionSectionLength));
  }
  return sections;
}

void UISwitchBase::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  for (const std::string& name : PositionSections(iniFile.c_str(), section.c_str())) {
    auto* position = new UIWndSprite;
    AddChild(position);
    position->Load(iniFile.c_str(), name.c_str());
    // Sizes flow both ways: a switch without a width takes it from the first position that has
    // one, and later positions without one take it from the switch. With widths 0, 64 and 0 for
    // switch, "0" and "1", all end at 64.
    if (xs == 0) {
      xs = position->xs;
    } else if (position->xs == 0) {
      position->xs = xs;
    }
    if (ys == 0) {
      ys = position->ys;
    } else if (position->ys == 0) {
      position->ys = ys;
    }
    // Done after the load, which supplies the offset: a key of 5 in a switch at 100 gives 105.
    position->x = static_cast<int16_t>(position->x + x);
    position->y = static_cast<int16_t>(position->y + y);
    if (!position->font) position->font = RetainFont(font);
    position->state = kWndStateNormal;
  }
}

int UISwitchBase::OnKeyDown(uint32_t key, int64_t lParam) {
  if (IsHidden()) return 0;
  if (EffectBlocksInput()) return 1;
  // A key-down repeated while the switch is pressed stops here, so the sound is not played again.
  if (state != kWndStateActive) return 0;
  const bool pressing = (key == platform::kKeyMouseLeft && PointerInside(lParam)) ||
                        key == platform::kKeyReturn || key == platform::kKeyLeft ||
                        key == platform::kKeyRight;
  if (!pressing) return 0;
  state = kWndStatePress;
  PlayStateSound(kWndStateActive, kWndStatePress);
  if (UIWnd* shown = ActiveChild()) shown->state = kWndStatePress;
  return 1;
}

int UISwitchBase::OnKeyUp(uint32_t key, int64_t lParam) {
  if (UIIsEditMode()) return UiEditKeys(this, key, lParam);
  if (IsHidden() || state == kWndStateIgnore) return 0;
  if (EffectBlocksInput()) return 1;
  if (state != kWndStatePress) return 0;
  switch (key) {
    case platform::kKeyReturn:
      // Set before the selection, because SelectPosition copies the state to the newly shown
      // position.
      state = kWndStateActive;
      return SelectNext();
    case platform::kKeyMouseLeft:
      if (!PointerInside(lParam)) return 0;  // stays pressed, reports nothing
      state = kWndStateActive;
      return SelectNext();
    case platform::kKeyRight:
      return SelectNext();
    case platform::kKeyLeft:
      return SelectPrevious();
    default:
      return 0;
  }
}

int UISwitchBase::Update(int elapsedMs) {
  if (IsHidden()) return 0;
  AdvanceClock(elapsedMs);
  UIWnd* shown = ActiveChild();
  return shown ? shown->Update(elapsedMs) : 0;
}

int UISwitchBase::Draw() {
  if (IsHidden()) return 0;
  UIWnd* shown = ActiveChild();
  return shown ? shown->Draw() : 0;
}

int UISwitchBase::SelectNext() {
  const int next = activeChild + 1;
  // With three positions, 2 is followed by 3, which equals the count and wraps to 0.
  return SelectPosition(next == GetChildCount() ? 0 : next);
}

int UISwitchBase::SelectPrevious() {
  // With three positions, 0 wraps back to 2.
  return SelectPosition(activeChild <= 0 ? GetChildCount() - 1 : activeChild - 1);
}

int UISwitchBase::SelectPosition(int index) {
  // The selection comes before the click, so a listener that asks for the active child gets the
  // new one.
  SelectChild(index, 0);
  if (UIWnd* shown = ActiveChild()) shown->state = state;
  return OnClick(this);
}

void UISwitchBase::AdvanceClock(int elapsedMs) {
  // Summed in 64 bits so that it cannot overflow before the clamp: 2147483600 + 100 stops at
  // 2147483647.
  clock = static_cast<int32_t>(
      std::clamp<int64_t>(static_cast<int64_t>(clock) + elapsedMs, INT32_MIN, INT32_MAX));
}
