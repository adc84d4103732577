/*
 * Runs the player list and the name entry that creates players. The list keeps the highlighted
 * name apart from the current player and repaints its slots from both; a question, a warning or
 * the name entry opens over it as its one sub-dialog, takes the input and updates, and reports
 * back by button name through OnClick. In the name entry a keystroke only marks the text as
 * changed. The next update judges the name, takes away buttons that no longer fit and usually
 * starts a timer, and the end of that timer brings in the buttons or the warning for the result.
 */
#include "game/screens/flow/players_menu.h"

#include <string>

#include "engine/core/base/text.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/ui/animated/new_anim_switch.h"
#include "engine/ui/edit/wnd_manager.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/flow/flow_common.h"
#include "platform/window/input_codes.h"

namespace Menu {

using flow::Named;

namespace {

// The pause between the old buttons leaving and the new ones appearing; the longer one is used for
// the first check of a name that is not valid.
constexpr int kButtonsDelayMs = 200, kFirstButtonsDelayMs = 800;

// The slot of player i (0-based).
std::string SlotName(int i) {
  // Slots are named from 1: player 0 is shown in "Player1".
  return "Player" + std::to_string(i + 1);
}

bool IsSlot(const UIWnd* window) {
  for (int i = 0; i < kPlayerSlots; ++i) {
    if (Named(window, SlotName(i).c_str())) return true;
  }
  return false;
}

// A button's appearance: an animated button plays its appear or disappear
// track (the latter hides it at its end); any other is shown or hidden.
void Appear(UIWnd* button) {
  if (!button) return;
  // Disappear may have left the button hidden, so it is made visible before its track starts.
  button->SetHidden(false);
  button->Start(1, 0, 0);
}

void Disappear(UIWnd* button) {
  if (!button) return;
  if (dynamic_cast<Core::UINewAnimSwitch*>(button)) {
    button->Start(2, 0, 0);
  } else {
    button->SetHidden(true);
  }
}

// The button pressed by its key and clicked on the dialog.
void Press(UIWnd* dialog, UIWnd* button) {
  // The press goes through the dialog's OnClick, so a key and a mouse click share one handler.
  button->SetState(kWndStatePress);
  dialog->OnClick(button);
}

void RegisterWithEditor(UIWnd* dialog) {
  if (Core::cWndManager* editor = Core::cWndManager::GetInstance())
    editor->RegisterWindow(dialog, dialog->iniFile.c_str(), 1, 0);
}

}  // namespace

// The player list.

UIPlayersMenu::UIPlayersMenu() {
  // Stands in as the sender when the list closes after a new player was made.
  newPlayerReport.SetName("EditPlayerOk");
}

UIPlayersMenu::~UIPlayersMenu() {
  DropSub();
}

UIPlayersMenu* UIPlayersMenu::Create(PlayerList* players) {
  auto* menu = new UIPlayersMenu;
  // The list and the selected name are set before Load, because Load ends in Refresh, which reads
  // both.
  menu->playerList = players;
  if (players) menu->selectedName = players->At(players->GetCurrent()).name;
  menu->Load(kPlayersFile, "Main");
  return menu;
}

void UIPlayersMenu::Load(const char* iniFile, const char* sectionName) {
  LoadDialog(iniFile, sectionName, "");
  for (int i = 0; i < kPlayerSlots; ++i) LoadChildWindow(this, iniFile, SlotName(i).c_str(), 1);
  for (const char* name : {"Create", "SelectPlayer", "Delete", "Cancel", "Players", "Frame"})
    LoadChildWindow(this, iniFile, name, 1);
  Refresh();
  pendingAction = 0;
}

// Repaints each slot from scratch, so it can be called after any change of the list or the
// selection. The colours go on in layers: white, then the current player, then the selected one,
// so a player who is both shows the selected colour.
void UIPlayersMenu::Refresh() {
  if (!playerList) return;
  const int count = playerList->Count();
  for (int i = 0; i < kPlayerSlots; ++i) {
    UIWnd* slot = FindChild(SlotName(i).c_str());
    if (!slot) continue;
    if (i < count) {
      slot->SetText(playerList->At(i).name.c_str());
      slot->SetHidden(false);
      slot->state = kWndStateNormal;
      slot->SetColor(kSlotWhite);
    } else {
      slot->SetHidden(true);
      // An unused slot is set to ignore as well as hidden, so it takes no clicks.
      slot->state = kWndStateIgnore;
    }
  }
  if (count == 0) return;
  const int current = playerList->GetCurrent();
  if (current >= 0 && current < count) {
    if (UIWnd* slot = FindChild(SlotName(current).c_str())) slot->SetColor(kSlotCurrent);
  }
  const int selected = playerList->FindByName(selectedName.c_str());
  // A selected name that is no longer in the list gives a negative index, and then no slot is
  // highlighted.
  if (selected >= 0 && selected < kPlayerSlots) {
    if (UIWnd* slot = FindChild(SlotName(selected).c_str())) slot->SetColor(kSlotSelected);
  }
}

// Takes ownership of the new sub-dialog and destroys the one before it. Being its listener is what
// brings the sub-dialog's buttons to this class's OnClick.
void UIPlayersMenu::OpenSub(UIDialog* opened) {
  DropSub();
  subDialog = opened;
  if (subDialog) subDialog->listener = this;
}

void UIPlayersMenu::DropSub() {
  UIWnd* open = subDialog;
  // Cleared before the window is destroyed, so no input, update or drawing is passed to a dialog
  // that is waiting for its deletion.
  subDialog = nullptr;
  // It may be reporting from inside its update: deleted after the dispatch.
  if (open) UIDestroyWindow(open);
}

void UIPlayersMenu::TellListener(const char* name) {
  if (!listener) return;
  // A temporary window that carries only the name; it is gone after the call, so the listener must
  // not keep the pointer.
  UIWnd stand;
  stand.SetName(name);
  listener->OnClick(&stand);
}

int UIPlayersMenu::OnKeyDown(uint32_t key, int64_t lParam) {
  // An open sub-dialog gets every key first, so Escape acts on it and does not close the list
  // underneath.
  if (subDialog) return subDialog->OnKeyDown(key, lParam);
  if (key == platform::kKeyEscape) {
    if (UIWnd* cancel = FindChild("Cancel"); cancel && !cancel->IsHidden()) {
      Press(this, cancel);
      return 0;
    }
  }
  return UIDialog::OnKeyDown(key, lParam);
}

int UIPlayersMenu::OnKeyUp(uint32_t key, int64_t lParam) {
  if (subDialog) return subDialog->OnKeyUp(key, lParam);
  return UIWnd::OnKeyUp(key, lParam);
}

int UIPlayersMenu::OnChar(uint32_t code, int64_t lParam) {
  if (subDialog) return subDialog->OnChar(code, lParam);
  return UIWnd::OnChar(code, lParam);
}

int UIPlayersMenu::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (subDialog) return subDialog->OnMouseMove(wParam, lParam);
  return UIDialog::OnMouseMove(wParam, lParam);
}

