#pragma once
// The main menu tests' fixture: the developers' road into the sample's
// first level, left for the main menu, with a person's keys and clicks.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/flow/main_menu.h"
#include "game/screens/flow/players_menu.h"
#include "game/screens/flow/screen_access.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/hud/hud_fixture.h"
#include "platform/window/input_codes.h"
#include "sample_menu_files.h"

namespace main_menu_test {

using flow_test::Screen;
using flow_test::ScreenAs;

namespace fs = std::filesystem;
using Menu::UIMainMenu;
using Menu::UIMainMenuButton;
using Menu::UIPlayerName;
using Menu::UIPlayersMenu;

constexpr uint32_t kEnter = platform::kKeyReturn, kEscape = platform::kKeyEscape;

// A window that records the names of the clicks it hears.
class Opener : public UIWnd {
 public:
  int OnClick(UIWnd* sender) override {
    heard.push_back(sender ? sender->GetName() : "");
    return 1;
  }
  std::vector<std::string> heard;
};

class Menus : public hud_test::HudLevel {
 protected:
  void Key(uint32_t key) {
    UIDispatchKeyDown(key, 0);
    UIDispatchKeyUp(key, 0);
  }
  void Type(const std::u16string& text) {
    for (char16_t c : text) UIDispatchChar(c, 0);
  }
  void ClickCentre(int x, int y, int w, int h) {
    Move(x + w / 2, y + h / 2);
    Click(x + w / 2, y + h / 2);
  }
  // The developers' road started, the level left, the main menu shown.
  UIMainMenu* OpenMenu() {
    Flags();
    StartGame();
    return ShowMenu();
  }
  UIMainMenu* ShowMenu() {
    CloseLevel();
    ShowMainMenu();
    auto* menu = ScreenAs<UIMainMenu>();
    EXPECT_NE(menu, nullptr);
    if (menu) {
      EXPECT_TRUE(DrawnUntil([&] { return menu->fadeState == Core::UIMenuWithFade::kShown; }, 40));
    }
    return menu;
  }
  // Steps until the menu's dialog reported its closing button.
  bool UntilDialogGone(UIMainMenu* menu) {
    return DrawnUntil([&] { return menu->Dialog() == nullptr; }, 40);
  }
  void Play() { ClickCentre(sample_menu::kPlayX, sample_menu::kPlayY, 200, 56); }
  PlayerProfile& Profile() { return GetPlayerProfile(); }
};

}  // namespace main_menu_test
