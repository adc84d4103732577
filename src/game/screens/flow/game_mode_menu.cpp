/*
 * Runs the dialog in which the player picks a game mode. Load builds one switch, name and
 * description per mode and sets the switches from the profile. The switches themselves hold the
 * pending choice: a click moves it through SelectMode, and ChosenMode reads it back when "ModeOk"
 * is pressed. Only then is the profile touched, so "ModeCancel" leaves it as it was.
 */
#include "game/screens/flow/game_mode_menu.h"

#include <string>

#include "engine/core/base/text.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/widgets/switch_base.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/progress/player_profile.h"
#include "game/screens/flow/flow_common.h"

namespace Menu {

using flow::kEnter;
using flow::kEscape;
using flow::Named;

namespace {

// A switch shows one position at a time, its active child; other toggles
// carry their position as their value.
int ModeTogglePosition(UIWnd* toggle) {
  if (dynamic_cast<UISwitchBase*>(toggle)) return toggle->activeChild;
  return toggle->GetValue() >= 0.5f ? 1 : 0;
}

// A position outside the switch's children is ignored. The child that becomes active takes over
// the toggle's state, so the new picture matches the one it replaces.
void SetModeTogglePosition(UIWnd* toggle, int position) {
  if (dynamic_cast<UISwitchBase*>(toggle)) {
    if (position < 0 || position >= toggle->GetChildCount()) return;
    toggle->activeChild = position;
    if (UIWnd* shown = toggle->ActiveChild()) shown->state = toggle->state;
  } else {
    toggle->SetValue(static_cast<float>(position));
  }
}

}  // namespace

UIGameModeMenu* UIGameModeMenu::Create(PlayerProfile* profile) {
  auto* menu = new UIGameModeMenu(profile);
  menu->Load(kGameModeMenuFile, "Main");
  return menu;
}

void UIGameModeMenu::Load(const char* iniFile, const char* sectionName) {
  LoadDialog(iniFile, sectionName, "");
  for (const char* name : {"Frame", "Title", "ModeOk", "ModeCancel"})
    LoadChildWindow(this, iniFile, name, 1);
  for (int mode = 0; mode < kGameModeCount; ++mode) {
    const std::string name = GetGameModeName(mode);
    LoadChildWindow(this, iniFile, (name + "Str").c_str(), 1);
    LoadChildWindow(this, iniFile, (name + "Description").c_str(), 1);
    LoadChildWindow(this, iniFile, name.c_str(), 1);
  }
  // The board under everything, loaded last so that it is drawn first: the
  // menu behind the dialog never shows through its texts.
  LoadChildWindow(this, iniFile, "Board", 1);
  // Needs the mode toggles loaded above, since SelectMode finds them by name.
  if (profile) SelectMode(profile->mode);
}

void UIGameModeMenu::SelectMode(int mode) {
  for (int i = 0; i < kGameModeCount; ++i) {
    if (UIWnd* toggle = FindChild(GetGameModeName(i))) {
      SetModeTogglePosition(toggle, i == mode ? 1 : 0);
      toggle->UpdateSelection();
    }
  }
}

// The lowest mode whose toggle stands at 1 wins; toggles that were not loaded are skipped.
int UIGameModeMenu::ChosenMode() const {
  for (int i = 0; i < kGameModeCount; ++i) {
    UIWnd* toggle = FindChild(GetGameModeName(i));
    if (toggle && ModeTogglePosition(toggle) == 1) return i;
  }
  return -1;
}

int UIGameModeMenu::OnClick(UIWnd* sender) {
  if (Named(sender, "ModeOk")) {
    const int mode = ChosenMode();
    if (profile && mode >= 0) {
      // The first confirmation is saved even when the mode stays the same.
      if (!profile->isChooseMode) {
        profile->isChooseMode = true;
        profile->SaveProfile(kProfileOptions);
      }
      if (mode != profile->mode) profile->SelectMode(mode);
    }
    // Zero makes the level menu's next Load take its remembered total from the profile again.
    SetGlobalMapStarTotal(0);
  } else if (!Named(sender, "ModeCancel") && sender) {
    // A result of kGameModeCount or more counts as no mode, and the switches stay as they are.
    const int mode = FindGameMode(sender->GetName().c_str());
    if (mode < kGameModeCount) SelectMode(mode);
  }
  for (const char* name : {"DialogYes", "DialogNo", "DialogCancel"}) {
    if (Named(sender, name)) {
      Close(sender);
      return 1;
    }
  }
  return UIWnd::OnClick(sender);
}

int UIGameModeMenu::OnKeyDown(uint32_t key, int64_t lParam) {
  const char* name = key == kEnter ? "ModeOk" : key == kEscape ? "ModeCancel" : nullptr;
  if (name && PressShown(FindChild(name))) return 1;
  return UIDialog::OnKeyDown(key, lParam);
}

int UIGameModeMenu::OnMouseMove(uint64_t wParam, int64_t lParam) {
  SelectChildAt(lParam);
  if (UIWnd* active = ActiveChild()) active->OnMouseMove(wParam, lParam);
  return UIDialog::OnMouseMove(wParam, lParam);
}

int UIGameModeMenu::Draw() {
  UIDialog::Draw();
  // With n children the indices run from n - 1 down to 0, so the child loaded first is painted
  // last.
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    const DrawCapture::OwnerScope owner({PeekChild(i), DrawOwnerKind::kWindow});
    PeekChild(i)->Draw();
  }
  return 0;
}

}  // namespace Menu