// Handles the list's own buttons and the reports of its sub-dialog alike, told apart only by the
// sender's name. Branches that answer a sub-dialog drop it first, then refresh the list or pass
// the answer on.
int UIPlayersMenu::OnClick(UIWnd* sender) {
  if (IsSlot(sender)) {
    // A click on a slot moves only the highlight; the current player changes when "SelectPlayer"
    // is pressed.
    if (playerList) selectedName = sender->Text();
    Refresh();
    return 1;
  }
  if (Named(sender, "Delete")) {
    if (!playerList) return 1;
    const std::u16string& current = playerList->At(playerList->GetCurrent()).name;
    // The current player cannot be deleted and gets a warning instead of the question. If the
    // selected name belongs to no player, neither branch applies and nothing opens.
    if (playerList->GetCurrent() >= 0 && PlayerNameEquals(selectedName.c_str(), current.c_str())) {
      OpenSub(UIWarning::Create("YouCantDelete"));
    } else if (playerList->FindByName(selectedName.c_str()) >= 0) {
      OpenSub(UIDialog::CreateYesNo("DeletePlayer"));
      // Lets the later "DialogYes" or "DialogNo" be recognised as the answer to the delete
      // question and not to some other dialog.
      pendingAction = 1;
    }
    return 1;
  }
  if (Named(sender, "Create")) {
    // A full list and a missing one both end in the warning.
    if (playerList && playerList->Count() < kMaxPlayers) {
      OpenSub(UIPlayerName::Create(playerList, true));
    } else {
      OpenSub(UIWarning::Create("YouCantCreate"));
    }
    return 1;
  }
  if (Named(sender, "SelectPlayer")) {
    if (playerList) {
      // Turns the highlighted name into the current player and saves it before the click is passed
      // on.
      playerList->SelectByName(selectedName.c_str());
      playerList->Save();
    }
    return UIWnd::OnClick(sender);
  }
  if (Named(sender, "EditPlayerOk")) {
    DropSub();
    // The new player is the current one: the highlight follows it.
    if (playerList) selectedName = playerList->At(playerList->GetCurrent()).name;
    Refresh();
    // The clicked button came from the sub-dialog that was just dropped, so the list closes with
    // its own member window as the sender, which lives as long as the list does.
    Close(&newPlayerReport);
    return 1;
  }
  if (Named(sender, "EditPlayerCancel")) {
    DropSub();
    Refresh();
    return 1;
  }
  if (Named(sender, "DialogNo")) {
    // Worked out before DropSub, which clears the pointer this test needs. An answer to any other
    // question goes on to the listener.
    const bool deleteQuestion = subDialog && pendingAction == 1;
    DropSub();
    pendingAction = 0;
    if (!deleteQuestion) TellListener("DialogNo");
    return 1;
  }
  if (Named(sender, "DialogYes")) {
    const bool deleteQuestion = subDialog && pendingAction == 1;
    DropSub();
    pendingAction = 0;
    if (!deleteQuestion) {
      TellListener("DialogYes");
      return 1;
    }
    if (!playerList) return 1;
    const int index = playerList->FindByName(selectedName.c_str());
    playerList->Delete(index);
    const int count = playerList->Count();
    // The highlight moves to a neighbour. Of three players, deleting index 1 leaves two and keeps
    // 1, the player who moved up; deleting index 2 gives 2 == 2 and steps back to 1. Deleting the
    // only player gives -1, and the selected name becomes empty.
    const int next = index == count ? index - 1 : index;
    selectedName = next >= 0 && next < count ? playerList->At(next).name : std::u16string();
    Refresh();
    // An emptied list asks for a new player at once.
    if (count == 0) OpenSub(UIPlayerName::Create(playerList, true));
    playerList->Save();
    return 1;
  }
  if (Named(sender, "WarningOk")) {
    DropSub();
    pendingAction = 0;
    TellListener("WarningOk");
    return 1;
  }
  return UIDialog::OnClick(sender);
}

