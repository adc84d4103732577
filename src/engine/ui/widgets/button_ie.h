#pragma once
// The three-part button: a left cap, a body and a right cap for each state.
// The body is tiled between the caps when both exist and stretched from the
// left cap otherwise; the text is drawn over it.
//
// Main thread only.
#include "engine/ui/widgets/button_prompt.h"

class UIWndButtonIE : public UIWndButtonPrompt {
 public:
  // The base keys, then the caps: "leftignore", "leftnormal", "leftactive",
  // "leftpress" into sprite slots 4 to 7 and "rightignore" ... "rightpress"
  // into 8 to 11. An empty key leaves its slot as it was.
  void Load(const char* iniFile, const char* section) override;
  // Body, caps, text, outline in bounds mode, prompt. The children are not
  // drawn and no effect is applied. Result 0.
  int Draw() override;
  const char* GetTypeName() const override { return "ieButton"; }

  static constexpr int kLeftCapSlot = 4, kRightCapSlot = 8;
};
