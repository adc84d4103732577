/*
 * Builds, shows and tears down levels in numbered steps. PrepareLevelLoad fixes the level, the
 * step count and the map.ini path in the file's globals; LoadLevelStep then relies on them and has
 * to be called with rising step numbers, after which ShowLoadedLevel puts up the view.
 * StartLevelDirect runs that chain in one go, while ShowLevelLoading hands over to a loading
 * screen. Both call CloseLevel first, so an old level is saved and destroyed before a new one is
 * built.
 */
#include "game/screens/flow/level_flow.h"

#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "game/levels/level_build.h"
#include "game/levels/level_controllers.h"
#include "game/levels/view/view_links.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/rules/bin_stream.h"
#include "game/rules/developer_flags.h"
#include "game/rules/level_files.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/random.h"
#include "game/rules/text_buffers.h"
#include "game/screens/flow/level_menu.h"
#include "game/screens/flow/loading_screens.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/hud/quest_window.h"

namespace {

// The build stages come after the map container's step.
constexpr int kFirstStageStep = 1;
constexpr int kFirstMapStep = kFirstStageStep + kLevelBuildStages;

// Set by the last load step only and cleared by CloseLevel, so a level that is half built does not
// count as running.
bool gLevelRunning = false;
int gLevel = 1;
int gMapSteps = 0;
int gSteps = 0;
// The map.ini path, kept apart: the path functions share one buffer each.
PathBuffer gMapIni;
// Below 0 means not read yet; the ini is asked when the first loading screen is made.
int gHintsMax = -1;

// A level whose map is neither in map.ini nor in map.bin cannot be built.
bool HasMapFiles(int level) {
  return FileExists(GetLevelMapPath(level, false)) || FileExists(GetLevelMapPath(level, true));
}

// On true the level menu is already up, so the caller must return without building anything.
bool RefuseLevelWithoutMap(int level) {
  if (HasMapFiles(level)) return false;
  LogPrintf("Level %d has neither map.ini nor map.bin: it is not built", level);
  ShowLevelMenu();
  return true;
}

}  // namespace

int GetCurrentLevelNumber() {
  const int level = GetPlayerProfile().Current().level;
  return level >= 1 ? level : 1;
}

// A stored mode out of range falls back to kGameModeNormal instead of reaching the level code.
int GetCurrentGameMode() {
  const int mode = GetPlayerProfile().mode;
  return mode >= 0 && mode < kGameModeCount ? mode : kGameModeNormal;
}

int PrepareLevelLoad() {
  gLevel = GetCurrentLevelNumber();
  // Cleared before the file check: after an early return of 0, LoadLevelStep refuses every step.
  gSteps = 0;
  gMapSteps = 0;
  if (!HasMapFiles(gLevel)) {
    LogPrintf("Level %d has neither map.ini nor map.bin: it is not built", gLevel);
    return 0;
  }
  if (const char* flags = GetLevelTestIniPath(gLevel); FileExists(flags)) LoadDeveloperFlags(flags);
  GetMapStream().Free();
  // The grids come from map.bin alone: without it nothing blocks a path and
  // nothing is fogged, which a level's maker wants to hear of.
  if (const char* mapBin = GetLevelMapPath(gLevel, true); !LoadMapBinary(mapBin))
    LogPrintf("[cMap] %s is missing: the level has a free path grid and a clear fog", mapBin);
  gMapIni.Clear();
  gMapIni.AppendFormat("%s", GetLevelMapPath(gLevel, false));
  gMapSteps = BeginMapLoad(false, gMapIni.c_str());
  // With 6 build stages and 20 map steps, step 0 makes the map, 1 to 6 are stages, 7 to 26 map
  // steps and 27 the start: 7 + 20 + 1 = 28.
  gSteps = kFirstMapStep + gMapSteps + 1;
  return gSteps;
}

void LoadLevelStep(int step) {
  if (step < 0 || step >= gSteps) return;
  if (step == 0) {
    CreateMap();
  } else if (step < kFirstMapStep) {
    LoadLevelStage(gLevel, step - kFirstStageStep);
  } else if (step < kFirstMapStep + gMapSteps) {
    // Map steps count from 0 again, so with 6 build stages step 7 becomes map step 0.
    LoadMapStep(step - kFirstMapStep, false, gMapIni.c_str());
  } else {
    StartLevel(gLevel, GetCurrentGameMode());
    GetMapStream().Free();
    gLevelRunning = true;
  }
}

