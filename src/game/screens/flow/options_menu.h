#pragma once
// The options dialog (data/menu/options.ini), opened from the main menu and
// the in-game menu: music and sound volumes on two sliders, tips, full
// screen, the game's own cursor and voices on four switches. Every change
// takes effect at once; "OptionsOk" keeps them and saves the profile,
// "OptionsCancel" puts back every value and flag that stood when the dialog
// opened. Without a profile the dialog only opens and closes (the full-screen
// switch still follows the real mode). Main thread only.
#include <cstdint>

#include "game/screens/hud/dialog.h"

class PlayerProfile;

namespace Menu {

inline constexpr char kOptionsFile[] = "data/menu/options.ini";
inline constexpr char kOptionsClickSound[] = "menu_click";

// How the dialog asks for the switch between window and full screen: the
// game entry installs its request (the next drawn frame switches). Without
// one the switch is not asked for.
void SetScreenModeToggle(void (*request)());

class UIOptions : public UIDialog {
 public:
  // Slider values below 0.03 read 0, above 0.97 read 1.
  static constexpr float kSnapLow = 0.03f, kSnapHigh = 0.97f;

  static UIOptions* Create(PlayerProfile* profile);
  void Load(const char* iniFile, const char* section) override;
  // The profile's values and the full-screen state in force, kept for
  // "OptionsCancel".
  void Snapshot();
  // The profile's audio and cursor applied, then the profile saved (false
  // when the save failed; nothing without a profile).
  bool Apply();
  // Every kept value and flag back, without a save; the screen mode switched
  // back when it differs.
  void Restore();

  // Enter presses "OptionsOk", Escape "OptionsCancel".
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnClick(UIWnd* sender) override;
  // "Music" and "Sound": snapped, applied; "menu_click" when a drag of the
  // sound slider begins or ends.
  int OnValueChange(UIWnd* sender, int code) override;
  // The "FullScreen" switch follows the mode in force, then the dialog.
  int Update(int dt) override;
  int Draw() override;

  PlayerProfile* profile = nullptr;
  float savedMusicVolume = 0.0f;
  float savedSoundVolume = 0.0f;
  uint8_t savedFullScreen = 0;
  uint8_t savedTips = 1, savedCursor = 1, savedVoices = 1;
  // The on/off flags the sliders switch, kept and put back with the volumes.
  uint8_t savedMusicOn = 1, savedSoundOn = 1;
};

// Whether the mode in force is full screen (bit 0 of the engine's mode).
bool IsFullScreenInForce();

}  // namespace Menu
