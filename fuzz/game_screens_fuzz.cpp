// The flow's screen files are outside data: any bytes must load as each of
// the flow's screens (the application and level loading screens, the hint,
// the global map with its buttons and panel, the main menu with its buttons
// and logo, the player list, the name entry, the mode choice, the yes/no
// dialog, the in-game menu, the options, the high scores, the
// achievements book, the promo page with its content files, the water
// backgrounds, the comics, the win screen, the last pages, the story
// window, the object hint window, and the HUD's bonus panel with its buttons
// and hint and its achievement pop-ups), live through updates, draws and input on
// the recording device, and be destroyed without a fault. The players and
// profiles the menus save go to a folder of the fuzzer's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/settings/settings.h"
#include "engine/core/sound/sound.h"
#include "engine/render/draw/transform.h"
#include "engine/ui/animated/animated_widgets.h"
#include "engine/ui/core/core_widgets.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "game/rules/progress/achievements.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/flow/book_menu.h"
#include "game/screens/flow/comics.h"
#include "game/screens/flow/final_screens.h"
#include "game/screens/flow/game_mode_menu.h"
#include "game/screens/flow/level_menu.h"
#include "game/screens/flow/loading_screens.h"
#include "game/screens/flow/main_menu.h"
#include "game/screens/flow/options_menu.h"
#include "game/screens/flow/players_menu.h"
#include "game/screens/flow/promo_menu.h"
#include "game/screens/flow/scores_menu.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/flow/water_menu.h"
#include "game/screens/hud/achievement_interface.h"
#include "game/screens/hud/bonus_interface.h"
#include "game/screens/hud/dialog.h"
#include "game/screens/hud/game_menu.h"
#include "game/screens/hud/quest_window.h"
#include "game/screens/icons/hint_window.h"
#include "memory_folder.h"
#include "platform/window/input_codes.h"
#include "platform/window/links.h"
#include "recording_graphics_fuzz.h"

