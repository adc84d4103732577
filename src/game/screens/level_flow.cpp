/*
 * Takes the game through start-up and then through a level's load, win and end. Both ways of
 * starting a level leave the running one, make the new level's tasks and drive the same
 * LevelLoader, either one step per screen update or in a loop at once. The loader's last step sets
 * a file-wide running flag, and CloseLevel() does nothing unless that flag is set. OnAppInit()
 * comes first, since the level and mode are read from the player profile it selects.
 */
#include "game/screens/level_flow.h"

#include <memory>

#include "engine/core/file_manager.h"
#include "engine/core/ini_cache.h"
#include "engine/core/log.h"
#include "engine/core/sound.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_wnd.h"
#include "game/levels/level_build.h"
#include "game/levels/level_controllers.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/rules/bin_stream.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_log.h"
#include "game/rules/game_sounds.h"
#include "game/rules/game_text_font.h"
#include "game/rules/level_files.h"
#include "game/rules/profiler/profiler.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/random.h"
#include "game/rules/text_buffers.h"
#include "game/screens/hud/hud_root.h"

namespace {

constexpr char kLoadingHints[] = "data/menu/LoadingHints/hints.ini";
constexpr char16_t kDefaultPlayer[] = u"Player";
// Build stages of the level loader come after its first step.
constexpr int kFirstStageStep = 1;
// The map's own steps follow the build stages: with six stages this is 1 + 6 = 7.
// LevelLoader::StepCount() holds the same sum as a plain 7, so the two must change together.
constexpr int kFirstMapStep = kFirstStageStep + kLevelBuildStages;

bool gLevelRunning = false;

void DumpHeap(const char* label, bool difference) {
  if (IsDeveloperFlagSet(Game_Dump_Memory_Statistics)) DumpHeapStatistics(label, difference);
}

// A player to play as: the stored current one, else the first, else a new
// one.
void SelectPlayer() {
  PlayerList& players = GetPlayerList();
  if (players.HasProfile()) return;
  if (players.Count() == 0) players.Add(kDefaultPlayer);
  // Index 0 exists by now, because an empty list has just been given a player.
  players.Select(players.GetCurrent() >= 0 ? players.GetCurrent() : 0);
}

// The loading screen: one loader step per update; when the level is built
// the view has replaced it.
class LevelLoadingScreen : public UIWnd {
 public:
  LevelLoadingScreen(int level, int mode, int hint) : loader_(level, mode), hint_(hint) {
    xs = 1024;
    ys = 768;
  }
  int Update(int dt) override {
    if (!loader_.Done() && loader_.Step()) return 1;  // replaced by the view
    return UIWnd::Update(dt);
  }
  int Hint() const { return hint_; }

 private:
  LevelLoader loader_;
  int hint_;
};

}  // namespace

int GetCurrentLevelNumber() {
  const int level = GetPlayerProfile().Current().level;
  return level >= 1 ? level : 1;
}

int GetCurrentGameMode() {
  const int mode = GetPlayerProfile().mode;
  return mode >= 0 && mode < kGameModeCount ? mode : kGameModeNormal;
}

void OnAppInit() {
  ProfilerScope scope("APPINIT");
  DumpHeap("OnAppInit:Start", false);
  DumpHeap("[OnAppInit:Start]", false);
  GetPlayerList().Load();
  sndInit();
  LoadSoundVolumes();
  LoadGameTextFont();
  int stage = 0;
  for (int step = 0; step < kGameDataSteps; ++step) {
    LoadGameData(step);
    LabelBuffer label;
    label.AppendFormat("[OnAppInit:Stage%d", ++stage);
    DumpHeap(label.c_str(), true);
  }
  CreateMapFactoryAndFog(0);
  CreateMapFactoryAndFog(1);
  SelectPlayer();
  GetPlayerProfile().ApplyAudio();
  const int testLevel = GetDeveloperFlag(Game_Test_Level);
  if (IsLevelNumber(testLevel)) GetPlayerProfile().SetLevel(testLevel, false);
  CreateGameInterface();
  DumpHeap("[OnAppInit:Fin]", false);
}

