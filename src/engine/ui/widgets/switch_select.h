#pragma once
// The arrow switch: a switch with an arrow button on each side (sections
// "left" and "right" of the same file) and its positions between them. The
// arrows are pressed on the switch's behalf by Left, Right and the left
// button over them; an arrow's click reaches the switch's listener with the
// arrow as sender (named "left" or "right"), then the switch reports its own.
//
// Main thread only.
#include "engine/ui/widgets/switch_base.h"

class UISwitchSelect : public UISwitchBase {
 public:
  // The button keys and caps; the arrows (placed from the switch's left and
  // right edges); then the positions, each loaded before it is added.
  void Load(const char* iniFile, const char* section) override;
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  // Both arrows, every position and the switch.
  int MoveBy(int dx, int dy) override;
  // Caps, body and text of the switch, the arrows, then the shown position.
  // Nothing while an effect gates it.
  int Draw() override;
  // A position fills the room between the arrows, at the switch's height,
  // with the switch's font, in state 1.
  UIWnd* AddChild(UIWnd* window) override;
  // The shown position and both arrows take the state with the switch.
  void SetState(int newState) override;
  const char* GetTypeName() const override { return "switchselect"; }

  UIWndSprite leftArrow, rightArrow;  // not in the child list

 private:
  // Loads an arrow from its section; its keys count from the switch's left
  // edge, or from its right edge for the right arrow.
  void LoadArrow(UIWndSprite& arrow, const char* section, bool fromRightEdge);
  // The arrow that `key` presses: Left, Right, or the one under the pointer.
  UIWndSprite* TargetArrow(uint32_t key, int64_t lParam);
};