int UIPlayersMenu::Update(int dt) {
  // The list stands still under its sub-dialog.
  if (subDialog) return subDialog->Update(dt);
  return UIDialog::Update(dt);
}

int UIPlayersMenu::Draw() {
  UIDialog::Draw();
  // Drawn after the list so that it lies on top.
  if (subDialog) {
    const DrawCapture::OwnerScope owner({subDialog, DrawOwnerKind::kWindow});
    subDialog->Draw();
  }
  return 0;
}

// The name entry.

UIPlayerName* UIPlayerName::Create(PlayerList* players, bool cancelAllowed) {
  auto* dialog = new UIPlayerName;
  dialog->playerList = players;
  // Must be set before Load, which uses it to decide whether the cancel button is loaded at all.
  dialog->cancelAllowed = cancelAllowed ? 1 : 0;
  dialog->Load(kPlayerNameFile, "Main");
  RegisterWithEditor(dialog);
  return dialog;
}

void UIPlayerName::Load(const char* iniFile, const char* sectionName) {
  UIWnd::Load(iniFile, sectionName);
  UIWnd* ok = LoadChildWindow(this, iniFile, "EditPlayerOK", 1);
  // No name is typed yet: OK takes no clicks until one is.
  if (ok) ok->state = kWndStateIgnore;
  if (cancelAllowed) {
    // The height from the layout is kept because OnButtonsTimer moves the button between this
    // place and a raised one.
    if (UIWnd* cancel = LoadChildWindow(this, iniFile, "EditPlayerCancel", 1))
      cancelHomeY = cancel->y;
  } else if (ok) {
    // Without a cancel button OK is shifted once, here; the later steps show and hide it but do
    // not move it.
    ok->MoveBy(0, kCancelRaise);
  }
  if (UIWnd* warning = LoadChildWindow(this, iniFile, "Warning", 1)) warning->SetHidden(true);
  LoadChildWindow(this, iniFile, "Str", 1);
  UIWnd* edit = LoadChildWindow(this, iniFile, "EditPlayer", 1);
  LoadChildWindow(this, iniFile, "Back", 1);
  // The active child is held as an index, so the edit field is searched for by pointer. Making it
  // active lets the player type without clicking it first.
  for (int i = 0; edit && i < GetChildCount(); ++i) {
    if (PeekChild(i) == edit) {
      activeChild = i;
      edit->state = kWndStateActive;
    }
  }
  StartOpening();
}

