#pragma once
// The check box (keyword "checkBox"): a switch of two positions, "0" the
// empty box and "1" the ticked one, whose value is its tick: 1 while the
// ticked position shows, else 0. A click, Enter or an arrow key toggles it
// as they move a switch, reporting a click with the box as sender. Setting
// a value shows the ticked position for 0.5 and above, the empty one below,
// without reporting a click. Made for the windows that ask a yes or no of
// the player (the tutorial tip's "no more tips").
//
// Main thread only.
#include "engine/ui/widgets/switch_base.h"

class UICheckBox : public UISwitchBase {
 public:
  void SetValue(float newValue) override;
  float GetValue() override;
  const char* GetTypeName() const override { return "checkBox"; }
};
