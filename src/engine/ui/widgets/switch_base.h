#pragma once
// The switch: up to ten positions, each a sprite window loaded from its own
// section of the same file (keys "0" to "9" of the switch's section name
// them; the first missing or empty key ends the list). One position is shown
// at a time, the active child; after loading it is the last. Clicking the
// switch, Enter or Right moves to the next position and Left to the previous
// one, reporting a click with the switch as sender.
//
// The switch is also the base of the arrow switch and the bars, which load
// their positions (their parts) the same way.
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/widgets/button_ie.h"

class UISwitchBase : public UIWndButtonIE {
 public:
  // The base, sprite and prompt keys (no caps), then the positions: each is
  // added (taking the switch's font), loaded, sized like the switch where
  // one of them has no size, placed relative to the switch and put in state 1.
  void Load(const char* iniFile, const char* section) override;
  // In state 2, the left button over the switch, Enter, Left or Right press
  // it (and its shown position). The positions get no input.
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  // Releases a press: Enter or the left button over it go to the next
  // position and back to state 2; Right and Left move on or back and keep
  // the press. The left button released elsewhere leaves it pressed.
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  // Only the shown position is updated and drawn; the switch's own sprites,
  // caps and text are not drawn.
  int Update(int elapsedMs) override;
  int Draw() override;
  const char* GetTypeName() const override { return "switch"; }

  // The next (or previous) position becomes the active one in the switch's
  // state, wrapping at the ends; the result of the click reported.
  int SelectNext();
  int SelectPrevious();

  // Longest section name of a position, in bytes.
  static constexpr size_t kPositionSectionLength = 31;

 protected:
  // The position sections named by the keys "0" to "9", in order.
  static std::vector<std::string> PositionSections(const char* iniFile, const char* section);
  // The clock grows by the time, stopping at the largest value.
  void AdvanceClock(int elapsedMs);

 private:
  int SelectPosition(int index);
};