bool UIPlayerName::IsNameCharacter(uint32_t code) {
  // What passes is "!" (33), the digits, the Latin letters and the codes 161 to 255 except 169. So
  // "0" (48) is accepted, while the space (32) and "_" (95) are refused.
  if (code < 33 || code > 255) return false;
  if (code >= 34 && code <= 47) return false;
  if (code >= 58 && code <= 64) return false;
  if (code >= 91 && code <= 96) return false;
  // 127 to 159 are control characters: the player list refuses them.
  if (code >= 123 && code <= 159) return false;
  return code != 160 && code != 169;
}

std::u16string UIPlayerName::TypedName() const {
  const UIWnd* edit = FindChild("EditPlayer");
  return edit ? edit->Text() : std::u16string();
}

bool UIPlayerName::NameUsable() const {
  const std::u16string name = TypedName();
  if (!IsValidPlayerName(name.c_str())) return false;
  if (!playerList) return true;
  // A taken name is usable when it is a player's own: OK then selects it.
  return playerList->FindByName(name.c_str()) >= 0 || !playerList->Contains(name.c_str());
}

int UIPlayerName::OnChar(uint32_t code, int64_t lParam) {
  // Set before the filter, so a refused character also causes a check; that check just finds the
  // same text again.
  textChanged = 1;
  if (!IsNameCharacter(code)) return 0;
  return UIDialog::OnChar(code, lParam);
}

int UIPlayerName::OnKeyDown(uint32_t key, int64_t lParam) {
  if (key == platform::kKeyReturn) {
    UIWnd* ok = FindChild("EditPlayerOK");
    // Enter judges the text itself and not the OK button's state, which catches up with the typing
    // only in the next update.
    if (ok && !ok->IsHidden() && NameUsable()) Press(this, ok);
  } else if (key == platform::kKeyEscape) {
    if (UIWnd* cancel = FindChild("EditPlayerCancel"); cancel && !cancel->IsHidden())
      Press(this, cancel);
  }
  const int result = UIDialog::OnKeyDown(key, lParam);
  // These keys can change the text without a name character arriving, so they ask for the check
  // themselves, after the dialog has handled them.
  if (key == platform::kKeyDelete || key == platform::kKeyBack) textChanged = 1;
  return result;
}

int UIPlayerName::OnMouseMove(uint64_t wParam, int64_t lParam) {
  const int result = UIDialog::OnMouseMove(wParam, lParam);
  // When the mouse move leaves no active child, the edit field becomes active again, so typing
  // goes on working after the pointer has left a button.
  if (!result && !ActiveChild()) {
    for (int i = 0; i < GetChildCount(); ++i) {
      if (Named(PeekChild(i), "EditPlayer")) activeChild = i;
    }
  }
  return result;
}

int UIPlayerName::OnClick(UIWnd* sender) {
  if (Named(sender, "EditPlayerOK")) {
    // A second OK while the dialog is closing is swallowed, so the name is not processed twice.
    if (state == kClosing) return 1;
    const std::u16string name = TypedName();
    if (!playerList) {
      Close(sender);
      return 1;
    }
    if (IsValidPlayerName(name.c_str())) {
      // Adding and selecting come before the one save, so the new player and the choice of them
      // are stored together.
      playerList->Add(name.c_str());
      playerList->SelectByName(name.c_str());
      playerList->Save();
    }
    // A name the list refused leaves the dialog open: on the first start
    // closing it would leave no player at all.
    if (playerList->FindByName(name.c_str()) >= 0) Close(sender);
    return 1;
  }
  if (Named(sender, "EditPlayerCancel")) {
    Close(sender);
    return 1;
  }
  return UIDialog::OnClick(sender);
}

