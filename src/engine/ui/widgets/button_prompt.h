#pragma once
// A button that may own a prompt window, shown while the button is active or
// pressed (a hint beside it). The body of the three-part button, the edit
// field, the switches and the bars.
//
// Main thread only.
#include "engine/ui/widgets/wnd_sprite.h"

class UIWndButtonPrompt : public UIWndSprite {
 public:
  // Destroys the prompt window.
  ~UIWndButtonPrompt() override;

  // An empty "prompt" key destroys the prompt window; a named one keeps it.
  void LoadFromIni(const char* iniFile, const char* section, bool reload) override;
  // Shows the prompt in states 2 and 3 and hides it otherwise; the children
  // are not told.
  void UpdateSelection() override;
  // The prompt window, then the button as a sprite window.
  int Draw() override;
  const char* GetTypeName() const override { return "button text"; }

  // Takes the window (null: none); the old one is destroyed.
  void SetPrompt(UIWnd* window);

  UIWnd* prompt = nullptr;  // owned; not in the child list

 protected:
  void DrawPrompt();
};