namespace {

using namespace fuzz_graphics;

void Step(uint32_t seed) {
  {
    UIDispatchScope step;
    if (UIWnd* root = UIGetRootWindow()) root->Update(25);
  }
  {
    UIDispatchScope frame;
    if (grBeginFrame()) {
      if (UIWnd* root = UIGetRootWindow()) root->Draw();
      grEndFrame(nullptr, nullptr);
    }
  }
  const int64_t point =
      platform::PackPoint(static_cast<int>(seed % 1100) - 40, static_cast<int>(seed % 768));
  UIDispatchMouseMove(1, point);
  UIDispatchKeyDown(platform::kKeyMouseLeft, point);
  UIDispatchKeyUp(platform::kKeyMouseLeft, point);
  UIDispatchKeyDown(platform::kKeyMouseLeft, point);
  UIDispatchKeyUp(platform::kKeyMouseLeft, point);
  UIDispatchChar(static_cast<uint32_t>('A' + seed % 26), 0);
  UIDispatchKeyDown(platform::kKeyReturn, 0);
  UIDispatchKeyUp(platform::kKeyReturn, 0);
  if (seed & 1) {
    UIDispatchKeyDown(platform::kKeyEscape, 0);
    UIDispatchKeyUp(platform::kKeyEscape, 0);
  }
}

std::string gFolder;

// The promo page's links never start a program here; one that reaches the
// opener has passed the check.
bool NoDesktop(const std::string& link) {
  if (!platform::IsOpenableUrl(link)) std::abort();
  return true;
}

// A window that holds a dialog as the menus do: input, updates and draws
// go to it, and it is destroyed when it reports.
class DialogHolder : public UIWnd {
 public:
  ~DialogHolder() override { Drop(); }
  void Hold(UIWnd* held) {
    dialog = held;
    if (dialog) dialog->listener = this;
  }
  void Drop() {
    if (UIWnd* open = dialog) {
      dialog = nullptr;
      UIDestroyWindow(open);
    }
  }
  int OnClick(UIWnd*) override {
    Drop();
    return 1;
  }
  int OnKeyDown(uint32_t key, int64_t lParam) override {
    return dialog ? dialog->OnKeyDown(key, lParam) : 0;
  }
  int OnKeyUp(uint32_t key, int64_t lParam) override {
    return dialog ? dialog->OnKeyUp(key, lParam) : 0;
  }
  int OnChar(uint32_t code, int64_t lParam) override {
    return dialog ? dialog->OnChar(code, lParam) : 0;
  }
  int OnMouseMove(uint64_t wParam, int64_t lParam) override {
    return dialog ? dialog->OnMouseMove(wParam, lParam) : 0;
  }
  int Update(int dt) override { return dialog ? dialog->Update(dt) : 0; }
  int Draw() override { return dialog ? dialog->Draw() : 0; }
  UIWnd* dialog = nullptr;
};

UIWnd* MakeMenu(uint32_t kind) {
  switch (kind % 11) {
    case 0: {
      auto* menu = new Menu::UIMainMenu;
      SetCurrentScreen(menu, 0);
      menu->LoadMenu(kMainMenuFile, "Main", (kind >> 3 & 1) != 0);
      menu->fadeState = Core::UIMenuWithFade::kShown;
      return menu;
    }
    case 1: {
      auto* screen = new UIWnd;
      SetCurrentScreen(screen, 0);
      auto* menu = new Menu::UIGameMenu;
      screen->AddChild(menu);
      menu->Load(Menu::kGameMenuFile, "Main");
      menu->Reset();
      return screen;
    }
    case 9: {
      // The water widgets over a screen, from any section the bytes name
      // "Main".
      auto* screen = new UIWnd;
      SetCurrentScreen(screen, 0);
      auto* water = new Menu::UIWaterMenu;
      screen->AddChild(water);
      water->Load(Menu::kWaterFile, "Main");
      auto* caustic = new Menu::UICaustic;
      screen->AddChild(caustic);
      caustic->Load(Menu::kWaterFile, "Main");
      return screen;
    }
    default: {
      auto* holder = new DialogHolder;
      SetCurrentScreen(holder, 0);
      const uint32_t which = kind % 11;
      if (which == 2) holder->Hold(Menu::UIPlayersMenu::Create(&GetPlayerList()));
      if (which == 3)
        holder->Hold(Menu::UIPlayerName::Create(&GetPlayerList(), (kind >> 3 & 1) != 0));
      if (which == 4) holder->Hold(Menu::UIGameModeMenu::Create(&GetPlayerProfile()));
      if (which == 5)
        holder->Hold(Menu::UIDialog::CreateYesNo((kind >> 3 & 1) ? "Exit" : "DeletePlayer"));
      if (which == 6)
        holder->Hold(Menu::UIOptions::Create((kind >> 4 & 1) ? &GetPlayerProfile() : nullptr));
      if (which == 7)
        holder->Hold(Menu::UIScores::Create(u"Fuzz", static_cast<int>(kind >> 4 & 0xFFFF)));
      if (which == 8) holder->Hold(Menu::UIBook::Create());
      if (which == 10) {
        auto* page = Menu::UIPromoMenu::Create();
        if (kind >> 4 & 1) page->fadeState = Core::UIMenuWithFade::kShown;
        holder->Hold(page);
      }
      return holder;
    }
  }
}

// The screen the input is loaded as, made current first as the flow does.
UIWnd* MakeScreen(uint32_t kind) {
  switch (kind % 4) {
    case 0: {
      auto* menu = new Menu::UILevelMenu;
      SetCurrentScreen(menu, 0);
      menu->Load(Menu::kLevelMenuFile, "Main");
      // Shown at once, so that clicks choose and scroll.
      menu->fadeState = Core::UIMenuWithFade::kShown;
      return menu;
    }
    case 1: {
      auto* screen = new Menu::UILevelLoading(static_cast<int>(kind >> 2 & 3), 1, 1);
      SetCurrentScreen(screen, 0);
      screen->Load(Menu::kLevelLoadingFile, "Main");
      return screen;
    }
    case 2: {
      auto* screen = new Menu::UIGameLoading;
      SetCurrentScreen(screen, 0);
      screen->Load(Menu::kApplicationLoadingFile, "Main");
      return screen;
    }
    default: {
      auto* screen = new UIWnd;
      SetCurrentScreen(screen, 0);
      screen->AddChild(Menu::UILoadingHint::Create(static_cast<int>(kind >> 2 & 3)));
      auto* info = new Menu::UIGlobalMapTotemInfo;
      screen->AddChild(info);
      info->Load(Menu::kTotemInfoFile, "Main");
      info->Show(static_cast<int>(kind % 53), 10, 70, static_cast<int>(kind % 1024), 50);
      auto* button = new Menu::UILevelMenuButton;
      button->stars = static_cast<int>(kind >> 4 & 3);
      screen->AddChild(button);
      button->Load(Menu::kLevelButtonFile, "Main");
      button->SetLevel(static_cast<int>(kind % 60) - 4, static_cast<int>(kind % 53));
      button->Start(static_cast<int>(kind >> 6 & 1), static_cast<int>(kind >> 7 & 3), 0);
      // The object hint window, filled in one of its forms.
      auto* hint = new Icon::cHintInfo;
      screen->AddChild(hint);
      hint->Load(cObjectFactory::kHintFile, cObjectFactory::kHintSection);
      hint->SetBar((kind >> 8 & 1) != 0, (kind >> 9 & 1) != 0,
                   static_cast<float>(kind >> 10 & 7) / 4.0f);
      Icon::cHintInfo::Content content;
      content.name = (kind >> 13 & 1) ? u"Mine" : nullptr;
      content.statusKey = (kind >> 14 & 1) ? "#OBJECT_HINT_BROKEN" : "";
      content.operationStatusKey = (kind >> 15 & 3) == 3 ? "#OBJECT_HINT_NOPATH" : nullptr;
      for (int k = 0; k < kResourceKindCount; ++k) {
        content.spend[k] = static_cast<int32_t>(kind >> (16 + k) & 1) * 3;
        content.get[k] = static_cast<int32_t>(kind >> (20 + k) & 1) * 2;
        content.willGet[k] = static_cast<int32_t>(kind >> (24 + k) & 1);
      }
      content.spendLabelKey = "#OBJECT_HINT_SPEND";
      content.isShortfall = (kind >> 28 & 1) != 0;
      content.isBlocked = (kind >> 29 & 1) != 0;
      content.isAvailable = (kind >> 30 & 1) == 0;
      content.isTrader = (kind >> 31 & 1) != 0;
      if ((kind >> 12 & 1) != 0) {
        hint->HideResources();
        hint->Place({512, 384}, {80, static_cast<int>(kind % 90)}, 200, content.name,
                    content.statusKey, "#OBJECT_HINT_NOPATH", true);
      } else {
        hint->Show({static_cast<int>(kind % 1100) - 40, 300}, {100, 40},
                   static_cast<int>(kind % 300), content);
      }
      return screen;
    }
  }
}

// The story's screens: the comics (playing at once), the win screen, a last
// page, or the story window opening a dialog in a window that holds it.
void MakeStory(uint32_t kind) {
  switch (kind % 4) {
    case 0:
      if (Menu::UIComics::Create(static_cast<int>(kind >> 2 & 7))) {
        if (auto* comics = dynamic_cast<Menu::UIComics*>(UIGetRootWindow()->ActiveChild()))
          comics->state = (kind >> 5 & 1) ? Menu::UIComics::kPlaying : Menu::UIComics::kFadingIn;
      }
      break;
    case 1:
      Menu::UIWin::Create();
      break;
    case 2:
      Menu::UILast::Create(static_cast<int>(kind >> 2 & 1));
      break;
    default: {
      auto* screen = new UIWnd;
      SetCurrentScreen(screen, 0);
      Interface::UIQuestWnd* quest = Interface::UIQuestWnd::Create();
      screen->AddChild(quest);
      quest->OpenDialog(static_cast<int>(kind >> 2 & 3));
      break;
    }
  }
}

// The HUD's bonus panel (outside a level it makes no buttons of its own, so
// a few are made as a level would) with its hint shown and hidden, and the
// achievement pop-ups with pads queued.
void MakeHudPanels(uint32_t kind) {
  auto* screen = new UIWnd;
  SetCurrentScreen(screen, 0);
  auto* bonuses = new Interface::UIBonusInterface;
  screen->AddChild(bonuses);
  bonuses->Load(Interface::kBonusesFile, "BonusInterface");
  bonuses->Reset();
  for (int index = 0; index < 3; ++index) {
    auto* button = new Interface::UIBonusOnLevel;
    button->bonusIndex = static_cast<int>(kind >> index) & 7;
    bonuses->AddChild(button);
    button->Load(Interface::kBonusesFile, GetBonusName(button->bonusIndex));
    button->SetAvailable((kind >> (index + 3) & 1) != 0);
  }
  bonuses->SetHidden(false);
  bonuses->info->ShowFor(GetBonusName(static_cast<int>(kind >> 6 & 7)),
                         static_cast<int>(kind >> 9 & 1023), static_cast<int>(kind % 768));
  if (kind >> 19 & 1) bonuses->info->Hide();
  auto* pops = new Interface::UIAchievementInterface;
  screen->AddChild(pops);
  pops->Load(Interface::kAchievementsInterfaceFile, "Main");
  for (uint32_t i = 0; i < (kind >> 20 & 3); ++i) pops->AddPad(i & 1 ? nullptr : u"Fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  AnswerMessageBoxes();
  platform::SetUrlOpener(NoDesktop);
  PutTga("a.tga", 16, 8);
  PutText("f.fh", "20 20\n2\n65 0 0 10\n97 10 0 1 8 1\n");
  PutTga("f.tga", 20, 40);
  StartRecordingGraphics(true);
  sndSetGroupVolume(0.0f, kSoundGroupSounds);
  RegisterEngineWidgets();
  RegisterCoreWidgets();
  RegisterAnimatedWidgets();
  RegisterGameWidgets();
  gFolder = fuzz_support::MakeMemoryFolder("fuzz_game_screens");
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
  });
  setenv("XDG_DATA_HOME", gFolder.c_str(), 1);
  SetUserFolderSettings(u"", u"fuzz");
  InitSettingsPaths();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t seed = 2166136261u;
  for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
  // The same bytes are every file of the flow's screens.
  for (const char* file : {Menu::kLevelMenuFile,
                           Menu::kLevelLoadingFile,
                           Menu::kApplicationLoadingFile,
                           Menu::kLoadingHintsFile,
                           Menu::kTotemInfoFile,
                           Menu::kLevelButtonFile,
                           Menu::kBonusButtonFile,
                           kMainMenuFile,
                           Menu::kGameLogoFile,
                           Menu::kDialogFile,
                           Menu::kPlayersFile,
                           Menu::kPlayerNameFile,
                           Menu::kGameModeMenuFile,
                           Menu::kGameMenuFile,
                           Menu::kOptionsFile,
                           Menu::kScoresLayoutFile,
                           Menu::kDefaultScoresFile,
                           Menu::kBookFile,
                           kAchievementsFile,
                           Menu::kPromoFile,
                           Menu::kPromoContentFile,
                           Menu::kPromoContentFile2,
                           Menu::kWaterFile,
                           Menu::kComicsFile,
                           Menu::kWinFile,
                           Menu::kLastFile,
                           Menu::kLastFirstFile,
                           Interface::kIngameDialogsFile,
                           Interface::kBonusesFile,
                           Interface::kBonusHintsFile,
                           Interface::kAchievementsInterfaceFile,
                           cObjectFactory::kHintFile,
                           Icon::cHintInfo::kResourcesFile}) {
    PutBytes(file, data, size);
  }
  ClearIniCache();
  UISetRootWindow(new UIWnd);
  // The menus start from one stored player, or from none.
  GetPlayerList() = PlayerList();
  if (seed >> 8 & 1) GetPlayerList().Add(u"Fuzz");
  // The book reads the achievement table when there is one.
  if (seed >> 7 & 1) {
    LoadAchievementTable();
  } else {
    DestroyAchievementTable();
  }
  if ((seed >> 20 & 7) == 7) {
    MakeHudPanels(seed >> 9);
  } else if ((seed >> 20 & 3) == 3) {
    MakeStory(seed >> 22);
  } else if (seed >> 9 & 1) {
    MakeMenu(seed >> 10);
  } else {
    MakeScreen(seed);
  }
  for (int i = 0; i < 4; ++i) Step(seed >> (i * 5));
  UIDestroyWindow(UIGetRootWindow());
  if (UIGetRootWindow() || UIPendingDestroyCount() != 0 || grTransformDepth() != 0) std::abort();
  return 0;
}
