#include "game/screens/flow/screen_flow.h"

#include <string>

#include "engine/anim/animation_manager.h"
#include "engine/core/app/app_start_check.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/core/sound/sound.h"
#include "engine/core/sound/sound_music.h"
#include "engine/core/sound/sound_script.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/ui/core/logo.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/widget_factory.h"
#include "game/levels/level_build.h"
#include "game/map/load/map_load.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_log.h"
#include "game/rules/game_sounds.h"
#include "game/rules/game_text_font.h"
#include "game/rules/profiler/profiler.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/text_buffers.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/flow/level_menu.h"
#include "game/screens/flow/loading_screens.h"
#include "game/screens/flow/main_menu.h"
#include "game/screens/flow/water_menu.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/hud/resource_interface.h"

const char* const kGameWidgetKeywords[] = {"resourceValue", "menuButton", "caustic",
                                           "fxcaustic",     "gameLogo",   nullptr};

namespace {

constexpr char16_t kTestPlayer[] = u"Test";
constexpr char kMapMusic[] = "globalmap";
constexpr char kWinMusic[] = "OnGameWin";
constexpr int kAnimationStages = 1;

ScreenMakers gMakers;

void DumpHeap(const char* label, bool difference) {
  if (IsDeveloperFlagSet(Game_Dump_Memory_Statistics)) DumpHeapStatistics(label, difference);
}

// The test level is played under the label of the map's button that starts
// it: the HUD and the loading screen name the level by its label, so a
// developer sees the title a player sees. A level no button starts keeps its
// own number. The label is set as it stands, without opening the map up to
// it.
void UseTestLevel() {
  const int testLevel = GetDeveloperFlag(Game_Test_Level);
  if (!IsLevelNumber(testLevel)) return;
  PlayerProfile& profile = GetPlayerProfile();
  profile.SetLevel(testLevel, false);
  const int label = Menu::FindLevelLabel(testLevel);
  profile.Current().levelLabel = label > 0 ? label : testLevel;
}

}  // namespace

void SetScreenMakers(const ScreenMakers& makers) {
  gMakers = makers;
}

const ScreenMakers& GetScreenMakers() {
  return gMakers;
}

void RegisterGameWidgets() {
  RegisterWidgetClass<Interface::UIResourceValue>(kGameWidgetKeywords[0]);
  RegisterWidgetClass<Menu::UIMainMenuButton>(kGameWidgetKeywords[1]);
  RegisterWidgetClass<Menu::UIWaterMenu>(kGameWidgetKeywords[2]);
  RegisterWidgetClass<Menu::UICaustic>(kGameWidgetKeywords[3]);
  RegisterWidgetClass<Menu::UIGameLogo>(kGameWidgetKeywords[4]);
}

void ShowLogo() {
  GetPlayerList().Load();
  GetPlayerProfile();
  UseTestLevel();
  sndInit();
  sndLoadScript(kLogoSoundsScript);
  SetCurrentScreen(UILogo::Create(0), 0);
}

void ShowApplicationLoading() {
  // The logos are over; a logo sound still playing is a copy, which stays
  // until its screen goes.
  sndFreeScript(kLogoSoundsScript);
  // The screen joins the tree before it loads, so its children find their
  // parent's font and place as members of the tree.
  UIWnd* screen = SetCurrentScreen(new Menu::UIGameLoading, 0);
  if (screen) screen->Load(Menu::kApplicationLoadingFile, "Main");
}

void RunStartupStage(int stage) {
  constexpr int a = kAnimationStages;
  if (stage == 0) {
    LoadSoundVolumes();
    DumpHeap("[OnAppInit:Start]", false);
    if (!GetGameTextFont()) LoadGameTextFont();
    GetPlayerProfile().ApplyAudio();
  } else if (stage >= 1 && stage <= a) {
    Core::GetAnimationManager()->Load();
  } else if (stage >= a + 2 && stage <= a + 4) {
    LoadGameData(stage - a - 2);
  } else if (stage >= a + 5 && stage <= a + 6) {
    CreateMapFactoryAndFog(stage - a - 5);
  } else if (stage == a + 7) {
    CreateGameInterface();
  }
}

void OnAppInit() {
  ProfilerScope scope(kProfileAppInit);
  DumpHeap("OnAppInit:Start", false);
  sndInit();
  for (int stage = 0; stage < kStartupStages; ++stage) {
    // A request to end the game stops the loading between its stages.
    if (appStartInterrupted()) return;
    RunStartupStage(stage);
    LabelBuffer label;
    label.AppendFormat("[OnAppInit:Stage%d", stage);
    DumpHeap(label.c_str(), true);
  }
  // The developers' road plays as "Test", a player of this run alone: the
  // stored list is not read, and nothing the road does (its progress, a
  // player made or chosen in the menus) reaches the user's files, so that a
  // normal start finds the user's players, their progress and the current
  // one as they were.
  GetPlayerList().PlayRunOnly(kTestPlayer);
  SetGlobalMapStarTotal(0);
  GetPlayerProfile().ApplyAudio();
  UseTestLevel();
  // The game data's load dumped the animation catalogue when asked to.
  DumpHeap("[OnAppInit:Fin]", false);
}

void FreeScreenFlow() {
  ReleaseGameTextFont();
}

void ShowMainMenu() {
  if (gMakers.mainMenu && gMakers.mainMenu(false)) return;
  ShowLevelMenu();
}

void ShowMainMenuWithScores() {
  if (gMakers.mainMenu && gMakers.mainMenu(true)) return;
  ShowLevelMenu();
}

void ShowIntroComicsOrLevelMenu() {
  PlayerProfile& profile = GetPlayerProfile();
  if (profile.Current().level == 1 && profile.Current().lft[0] == 0) {
    ShowComics(0);
  } else {
    ShowLevelMenu();
  }
}

void ShowLevelMenu() {
  UIWnd* screen = SetCurrentScreen(new Menu::UILevelMenu, 0);
  if (screen) screen->Load(Menu::kLevelMenuFile, "Main");
  GetPlayerProfile();
}

void StartChosenLevel() {
  const int level = GetPlayerProfile().Current().level;
  if (level == 1) {
    ShowComics(0);
  } else if (level == 2) {
    ShowComics(1);
  } else {
    ShowLevelLoading();
  }
}

void ShowComics(int number) {
  if (gMakers.comics && gMakers.comics(number)) return;
  if (number <= 1) {
    ShowLevelLoading();
  } else if (number <= 6) {
    ShowLevelMenu();
  } else {
    ShowWinScreen();
  }
}

void ShowComicsAfterLevel(int level) {
  CloseLevel();
  sndPlayMusic(kMapMusic, kMusicFade, 1, nullptr);
  switch (level) {
    case 9:
      ShowComics(2);
      break;
    case 20:
      ShowComics(3);
      break;
    case 30:
      ShowComics(4);
      break;
    case 41:
      ShowComics(5);
      break;
    case 50:
      ShowComics(6);
      break;
    case 51:
      ShowComics(7);
      break;
    default:
      ShowLevelMenu();
      break;
  }
}

void ShowWinScreen() {
  GetPlayerProfile().Current().level = kLevelCount;
  sndPlayMusic(kWinMusic, kMusicFade, 1, nullptr);
  if (gMakers.winScreen && gMakers.winScreen()) return;
  ShowMainMenuWithScores();
}
