#pragma once
// The window tests' common ground: the renderer on the recording device with
// sprites and fonts, a fresh working folder for layout files and images, and
// a window that logs what it is asked and answers what the test says.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/singleton.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/transform.h"
#include "engine/render/graphics_fixture.h"
#include "engine/render/sprites/sprite_registry.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "platform/system/paths.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace ui_test {

// Every LogWnd appends "<operation> <name>" here.
inline std::vector<std::string> gLog;
// LogWnd destructors so far.
inline int gDeleted = 0;

// A window that logs its operations and returns what the test sets; an
// action, when set, runs inside the operation, which then returns
// actionResult without touching the window again.
class LogWnd : public UIWnd {
 public:
  explicit LogWnd(const char* name, int initialState = kWndStateNormal) {
    SetName(name);
    state = static_cast<uint8_t>(initialState);
  }
  ~LogWnd() override { ++gDeleted; }

  int keyDownResult = 0, keyUpResult = 0, charResult = 0, moveResult = 0, wheelResult = 0;
  int updateResult = 0, drawResult = 0;
  std::function<void()> onKeyDown, onUpdate, onDraw;
  int actionResult = 1;  // what an operation returns after its action
  float lastNotches = 0.0f;
  int selectionUpdates = 0;
  std::vector<int> states;  // every SetState, in order
  platform::Matrix4 transformAtDraw{};

  int OnKeyDown(uint32_t key, int64_t lParam) override {
    Note("key");
    if (onKeyDown) {
      onKeyDown();
      return actionResult;
    }
    return keyDownResult ? keyDownResult : UIWnd::OnKeyDown(key, lParam);
  }
  int OnKeyUp(uint32_t key, int64_t lParam) override {
    Note("keyup");
    return keyUpResult ? keyUpResult : UIWnd::OnKeyUp(key, lParam);
  }
  int OnChar(uint32_t code, int64_t lParam) override {
    Note("char");
    return charResult ? charResult : UIWnd::OnChar(code, lParam);
  }
  int OnMouseMove(uint64_t wParam, int64_t lParam) override {
    Note("move");
    UIWnd::OnMouseMove(wParam, lParam);
    return moveResult;
  }
  int OnMouseWheel(float notches, uint64_t wParam, int64_t lParam) override {
    Note("wheel");
    lastNotches = notches;
    return wheelResult ? wheelResult : UIWnd::OnMouseWheel(notches, wParam, lParam);
  }
  int Update(int elapsedMs) override {
    Note("update");
    if (onUpdate) {
      onUpdate();
      return actionResult;
    }
    return updateResult ? updateResult : UIWnd::Update(elapsedMs);
  }
  int Draw() override {
    Note("draw");
    grGetTransform(&transformAtDraw);
    if (onDraw) {
      onDraw();
      return actionResult;
    }
    return drawResult ? drawResult : UIWnd::Draw();
  }
  void UpdateSelection() override {
    ++selectionUpdates;
    UIWnd::UpdateSelection();
  }
  void SetState(int newState) override {
    states.push_back(newState);
    UIWnd::SetState(newState);
  }

 private:
  void Note(const char* what) { gLog.push_back(std::string(what) + " " + GetName()); }
};

// A child of `parent` at (x, y, w, h), added with AddChild.
inline LogWnd* AddLogChild(UIWnd* parent, const char* name, int x, int y, int w, int h,
                           int initialState = kWndStateNormal) {
  auto* child = new LogWnd(name, initialState);
  child->x = static_cast<int16_t>(x);
  child->y = static_cast<int16_t>(y);
  child->xs = static_cast<int16_t>(w);
  child->ys = static_cast<int16_t>(h);
  parent->AddChild(child);
  return child;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    gDeleted = 0;
    ASSERT_TRUE(render_test::StartRecordingGraphics(render_test::Layers::kFonts));
  }
  void TearDown() override {
    UIDestroyWindow(UIGetRootWindow());
    EXPECT_EQ(UIPendingDestroyCount(), 0);
    EXPECT_EQ(UIInputWindowCount(), 0);
    UISetBoundsMode(false);
    UISetEditMode(false);
    render_test::StopGraphics();
    ClearIniCache();
    DestroyAllSingletons();
  }

  // A file below the working folder.
  void Put(const std::string& relative, const std::string& content) {
    ASSERT_TRUE(testing_support::WriteFile(work_.Path() + "/" + relative, content));
    platform::InvalidatePathCache();
    ClearIniCache();
  }
  // A w x h image of one colour.
  void PutImage(const std::string& relative, int w, int h, uint32_t argb = 0xFF336699) {
    const std::string path = work_.Path() + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(testing_support::WritePng(
        path, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb), w, h));
    platform::InvalidatePathCache();
  }
  // A new root window, registered as the root.
  UIWnd* MakeRoot() {
    auto* root = new LogWnd("root");
    UISetRootWindow(root);
    return root;
  }

  testing_support::ScopedWorkingFolder work_{"ui"};
  testing_support::MessageBoxRecorder boxes_;
};

}  // namespace ui_test