// Without a running level or a view window, whatever was built is closed and the level menu comes
// back.
void ShowLoadedLevel() {
  Game::ILevelView* view = gLevelRunning ? GetGameView() : nullptr;
  if (view && view->Window()) {
    SetCurrentScreen(view->Window(), 0);
    return;
  }
  CloseLevel();
  ShowLevelMenu();
}

void ShowLevelLoading() {
  // Closing comes first because it saves the old level's progress, and the profile's level is
  // written only further down.
  CloseLevel();
  PlayerProfile& profile = GetPlayerProfile();
  ModeProgress& mode = profile.Current();
  if (RefuseLevelWithoutMap(GetCurrentLevelNumber())) return;
  if (mode.level <= kLevelCount) profile.SetLevel(mode.level, true);
  profile.SetLevelLabel(mode.levelLabel, true);
  const int level = GetCurrentLevelNumber();
  const int label = mode.levelLabel;
  if (gHintsMax < 0) gHintsMax = GetIniInt(Menu::kLoadingHintsFile, "Main", "hintsMax", 0);
  // One draw of the logged stream, whatever the number of hints.
  const int hint = Random::get(gHintsMax > 0 ? gHintsMax : 0) + 1;
  CreateLevelTasks(level);
  // The screen is made current before it is loaded, and loaded only if SetCurrentScreen gives a
  // window back.
  UIWnd* screen = SetCurrentScreen(new Menu::UILevelLoading(hint, level, label), 0);
  if (screen) screen->Load(Menu::kLevelLoadingFile, "Main");
}

void StartLevelDirect() {
  CloseLevel();
  if (RefuseLevelWithoutMap(GetCurrentLevelNumber())) return;
  CreateLevelTasks(GetCurrentLevelNumber());
  const int steps = PrepareLevelLoad();
  for (int step = 0; step < steps; ++step) LoadLevelStep(step);
  ShowLoadedLevel();
}

bool IsLevelRunning() {
  return gLevelRunning;
}

bool IsLevelViewShown() {
  Game::ILevelView* view = gLevelRunning ? GetGameView() : nullptr;
  UIWnd* root = UIGetRootWindow();
  return view && view->Window() && root && root->ActiveChild() == view->Window();
}

void SaveLevelProgress() {
  // A map without a running level also counts, so a load broken off halfway is saved and torn down
  // too.
  if (!gLevelRunning && !GetMap()) return;
  PlayerList& players = GetPlayerList();
  if (players.HasProfile()) players.GetProfile().SaveProfile(kProfileModeProgress);
}

void CloseLevel() {
  if (!gLevelRunning && !GetMap()) return;
  // Progress is saved while the level still exists. The view's window then leaves the root before
  // DestroyLevel, which would otherwise leave the root holding the window of a destroyed view.
  SaveLevelProgress();
  gLevelRunning = false;
  if (Game::ILevelView* view = GetGameView(); view && view->Window())
    RemoveFromRootWindow(view->Window());
  DestroyMap();
  if (Interface::UIInterface* hud = GetGameInterface()) hud->CloseLevel();
  DestroyLevel();
  GetMapStream().Free();
}

void OnLevelCompleted(int level) {
  PlayerProfile& profile = GetPlayerProfile();
  profile.MarkLevelFlag(level);
  ModeProgress& mode = profile.Current();
  // Level and label are separate numbers and move separately. A label of kLevelCount - 1 still
  // moves on to kLevelCount; from there neither changes, though the level's flag has already been
  // set above. For the last level only the label can move.
  if (mode.levelLabel > kLevelCount - 1) return;
  if (level + 1 <= kLevelCount) profile.SetLevel(level + 1, false);
  profile.SetLevelLabel(mode.levelLabel + 1, false);
}

void LeaveFinishedLevel(bool won, int level) {
  // A won level is not closed here; only the lost branch calls CloseLevel itself.
  if (won) {
    ShowComicsAfterLevel(level);
    return;
  }
  CloseLevel();
  ShowLevelMenu();
}

void InstallLevelFlow() {
  // The profile's repairs open the buttons of the levels won, as the map
  // places them.
  SetLevelLabelLookup(&Menu::FindLevelLabel);
  Game::ViewFlow flow;
  flow.startLevelDirect = &StartLevelDirect;
  flow.showLevelLoading = &ShowLevelLoading;
  flow.levelCompleted = &OnLevelCompleted;
  flow.leaveFinishedLevel = &LeaveFinishedLevel;
  flow.makeStoryWindow = []() -> Game::IViewStoryWindow* {
    return Interface::UIQuestWnd::Create();
  };
  Game::SetViewFlow(flow);
}
