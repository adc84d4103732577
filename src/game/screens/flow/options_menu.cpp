/*
 * Edits the player's profile live: loading copies the profile into the controls and then takes a
 * snapshot, and a moved slider or clicked switch writes straight to the profile and to the sound
 * groups or the cursor. Confirming therefore only applies the audio and saves, while cancelling
 * has to write the snapshot back. The screen mode takes another path: it is asked for through an
 * installed callback and read back from the engine on each update, so the control shows the real
 * mode.
 */
#include "game/screens/flow/options_menu.h"

#include "engine/core/app/app_state.h"
#include "engine/core/base/text.h"
#include "engine/core/sound/sound.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/ui/edit/wnd_manager.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/widgets/switch_base.h"
#include "game/rules/game_sounds.h"
#include "game/rules/progress/player_profile.h"
#include "game/screens/flow/flow_common.h"

namespace Menu {

using flow::kEnter;
using flow::kEscape;
using flow::Named;

namespace {

// The group numbers given to sndSetGroupVolume; OnValueChange and Restore must use the same
// pairing, or a cancel would put a volume back on the wrong group.
constexpr int kSoundGroup = 0, kMusicGroup = 1;

// Stays null until SetScreenModeToggle installs a request; RequestScreenModeToggle checks for
// that, so the dialog also works without one.
void (*gScreenModeToggle)() = nullptr;

// Loaded as children in this order, which is also the order of the second pass in Draw: a name
// moved towards the front is painted under more of the others.
constexpr const char* kChildren[] = {
    "Frame",         "Sign",     "Options",   "OptionsOk", "OptionsCancel", "MusicStr",
    "Music",         "SoundStr", "Sound",     "Tips",      "TipsStr",       "Fullscreen",
    "FullscreenStr", "Cursor",   "CursorStr", "Voices",    "VoicesStr"};

// A switch shows one position at a time, its active child; other toggles
// carry their position as their value.
int Position(UIWnd* toggle) {
  if (dynamic_cast<UISwitchBase*>(toggle)) return toggle->activeChild;
  // Splits the value in the middle: 0.5 reads as position 1, 0.49 as 0.
  return toggle->GetValue() >= 0.5f ? 1 : 0;
}

void SetPosition(UIWnd* toggle, int position) {
  // A null toggle is accepted, so callers can pass the result of FindChild straight on when the
  // layout lacks the control.
  if (!toggle) return;
  if (dynamic_cast<UISwitchBase*>(toggle)) {
    // A position without a child is ignored: with two children, 0 and 1 are taken and 2 leaves the
    // switch as it stands.
    if (position < 0 || position >= toggle->GetChildCount()) return;
    toggle->activeChild = position;
    // The child that becomes visible takes over the switch's state; otherwise it would keep the
    // one it had when it was last shown.
    if (UIWnd* shown = toggle->ActiveChild()) shown->state = toggle->state;
  } else {
    toggle->SetValue(static_cast<float>(position));
  }
  toggle->UpdateSelection();
}

void RequestScreenModeToggle() {
  if (gScreenModeToggle) gScreenModeToggle();
}

// The slider's value snapped to its ends; the slider shows the snapped value.
float Snapped(UIWnd* slider) {
  float value = slider->GetValue();
  // For example 0.02 becomes 0 and 0.98 becomes 1, while 0.03 itself stays. Reaching an exact 0
  // matters, because OnValueChange switches the group off only when the value is not above 0.
  if (value < UIOptions::kSnapLow) value = 0.0f;
  if (value > UIOptions::kSnapHigh) value = 1.0f;
  slider->SetValue(value);
  return value;
}

}  // namespace

void SetScreenModeToggle(void (*request)()) {
  gScreenModeToggle = request;
}

bool IsFullScreenInForce() {
  // Only bit 0 counts: a mode of 3 is full screen, a mode of 2 is not.
  return (appIsFullScreen() & 1) != 0;
}

UIOptions* UIOptions::Create(PlayerProfile* profile) {
  auto* options = new UIOptions;
  // Set before Load, which reads the profile to fill the controls and to take the snapshot.
  options->profile = profile;
  options->Load(kOptionsFile, "Main");
  if (Core::cWndManager* editor = Core::cWndManager::GetInstance())
    editor->RegisterWindow(options, kOptionsFile, 1, 0);
  return options;
}

void UIOptions::Load(const char* iniFile, const char* sectionName) {
  LoadDialog(iniFile, sectionName, "");
  for (const char* name : kChildren) LoadChildWindow(this, iniFile, name, 1);
  if (profile) {
    if (UIWnd* sound = FindChild("Sound")) sound->SetValue(profile->sound);
    if (UIWnd* music = FindChild("Music")) music->SetValue(profile->music);
    SetPosition(FindChild("Tips"), profile->tipsOn ? 1 : 0);
    SetPosition(FindChild("Cursor"), profile->cursor ? 1 : 0);
    SetPosition(FindChild("Voices"), profile->voices ? 1 : 0);
    SetPosition(FindChild("Fullscreen"), IsFullScreenInForce() ? 1 : 0);
  }
  // Taken at the end of each load, so loading again also moves the point a cancel returns to.
  Snapshot();
}

void UIOptions::Snapshot() {
  // Restore leaves early in the same case, so the default saved values are not written anywhere.
  if (!profile) return;
  savedSoundVolume = profile->sound;
  savedMusicVolume = profile->music;
  savedSoundOn = profile->isSound ? 1 : 0;
  savedMusicOn = profile->isMusic ? 1 : 0;
  savedTips = profile->tipsOn ? 1 : 0;
  savedCursor = profile->cursor ? 1 : 0;
  savedVoices = profile->voices ? 1 : 0;
  savedFullScreen = IsFullScreenInForce() ? 1 : 0;
}

bool UIOptions::Apply() {
  if (!profile) return true;
  profile->ApplyAudio();
  return profile->SaveProfile(kProfileOptions);
}

void UIOptions::Restore() {
  if (!profile) return;
  sndSetGroupVolume(savedSoundVolume, kSoundGroup);
  profile->sound = savedSoundVolume;
  sndSetGroupVolume(savedMusicVolume, kMusicGroup);
  profile->music = savedMusicVolume;
  // A slider dragged to 0 switched its group off: the flags go back with the
  // volumes, or cancelled silence would stay.
  profile->isSound = savedSoundOn != 0;
  profile->isMusic = savedMusicOn != 0;
  profile->tipsOn = savedTips != 0;
  profile->cursor = savedCursor != 0;
  // The cursor was switched live by OnClick, so resetting the profile's flag alone would leave the
  // wrong cursor in use.
  SetGameCursorSwitch(savedCursor != 0);
  profile->voices = savedVoices != 0;
  // The request flips the mode rather than setting one, so it is sent only when the mode differs;
  // otherwise a plain cancel would change the screen.
  if ((IsFullScreenInForce() ? 1 : 0) != savedFullScreen) RequestScreenModeToggle();
}

int UIOptions::OnValueChange(UIWnd* sender, int code) {
  if (Named(sender, "Music")) {
    const float value = Snapped(sender);
    if (profile) {
      sndSetGroupVolume(value, kMusicGroup);
      profile->music = value;
      // The slider doubles as the on/off switch: 0 turns the music off, and any value above it
      // turns the music on again.
      profile->SetMusicOn(value > 0.0f);
    }
  } else if (Named(sender, "Sound")) {
    const float value = Snapped(sender);
    if (code != kValueChange) PlayGameSound(kOptionsClickSound);
    if (profile) {
      sndSetGroupVolume(value, kSoundGroup);
      profile->sound = value;
      profile->SetSoundOn(value > 0.0f);
    }
  }
  for (const char* name : {"DialogYes", "DialogNo", "DialogCancel"}) {
    if (Named(sender, name)) {
      Close(sender);
      return 0;
    }
  }
  return UIWnd::OnClick(sender);
}

int UIOptions::OnClick(UIWnd* sender) {
  if (!sender) return UIWnd::OnClick(sender);
  // The position read here is taken as the new value, so a switch must have moved before its click
  // arrives.
  const bool on = Position(sender) != 0;
  if (Named(sender, "Tips")) {
    if (profile) profile->tipsOn = on;
  } else if (Named(sender, "FullScreen")) {
    // The switch follows the real mode in the next updates.
    RequestScreenModeToggle();
  } else if (Named(sender, "Cursor")) {
    if (profile) {
      profile->cursor = on;
      SetGameCursorSwitch(on);
    }
  } else if (Named(sender, "Voices")) {
    if (profile) profile->voices = on;
  } else if (Named(sender, "OptionsOk")) {
    Apply();
    Close(sender);
  } else if (Named(sender, "OptionsCancel")) {
    Restore();
    Close(sender);
  }
  return UIDialog::OnClick(sender);
}

int UIOptions::OnKeyDown(uint32_t key, int64_t lParam) {
  const char* name = key == kEnter ? "OptionsOk" : key == kEscape ? "OptionsCancel" : nullptr;
  // The key counts as handled only when PressShown reports a press; otherwise the dialog's own key
  // handling gets it.
  if (name && PressShown(FindChild(name))) return 0;
  return UIDialog::OnKeyDown(key, lParam);
}

int UIOptions::Update(int dt) {
  // A request takes effect later or not at all, so the mode is polled: a switch clicked without
  // effect moves back here.
  if (UIWnd* fullScreen = FindChild("FullScreen"))
    SetPosition(fullScreen, IsFullScreenInForce() ? 1 : 0);
  return UIDialog::Update(dt);
}

int UIOptions::Draw() {
  UIDialog::Draw();
  // Once more in child order: the first children ("Frame") end up under the
  // later ones, so the layout's frame is the dialog's background.
  for (int i = 0; i < GetChildCount(); ++i) {
    const DrawCapture::OwnerScope owner({PeekChild(i), DrawOwnerKind::kWindow});
    PeekChild(i)->Draw();
  }
  return 0;
}

}  // namespace Menu
