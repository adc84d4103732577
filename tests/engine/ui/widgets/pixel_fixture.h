#pragma once
// Widgets drawn on the OpenGL device under the offscreen video driver, one
// logical unit per pixel, and the frame read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/base/singleton.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/graphics_fixture.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "platform/system/paths.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace widget_test {

// The inclusive bounds of the pixels of one colour; empty when none.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool operator==(const Box&) const = default;
  bool Empty() const { return right < 0; }
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}

class WidgetPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(render_test::StartWindowGraphics("widgets", render_test::Layers::kFonts));
    ASSERT_TRUE(render_test::WindowIsUnscaled()) << "the window is not 1024 x 768";
  }
  void TearDown() override {
    UIDestroyWindow(UIGetRootWindow());
    UISetBoundsMode(false);
    UISetEditMode(false);
    ClearIniCache();
    DestroyAllSingletons();
    render_test::StopGraphics();
  }

  // A w x h image below the working folder, filled by `pixel` (x, y).
  template <typename F>
  void PutImage(const std::string& relative, int w, int h, F&& pixel) {
    std::vector<uint32_t> argb;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) argb.push_back(pixel(x, y));
    }
    const std::string path = work_.Path() + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(testing_support::WritePng(path, argb, w, h));
    platform::InvalidatePathCache();
  }
  void PutImage(const std::string& relative, int w, int h, uint32_t argb) {
    PutImage(relative, w, h, [argb](int, int) { return argb; });
  }
  void Put(const std::string& relative, const std::string& content) {
    ASSERT_TRUE(testing_support::WriteFile(work_.Path() + "/" + relative, content));
    platform::InvalidatePathCache();
    ClearIniCache();
  }

  // Draws one frame (on black) with `draw` and reads it back.
  template <typename F>
  void Frame(F&& draw) {
    render_test::DrawFrameAndRead(draw, &pixels_);
  }
  uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * 1024 + x]; }
  Box Find(uint32_t colour, int x0 = 0, int y0 = 0, int x1 = 1024, int y1 = 768) const {
    Box box;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (At(x, y) != colour) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }
  void SaveOnFailure(const char* name) {
    if (HasFailure()) testing_support::SavePicture(name, pixels_, 1024, 768);
  }

  testing_support::ScopedWorkingFolder work_{"widgets"};
  testing_support::MessageBoxRecorder boxes_;
  std::vector<uint32_t> pixels_;
};

}  // namespace widget_test
