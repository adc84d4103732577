#pragma once
// The HUD's two windows with texts of their own: the start prompt
// ("Message"), which blinks while the first worker is out and the player
// has not started the level, and the win letters ("LevelUp"), which fall
// one by one from above the screen when a level is won, bounce on a line
// across the middle, rest and fade out. Both are made with the HUD root,
// which shows and hides them. Main thread only.
#include <cstdint>
#include <random>

#include "engine/anim/curve_timer.h"
#include "engine/ui/ui_wnd.h"

class CGraphFont;

namespace Interface {

inline constexpr char kMessageFile[] = "data/interface/message.ini";

class UIGameMessage : public UIWnd {
 public:
  static constexpr int kBlinkMs = 1000, kPauseMs = 500;

  UIGameMessage();
  // The window's keys and its child "Start" (moved by the window's place,
  // the active child); named "Message"; the blink starts.
  void Load(const char* iniFile, const char* section) override;
  int Update(int dt) override;
  // The window and its children at the blink's alpha.
  int Draw() override;

  // The blink: 0 up to 255 and down over 1000 ms, then 500 ms unseen.
  cRepeatCurveTimer blink;
};

class UIFlyingMessage : public UIWnd {
 public:
  static constexpr int kMaxLetters = 127;
  static constexpr int kFloorY = 374;
  static constexpr float kStartY = -50.0f, kGravity = 98.0f, kBounce = 0.3f, kSpeed = 800.0f;
  static constexpr int kRestMs = 600;
  enum LetterState { kIdle = 0, kFalling = 1, kResting = 2, kGone = 3 };
  enum MessageState { kEnded = 0, kRunning = 1, kBetween = 2 };

  struct Letter {
    int32_t elapsed = 0;
    // One character: a UTF-16 unit, or the two halves of a pair.
    char16_t character[3] = {};
    int32_t width = 0;
    int32_t height = 0;
    int32_t letterState = kIdle;
    float x = 0.0f, y = 0.0f;
    int32_t floorY = kFloorY;
    float gravity = kGravity;
    float speed = 0.0f;
    float bounce = kBounce;
  };

  UIFlyingMessage();
  // The font of the file's section "YouWin" (key "Font"); hidden.
  void Load(const char* iniFile, const char* section) override;
  // Starts the letters: shown, "#INTERFACE_YOUWIN" laid out in a row
  // centred on the screen, each letter a little higher than the one before.
  void Reset() override;
  int Update(int dt) override;
  int Draw() override;

  // Lays out the text's first 127 letters (a surrogate pair is one
  // letter) and starts them; nothing without a font.
  void StartLetters(const char16_t* text);
  // One letter's step of dt ms.
  static void StepLetter(Letter& letter, int dt);

  int32_t messageState = kEnded;
  int32_t count = 0;
  Letter letters[kMaxLetters];
  // The letters' heights above the screen vary by this generator, which
  // only moves pictures.
  std::minstd_rand heights{1};
};

}  // namespace Interface
