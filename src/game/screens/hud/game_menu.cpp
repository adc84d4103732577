/*
 * Turns clicks on the pause menu into actions on the level. OnClick either closes the menu or
 * opens one modal dialog, and `pending` notes what a yes would do. While that dialog is open it
 * takes the keys, mouse moves and updates in the menu's place, and its answer comes back to
 * OnClick as a click. CloseMenu then runs the noted action through the callbacks in `gActions`.
 */
#include "game/screens/hud/game_menu.h"

#include "engine/core/base/text.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "game/screens/hud/dialog.h"
#include "game/screens/hud/hud_common.h"

namespace Menu {

using hud::kEscape;
using hud::Named;

namespace {

LevelActions gActions;
QuestionMaker gQuestions = nullptr;

}  // namespace

void SetLevelActions(const LevelActions& actions) {
  gActions = actions;
}

void SetQuestionMaker(QuestionMaker maker) {
  gQuestions = maker;
}

UIGameMenu::UIGameMenu() {
  SetName("GameMenu");
}

UIGameMenu::~UIGameMenu() {
  DropDialog();
}

UIGameMenu* UIGameMenu::Create() {
  auto* menu = new UIGameMenu;
  menu->Load(kGameMenuFile, "Main");
  return menu;
}

void UIGameMenu::Load(const char*, const char*) {
  UIWnd::Load(kGameMenuFile, "Main");
  for (const char* name : {"Continue", "Restart", "Options", "Exit", "lblPause", "Back"})
    LoadChildWindow(this, kGameMenuFile, name, 1);
  SetName("GameMenu");
}

void UIGameMenu::Reset() {
  SetHidden(false);
  pending = kNone;
  // A "yes" of an earlier opening must not count for this one.
  confirmed = 0;
  DropDialog();
  for (int i = 0; i < GetChildCount(); ++i) PeekChild(i)->Reset();
}

void UIGameMenu::DropDialog() {
  // The dialog's answer arrives from inside its own Update, so ownership is released and the
  // framework destroys it later; a plain delete by the unique_ptr would free an object still
  // running.
  if (UIDialog* open = dialog.release()) UIDestroyWindow(open);
}

void UIGameMenu::Ask(const char* question, int action) {
  DropDialog();
  if (gQuestions) dialog.reset(gQuestions(question));
  if (dialog) dialog->listener = this;
  pending = action;
}

void UIGameMenu::CloseMenu() {
  // Taken before the listener is called, so nothing done there can change the choice. The HUD root
  // unblocks itself in that click, before a callback takes the level down. For a confirmed
  // restart: pending is 3, the menu hides, the HUD hears, then `restart` runs.
  const int action = pending;
  SetHidden(true);
  if (listener) listener->OnClick(this);
  if ((action == kExit || action == kAbort) && gActions.leaveToLevelMenu) {
    gActions.leaveToLevelMenu();
  } else if (action == kRestart && gActions.restart) {
    gActions.restart();
  }
}

int UIGameMenu::OnClick(UIWnd* sender) {
  if (Named(sender, "Continue")) {
    pending = kNone;
    CloseMenu();
  } else if (Named(sender, "Exit")) {
    // Exit leaves the level for the map, as Abort does: it asks the level's
    // question; the dialog file's "Exit" question is the main menu's, about
    // leaving the game.
    Ask("Abort", kExit);
  } else if (Named(sender, "Abort")) {
    Ask("Abort", kAbort);
  } else if (Named(sender, "Restart")) {
    Ask("Restart", kRestart);
  } else if (Named(sender, "Options")) {
    DropDialog();
    if (gActions.makeOptions) dialog.reset(gActions.makeOptions());
    if (dialog) dialog->listener = this;
    pending = kOptions;
  } else if (Named(sender, "DialogNo") || Named(sender, "OptionsOk") ||
             Named(sender, "OptionsCancel") || Named(sender, "ScoresOk")) {
    DropDialog();
    pending = kNone;
    return 1;
  } else if (Named(sender, "DialogYes")) {
    DropDialog();
    confirmed = 1;
    CloseMenu();
    return 1;
  }
  return UIWnd::OnClick(sender);
}

int UIGameMenu::OnKeyDown(uint32_t key, int64_t lParam) {
  if (dialog) return dialog->OnKeyDown(key, lParam);
  const int result = UIWnd::OnKeyDown(key, lParam);
  // The base sees the key first and may have hidden the menu by now; closing again would tell the
  // listener twice.
  if (key == kEscape && !IsHidden()) {
    pending = kNone;
    CloseMenu();
    return 1;
  }
  return result;
}

int UIGameMenu::OnKeyUp(uint32_t key, int64_t lParam) {
  if (dialog) return dialog->OnKeyUp(key, lParam);
  return UIWnd::OnKeyUp(key, lParam);
}

int UIGameMenu::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (dialog) return dialog->OnMouseMove(wParam, lParam);
  if (IsHidden()) return 0;
  SelectChildUnderMouse(this, lParam);
  if (UIWnd* active = ActiveChild()) active->OnMouseMove(wParam, lParam);
  return UIWnd::OnMouseMove(wParam, lParam);
}

int UIGameMenu::Update(int dt) {
  if (IsHidden()) return 0;
  if (dialog) {
    // OnClick sets this when "DialogYes" is reported during the Update below, so 1 is returned
    // only for that step. `dialog` may be null afterwards.
    confirmed = 0;
    dialog->Update(dt);
    // A "yes" may have closed the level already.
    return confirmed ? 1 : 0;
  }
  return UIWnd::Update(dt);
}

int UIGameMenu::Draw() {
  if (IsHidden()) return 0;
  UIWnd::Draw();
  if (dialog) {
    // The dialog is not a child, so the base has not drawn it; coming second, it covers the menu.
    const DrawCapture::OwnerScope owner({dialog.get(), DrawOwnerKind::kWindow});
    dialog->Draw();
  }
  return 0;
}

}  // namespace Menu
