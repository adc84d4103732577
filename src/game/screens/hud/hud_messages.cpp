/*
 * Draws a blinking start prompt and a row of win letters that fall, bounce, rest and fade. The
 * prompt turns its blink timer's value into the window's alpha at each draw. The letters need the
 * font from Load before Reset lays them out; Update then moves each one through its states, and
 * Draw shows them while `messageState` is running. A letter's `speed` serves both as its velocity
 * and as the measure of its fading.
 */
#include "game/screens/hud/hud_messages.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/files/ini_cache.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/render/fonts/font_text.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/widgets/wnd_sprite.h"
#include "game/rules/text_helpers.h"

namespace Interface {

namespace {

constexpr int kScreenMiddle = 511;

bool HighSurrogate(char16_t c) {
  return c >= 0xD800 && c < 0xDC00;
}

}  // namespace

UIGameMessage::UIGameMessage() {
  blink.Setup(kBlinkMs, -1, kPauseMs, 0.0f, 255.0f);
}

void UIGameMessage::Load(const char* iniFile, const char* sectionName) {
  UIWnd::Load(iniFile, sectionName);
  if (LoadChildWindow(this, iniFile, "Start", 1)) activeChild = 0;
  SetName("Message");
  blink.Start();
}

int UIGameMessage::Update(int dt) {
  if (IsHidden()) return 0;
  blink.Update(dt);
  return UIWnd::Update(dt);
}

int UIGameMessage::Draw() {
  if (IsHidden()) return 0;
  // Between two blinks the curve timer rests: nothing shows.
  const float value = blink.timer.IsFinished() ? 0.0f : blink.GetValue();
  const int alpha = static_cast<int>(std::lround(value));
  // Only the top byte, the alpha, is replaced; the clamp keeps a value outside 0..255 from
  // spilling into it wrongly. A blink value of 127.6 gives alpha 128.
  SetColor((colour & 0x00FFFFFFu) | static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24);
  return UIWnd::Draw();
}

UIFlyingMessage::UIFlyingMessage() {
  SetName("LevelUp");
  SetHidden(true);
}

void UIFlyingMessage::Load(const char* iniFile, const char*) {
  const std::string fontName = GetIniString(iniFile, "YouWin", "Font", "");
  // An empty name keeps the present font; otherwise the new one is fetched before the old one is
  // released.
  if (!fontName.empty())
    ReleaseFont(std::exchange(font, GetFont(fontName.c_str(), nullptr, nullptr)));
  SetName("LevelUp");
  SetHidden(true);
}

void UIFlyingMessage::Reset() {
  StartLetters(GetTranslationText("#INTERFACE_YOUWIN"));
}

void UIFlyingMessage::StartLetters(const char16_t* text) {
  if (!font) return;
  SetHidden(false);
  count = 0;
  int totalWidth = 0;
  for (const char16_t* c = text; c && *c && count < kMaxLetters; ++c) {
    Letter& letter = letters[count];
    letter = Letter();
    letter.character[0] = *c;
    // Stepping over the second half here keeps a pair one letter; the test of c[1] stops the step
    // from passing the terminator.
    if (HighSurrogate(*c) && c[1]) letter.character[1] = *++c;
    letter.width = GetTextWidth(font, letter.character, letter.character[1] ? 2 : 1);
    letter.height = GetFontHeight(font);
    letter.speed = kSpeed;
    // The random factor runs from 0 to just under 1 and its reach grows by 20 a letter: the first
    // starts at -50, the fourth anywhere from -50 to nearly -110.
    const unsigned r = static_cast<unsigned>(heights()) % 32768u;
    letter.y = kStartY - static_cast<float>(count) * 20.0f *
                             static_cast<float>(r == 0 ? 0 : r - 1) / 32767.0f;
    totalWidth += letter.width;
    letter.letterState = kFalling;
    ++count;
  }
  // A row centred on the screen, two pixels between letters.
  int x = kScreenMiddle - (totalWidth + 2 * count - 4) / 2;
  // Three letters 20 wide give 511 - (60 + 6 - 4) / 2 = 480, so they stand at 480, 502 and 524.
  for (int i = 0; i < count; ++i) {
    letters[i].x = static_cast<float>(x);
    x = static_cast<int>(letters[i].x) + letters[i].width + 2;
  }
  messageState = count > 0 ? kRunning : kEnded;
}

void UIFlyingMessage::StepLetter(Letter& letter, int dt) {
  letter.elapsed += dt;
  if (letter.letterState == kFalling) {
    letter.speed += letter.gravity * static_cast<float>(dt) / 100.0f;
    const float dy = letter.speed * static_cast<float>(dt) / 1000.0f;
    letter.y += dy;
    // A step that would pass the floor is undone and the speed turned upwards at 0.3 of its size:
    // 1000 becomes -300.
    if (letter.y > static_cast<float>(letter.floorY)) {
      letter.y -= dy;
      letter.speed = -(letter.bounce * letter.speed);
    }
    if (std::fabs(letter.y - static_cast<float>(letter.floorY)) <= 5.0f &&
        std::fabs(letter.speed) <= 30.0f) {
      letter.elapsed = 0;
      letter.speed = 0.0f;
      letter.letterState = kResting;
    }
  } else if (letter.letterState == kResting && letter.elapsed >= kRestMs) {
    // The letter no longer moves; speed now only counts the fade, by 98 a step whatever dt is.
    // From 0 it passes 30 * 255 = 7650 on the 79th step.
    letter.speed += letter.gravity;
    if (letter.speed / 30.0f > 255.0f || letter.y >= 650.0f || letter.y <= -50.0f ||
        letter.x >= 850.0f || letter.x <= -50.0f)
      letter.letterState = kGone;
  }
}

int UIFlyingMessage::Update(int dt) {
  if (messageState != kRunning) return 0;
  messageState = kBetween;
  bool gone = false;
  for (int i = 0; i < count; ++i) {
    StepLetter(letters[i], dt);
    if (letters[i].letterState == kFalling || letters[i].letterState == kResting)
      messageState = kRunning;
    gone |= letters[i].letterState == kGone;
  }
  // The first letter to go ends the whole message, even if others are still resting.
  if (gone) {
    messageState = kEnded;
    for (int i = 0; i < count; ++i) letters[i].letterState = kIdle;
  }
  return 0;
}

int UIFlyingMessage::Draw() {
  if (IsHidden() || messageState != kRunning || !font) return 0;
  const DrawState drawn = WidgetDrawState(0xFFFFFFFF);
  for (int i = 0; i < count; ++i) {
    const Letter& letter = letters[i];
    if (letter.letterState != kFalling && letter.letterState != kResting) continue;
    // Falling letters are slightly see-through too: speed 800 gives 255 - 26 = 229. Upward speeds
    // would exceed 255 and are clamped.
    const int alpha = std::clamp(255 - static_cast<int>(letter.speed / 30.0f), 0, 255);
    DrawFontText(drawn, font, static_cast<int>(letter.x), static_cast<int>(letter.y), 1.0f, 1.0f,
                 letter.character, static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu, 1, -1, 0);
  }
  return 0;
}

}  // namespace Interface
