/*
 * Reveals a stored text with two timers that run in turn. Load moves the window's text into
 * fullText, and Reset starts the typing timer. Update adds one character per period, and the
 * period that finds none left starts the timeout timer, whose end clicks the listener.
 */
#include "engine/ui/core/typing_text.h"

#include "engine/core/files/ini_cache.h"

namespace Core {

void UITypingText::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  fullText += Text();
  if (fullText.size() > kTextLength) fullText.resize(kTextLength);
  shownText.clear();
  SetText(shownText.c_str());
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  typingTimer.SetPeriod(GetIniInt(F, S, "period", 0));
  timeoutTimer.SetPeriod(GetIniInt(F, S, "timeout", 0));
}

void UITypingText::Reset() {
  position = 0;
  typingTimer.Restart();
  SetHidden(false);
}

int UITypingText::Start(int, int, int) {
  shownText = fullText;
  SetText(shownText.c_str());
  SetHidden(false);
  typingTimer.Stop();
  timeoutTimer.Stop();
  return 0;
}

int UITypingText::Update(int elapsedMs) {
  if (typingTimer.Update(elapsedMs)) {
    // position is the index of the next character. For a two-character text the first two periods
    // add characters 0 and 1, and the third finds the end and starts the timeout.
    const size_t at = static_cast<size_t>(position);
    const char16_t next = at < fullText.size() ? fullText[at] : u'\0';
    if (next == u'\0' || Text().size() > at) {
      timeoutTimer.Restart();
    } else {
      shownText.resize(at);
      shownText += next;
      ++position;
      SetText(shownText.c_str());
      typingTimer.Restart();
    }
  }
  // Returns right after the click, before the window's own update, since the listener may react by
  // closing the screen. Without a listener the normal update follows.
  if (timeoutTimer.Update(elapsedMs) && listener) {
    listener->OnClick(this);
    return 1;
  }
  return UIWnd::Update(elapsedMs);
}

int UITypingText::Draw() {
  if (IsHidden()) return 0;
  return UITextStatic::Draw();
}

}  // namespace Core