// Chooses the next buttonsState from the typed name and clears the way for it; OnButtonsTimer then
// shows the result. Update calls it only when OK, the edit field and the warning exist, so those
// are used without a check, while the cancel button may be null.
void UIPlayerName::EvaluateName() {
  UIWnd* ok = FindChild("EditPlayerOK");
  UIWnd* cancel = FindChild("EditPlayerCancel");
  UIWnd* warning = FindChild("Warning");
  const std::u16string name = TypedName();
  const bool valid = IsValidPlayerName(name.c_str());
  const bool taken = valid && playerList && playerList->Contains(name.c_str());
  if (valid && taken) {
    // OK stops taking clicks at once, even while its disappear track still runs. The warning
    // follows 200 ms later.
    ok->SetState(kWndStateIgnore);
    Disappear(ok);
    Disappear(cancel);
    buttonsState = kNameTaken;
    buttonsTimer.StartPeriod(kButtonsDelayMs);
  } else if (valid && !warning->IsHidden()) {
    // The name has just stopped being a taken one: the warning goes now, and the buttons that it
    // replaced return after the delay.
    warning->SetHidden(true);
    buttonsTimer.StartPeriod(kButtonsDelayMs);
    buttonsState = cancelAllowed ? kOkAndCancel : kOkOnly;
  } else if (valid) {
    // OK is already available or on its way, so typing on from one valid name to another does not
    // restart the animations.
    if (ok->state != kWndStateIgnore || buttonsState == kOkAndCancel) return;
    if (cancel && cancelAllowed) {
      // The cancel button stands alone in its raised place and has to leave before it can come
      // back at its home height together with OK.
      Disappear(cancel);
      buttonsState = kOkAndCancel;
      buttonsTimer.StartPeriod(kButtonsDelayMs);
    } else {
      // With no cancel button to move there is nothing to wait for, and OK appears at once.
      ok->SetState(kWndStateNormal);
      Appear(ok);
    }
  } else if (buttonsState != kCancelOnly) {
    // Empty, or nothing that can be a name: OK stays away.
    if (firstCheck) {
      // On the first check the buttons are simply hidden, since a disappear track would show them
      // leaving before they were ever offered.
      firstCheck = 0;
      ok->SetHidden(true);
      if (cancel) cancel->SetHidden(true);
      buttonsTimer.SetPeriod(kFirstButtonsDelayMs);
    } else {
      ok->SetState(kWndStateIgnore);
      Disappear(ok);
      Disappear(cancel);
      buttonsTimer.SetPeriod(kButtonsDelayMs);
    }
    // Only the cancel button can be offered for an unusable name. Where cancelling is not allowed,
    // the state is left unchanged and no button is scheduled.
    if (cancelAllowed) {
      buttonsTimer.Restart();
      buttonsState = kCancelOnly;
    }
    warning->SetHidden(true);
  }
}

void UIPlayerName::OnButtonsTimer() {
  UIWnd* ok = FindChild("EditPlayerOK");
  UIWnd* cancel = FindChild("EditPlayerCancel");
  switch (buttonsState) {
    case kOkAndCancel:
      if (ok && cancel) {
        cancel->MoveBy(0, cancelHomeY - cancel->y);
        Appear(cancel);
        Appear(ok);
        // Ends the ignore state set while the name was unusable, so OK takes clicks only from this
        // moment.
        ok->SetState(kWndStateNormal);
      }
      break;
    case kCancelOnly:
      if (cancel) {
        // MoveBy takes an offset, so the distance to the target is worked out from where the
        // button stands now. With a home of 400 and a raise of 40 the target is 360: from 400 it
        // moves by -40, and from 360 by 0, so repeated calls do not drift.
        cancel->MoveBy(0, cancelHomeY - kCancelRaise - cancel->y);
        Appear(cancel);
      }
      break;
    case kOkOnly:
      if (ok) {
        Appear(ok);
        ok->SetState(kWndStateNormal);
      }
      break;
    case kNameTaken:
      if (UIWnd* warning = FindChild("Warning")) {
        warning->SetHidden(false);
        warning->Start(kButtonsDelayMs, 0, 0);
      }
      break;
    default:
      break;
  }
}

int UIPlayerName::Update(int dt) {
  if (textChanged) {
    // One flag covers all keystrokes since the last update, so several characters typed in between
    // cost a single check.
    textChanged = 0;
    if (FindChild("EditPlayerOK") && FindChild("EditPlayer") && FindChild("Warning"))
      EvaluateName();
  }
  // Runs after the check, so a timer that ends in this update acts on the state chosen for the
  // newest text.
  if (buttonsTimer.Update(dt)) OnButtonsTimer();
  return UIDialog::Update(dt);
}

}  // namespace Menu
