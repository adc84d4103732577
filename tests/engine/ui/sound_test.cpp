// The sounds of state changes, on the sound library's recording device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_wnd.h"
#include "support/sound_library_fixture.h"

namespace {

using sound_library_fixture::gDevice;
using sound_library_fixture::MonoWav;

class StateSounds : public sound_library_fixture::SoundLibraryTest {
 protected:
  // The sizes of the sound buffers made while the window goes from one state
  // to the next: hover.wav is 100 ms long, press.wav 200 ms.
  std::vector<std::string> SoundsOf(int from, int to) {
    UIWnd w;
    w.sndNormalActive = "hover.wav";
    w.sndActivePress = "press.wav";
    w.state = static_cast<uint8_t>(from);
    gDevice->ClearCalls();
    w.SetState(to);
    EXPECT_EQ(w.state, to);
    std::vector<std::string> made;
    for (const std::string& call : gDevice->Calls()) {
      if (call.rfind("create", 0) != 0) continue;
      made.push_back(call.substr(call.rfind(' ', call.rfind(' ') - 1) + 1));  // "N bytes"
    }
    return made;
  }
};

TEST_F(StateSounds, OnlyNormalToActiveAndActiveToPressPlay) {
  Put("hover.wav", MonoWav(100));
  Put("press.wav", MonoWav(200));
  using V = std::vector<std::string>;
  EXPECT_EQ(SoundsOf(1, 2), (V{"8820 bytes"}));
  EXPECT_EQ(SoundsOf(2, 3), (V{"17640 bytes"}));
  EXPECT_EQ(SoundsOf(1, 3), V{});
  EXPECT_EQ(SoundsOf(3, 2), V{});
  EXPECT_EQ(SoundsOf(2, 1), V{});
  EXPECT_EQ(SoundsOf(2, 2), V{});
  EXPECT_EQ(SoundsOf(0, 2), V{});
}

}  // namespace