LevelLoader::LevelLoader(int level, int mode) : level_(level), mode_(mode) {}

// Each call does the work of one step_ value and then raises it. With six build stages and
// mapSteps_ at 10, step 0 prepares, 1 to 6 build, 7 to 16 run map steps 0 to 9, and 17 starts the
// level. mapSteps_ is 0 until step 0 has run, so StepCount() is too low before the first call.
bool LevelLoader::Step() {
  if (done_) return true;
  // The path functions share one buffer per function: the map.ini path is
  // kept apart from the map.bin path.
  PathBuffer mapIni;
  mapIni.AppendFormat("%s", GetLevelMapPath(level_, false));
  if (step_ == 0) {
    if (const char* flags = GetLevelTestIniPath(level_); FileExists(flags))
      LoadDeveloperFlags(flags);
    GetMapStream().Free();
    LoadMapBinary(GetLevelMapPath(level_, true));
    CreateMap();
    mapSteps_ = BeginMapLoad(false, mapIni.c_str());
  } else if (step_ < kFirstMapStep) {
    LoadLevelStage(level_, step_ - kFirstStageStep);
  } else if (step_ < kFirstMapStep + mapSteps_) {
    LoadMapStep(step_ - kFirstMapStep, false, mapIni.c_str());
  } else {
    StartLevel(level_, mode_);
    gLevelRunning = true;
    done_ = true;
    if (Game::ILevelView* view = GetGameView(); view && view->Window())
      SetCurrentScreen(view->Window(), 0);
  }
  ++step_;
  return done_;
}

void ShowLevelLoading() {
  CloseLevel();
  const int level = GetCurrentLevelNumber();
  CreateLevelTasks(level);
  const int hintsMax = GetIniInt(kLoadingHints, "Main", "hintsMax", 0);
  // Without hints the number is 0 and nothing is drawn from the random stream.
  const int hint = hintsMax > 0 ? 1 + Random::get(hintsMax) : 0;
  SetCurrentScreen(new LevelLoadingScreen(level, GetCurrentGameMode(), hint), 0);
}

void StartLevelDirect() {
  CloseLevel();
  const int level = GetCurrentLevelNumber();
  CreateLevelTasks(level);
  LevelLoader loader(level, GetCurrentGameMode());
  while (!loader.Step()) {
  }
}

bool IsLevelRunning() {
  return gLevelRunning;
}

void CloseLevel() {
  if (!gLevelRunning) return;
  // Cleared before the teardown, so a further call returns at once and does not save or destroy
  // again.
  gLevelRunning = false;
  PlayerList& players = GetPlayerList();
  if (players.HasProfile()) players.GetProfile().SaveProfile(kProfileAll);
  DestroyMap();
  if (Interface::UIInterface* hud = GetGameInterface()) hud->CloseLevel();
  DestroyLevel();
  GetMapStream().Free();
}

void OnLevelCompleted(int level) {
  PlayerProfile& profile = GetPlayerProfile();
  profile.MarkLevelFlag(level);
  ModeProgress& mode = profile.Current();
  // With 52 levels the last label that still moves is 51. Winning level 52 at label 51 keeps level
  // 52 current and sets label 52; at label 52 only the level's flag is marked.
  if (mode.levelLabel > kLevelCount - 1) return;
  profile.SetLevel(level + 1 <= kLevelCount ? level + 1 : kLevelCount, false);
  profile.SetLevelLabel(mode.levelLabel + 1, false);
}

// CloseLevel() saves the profile of a running level before the level is set back below. A number
// outside the level range leaves the profile's own level to be played.
void FinishLevel(bool, int level) {
  CloseLevel();
  if (!IsDeveloperFlagSet(Game_No_Menu)) return;
  // Without menus the finished level is played again (a won level has
  // already moved the profile on to the next one).
  if (IsLevelNumber(level)) {
    GetPlayerProfile().SetLevel(level, false);
    GetPlayerProfile().SetLevelLabel(level, false);
  }
  StartLevelDirect();
}
