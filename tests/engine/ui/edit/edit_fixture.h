#pragma once
// The edit tests' common ground: the widget fixture with the real edit-mode
// keys installed, the edit mode on, and a Shift key the test holds.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/app_input.h"
#include "engine/ui/edit/edit_mode.h"
#include "engine/ui/widgets/widget_fixture.h"
#include "support/test_support.h"

namespace edit_test {

inline bool gShiftHeld = false;

class EditTest : public widget_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    InstallUiEditMode();
    gShiftHeld = false;
    appSetKeyHeldQuery([](uint32_t key) { return key == platform::kKeyShift && gShiftHeld; });
  }
  void TearDown() override {
    appSetKeyHeldQuery(nullptr);
    WidgetTest::TearDown();
  }
  // The file below the working folder as it is on the disk.
  std::string Disk(const std::string& relative) {
    return testing_support::ReadFile(work_.Path() + "/" + relative);
  }
};

// A key up as the window procedure packs it: with Alt, bit 29.
inline int64_t KeyParam(bool alt = false) {
  return alt ? static_cast<int64_t>(platform::kKeyAltBit) : 0;
}

}  // namespace edit_test
