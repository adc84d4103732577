#pragma once
// The widget tests' common ground: a font of known measures, a listener that
// logs the clicks and value changes climbing to it, and widgets loaded from
// a layout section under that listener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/fonts/font_manager.h"
#include "engine/render/fonts/graph_font.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/widgets/edit_keys.h"
#include "platform/window/input_codes.h"
#include "widget_font.h"

namespace widget_test {

// Logs the names of the senders of clicks and the codes of value changes
// that reach it; answers both with `result`.
class Listener : public UIWnd {
 public:
  Listener() { SetName("screen"); }
  int OnClick(UIWnd* sender) override {
    clicks.push_back(sender->GetName());
    return result;
  }
  int OnValueChange(UIWnd*, int code) override {
    codes.push_back(code);
    return result;
  }
  std::vector<std::string> clicks;
  std::vector<int> codes;
  int result = 1;
};

// Every call of the edit keys: "<window name> <key>".
inline std::vector<std::string> gEditKeys;

class WidgetTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    gEditKeys.clear();
    ASSERT_TRUE(WriteWidgetFont());
    screen_.font = GetFont("data/fonts/w", nullptr, nullptr);
    ASSERT_NE(screen_.font, nullptr);
    previousEditKeys_ = SetUiEditKeysHandler([](UIWnd* w, uint32_t key, int64_t) {
      gEditKeys.push_back(w->GetName() + " " + std::to_string(key));
      return 7;
    });
  }
  void TearDown() override {
    SetUiEditKeysHandler(previousEditKeys_);
    while (UIWnd* child = screen_.PeekChild(0)) screen_.RemoveChild(child);
    ReleaseFont(screen_.font);
    screen_.font = nullptr;
    UiTest::TearDown();
  }

  // A widget of class T loaded from section `section` of layout.ini (which
  // holds `ini`), added to the screen as its active child.
  template <class T>
  T* Load(const std::string& ini, const char* section = "w") {
    Put("layout.ini", ini);
    auto* widget = new T;
    widget->Load("layout.ini", section);
    screen_.AddChild(widget);
    return widget;
  }
  // A widget of class T made in code at (x, y, w, h) under the screen.
  template <class T>
  T* Make(int x, int y, int w, int h, int state = kWndStateActive) {
    auto* widget = new T;
    widget->SetName("w");
    widget->x = static_cast<int16_t>(x);
    widget->y = static_cast<int16_t>(y);
    widget->xs = static_cast<int16_t>(w);
    widget->ys = static_cast<int16_t>(h);
    screen_.AddChild(widget);
    widget->state = static_cast<uint8_t>(state);
    return widget;
  }

  Listener screen_;

 private:
  UiEditKeysHandler previousEditKeys_ = nullptr;
};

inline int64_t At(int x, int y) {
  return platform::PackPoint(x, y);
}

}  // namespace widget_test
