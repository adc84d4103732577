#include "game/entry/game_entry.h"

#include "engine/anim/animation_manager.h"
#include "engine/anim/fx/fx_manager.h"
#include "engine/anim/game_services.h"
#include "engine/core/app/app_input.h"
#include "engine/core/app/app_main.h"
#include "engine/core/app/app_state.h"
#include "engine/core/app/app_timer.h"
#include "engine/core/app/app_version.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/core/sound/sound_music.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/fonts/font_hooks.h"
#include "engine/render/fonts/shell_link.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/sprites/sprite_registry.h"
#include "engine/ui/animated/animated_widgets.h"
#include "engine/ui/core/core_widgets.h"
#include "engine/ui/core/logo.h"
#include "engine/ui/edit/edit_mode.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "game/entry/game_icon.h"
#include "game/entry/logic_step.h"
#include "game/levels/level_build.h"
#include "game/levels/model/game_model.h"
#include "game/levels/model/install_level_model.h"
#include "game/levels/tasks/level_task_container.h"
#include "game/levels/view/game_view.h"
#include "game/levels/workers/install_workers.h"
#include "game/map/load/map_load.h"
#include "game/objects/bonuses/register_bonuses.h"
#include "game/objects/buildings/register_buildings.h"
#include "game/objects/creatures/register_creatures.h"
#include "game/objects/decor/backdrop.h"
#include "game/objects/decor/register_decor.h"
#include "game/objects/effects/register_effects.h"
#include "game/objects/fire/register_fire.h"
#include "game/objects/gates/register_gates.h"
#include "game/objects/gathering/register_gathering.h"
#include "game/objects/icons/register_icons.h"
#include "game/objects/level/brothers/register_brothers.h"
#include "game/objects/level/captives/register_captives.h"
#include "game/objects/level/giant/register_giant_classes.h"
#include "game/objects/level/hearts/register_hearts.h"
#include "game/objects/level/register_level_objects.h"
#include "game/objects/level/rollo/register_rollo_classes.h"
#include "game/objects/level/witches/register_witches.h"
#include "game/objects/stones/register_stones.h"
#include "game/objects/together/register_together.h"
#include "game/objects/ways/register_ways.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_log.h"
#include "game/rules/game_sounds.h"
#include "game/rules/profiler/profiler.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/random.h"
#include "game/screens/flow/final_screens.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/flow/main_menu.h"
#include "game/screens/flow/music_playlist.h"
#include "game/screens/flow/options_menu.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/hud/game_cursor.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/icons/register_screen_icons.h"
#include "platform/window/input_codes.h"

namespace {

constexpr int kScreenWidth = 1024, kScreenHeight = 768, kScreenDepth = 32;
// The music stop flags the game passes at shutdown.
constexpr int kStopMusicFlags = 8;
constexpr float kLogicStepSeconds = kLogicStepMs / 1000.0f;
// F8 skips to the next music track.
constexpr uint32_t kKeyF8 = platform::kKeyF1 + 7;

struct EntryState {
  LogicStepper stepper;
  CSprite* border = nullptr;
  bool screenModeToggle = false;
  int promo = 0;
  bool firstFrameLogged = false;
};

EntryState& Entry() {
  static EntryState state;
  return state;
}

// The renderer's layers and the animation catalogue joined to the graphics
// frame, then graphics started in the mode the engine read from its settings.
void StartGraphics() {
  grLinkApplicationShell();
  GraphicsShellHooks shell = grShellHooks();
  shell.checkEngineInit = appCheckEngineInitCalled;
  grSetShellHooks(shell);
  InstallTextureHooks();
  InstallRenderBatchHooks();
  InstallSpriteHooks();
  InstallFontHooks();
  InstallAnimationHooks();
  grInit(kScreenWidth, kScreenHeight, kScreenDepth, IsFullScreenMode(), 0);
  UILinkApplicationShell();
  InstallUiEditMode();
}

// One black frame as soon as the device stands: every first screen (the
// logos, the loading screens) fades in from black, so this is the picture
// its first frame would show, and the window has it before the catalogue,
// the effects and the screens' data are read. Draws nothing of the game's
// state and changes none of it.
void PresentFirstFrame() {
  EntryState& entry = Entry();
  if (!grBeginFrame()) return;
  grEndFrame(nullptr, nullptr);
  entry.firstFrameLogged = true;
  LogPrintf("First frame presented %.1f ms after the engine started", GetEngineTimeMs());
}

// What the engine's animation and effect layers ask of the game.
void InstallGameServices() {
  GameServices services;
  services.gameLog = [](const char* line) { GameLog("%s", line); };
  services.developerFlag = [](int number) {
    return static_cast<int16_t>(GetDeveloperFlag(number));
  };
  services.soundPan = GetSoundPan;
  services.visualRandom = [] { return Random::get(32768, true); };
  services.logicRandom = [](int n) { return Random::get(n); };
  SetGameServices(services);
}

// Every widget keyword, lower layers first, so that a later layer may take
// one over.
void RegisterWidgetKeywords() {
  RegisterEngineWidgets();
  RegisterCoreWidgets();
  RegisterAnimatedWidgets();
  RegisterGameWidgets();
}

// Inputs: none (the step's 25 ms are fixed). State: the logic clock of the
// game log and the random streams advances by 25, then the screens and the
// game-wide effects take one step; the root window may be gone afterwards.
void RunLogicStep(UIWnd* root) {
  Random::AddStepTime(kLogicStepMs);
  UIDispatchScope step;
  root->Update(kLogicStepMs);
  if (cGameCursor* cursor = GetGameCursor()) cursor->Update();
  FxManager::UpdateEffects(kLogicStepSeconds);
}

}  // namespace

void GameInit() {
  EntryState& entry = Entry();
  appQVEngineInit(QVENGINE_VERSION);
  SetEngineOption(0);
  const std::vector<uint32_t> icon = DrawGameIcon();
  appRegisterIcon(kGameIconResource, kGameIconSize, kGameIconSize, icon.data());
  appSetIcon(kGameIconResource, 1);
  StartGraphics();
  PresentFirstFrame();
  // A request to end the game that came meanwhile stops the start between
  // its steps (each may take seconds on a busy machine); the main loop's
  // first look at the messages then closes the game in order.
  if (appStartInterrupted()) return;
  // The bars take the renderer's fill colour without the image, which is
  // no fault worth a message.
  if (FileExists(kBorderImage)) entry.border = GetSprite(kBorderImage);

  LoadDeveloperFlags();
  if (IsDeveloperFlagSet(Game_Show_Menu_Bounds)) UISetBoundsMode(true);
  GameLogOpenForDeveloperFlags();
  InstallGameServices();
  Core::GetAnimationManager()->Load();
  if (appStartInterrupted()) return;
  FxManager::InitEffects();
  if (appStartInterrupted()) return;
  RegisterWidgetKeywords();
  Game::InstallWorkers();
  Map::RegisterBuildingClasses();
  Map::RegisterLevelObjectClasses();
  Map::RegisterHeartsClasses();
  Map::RegisterGiantClasses();
  Map::RegisterBrothersClasses();
  Map::RegisterRolloClasses();
  Map::RegisterWitchClasses();
  Map::RegisterEffectClasses();
  Map::RegisterIconClasses();
  Icon::RegisterScreenIconClasses();
  Map::RegisterBonusClasses();
  Map::RegisterGatheringClasses();
  Map::RegisterFireClasses();
  Map::RegisterGatesClasses();
  Map::RegisterWaysClasses();
  Map::RegisterCreatureClasses();
  Map::RegisterStonesClasses();
  Map::RegisterTogetherClasses();
  Map::RegisterDecorClasses();
  Game::SetFlyingWitchAdder(&Map::AddFlyingWitch);
  Map::RegisterCaptivesClasses();
  InstallLevelModel();
  InstallLevelTasks();
  Game::InstallGameView();
  InstallLevelFlow();
  InstallGameMenus();
  Menu::SetScreenModeToggle(&RequestScreenModeToggle);
  InstallStoryScreens();
  InstallLevelMusic();

  UISetRootWindow(new UIWnd);
  SeedRandomStreams();
  appShowCursor(0);
  entry.promo = GetIniInt("game.ini", "main", "promo", 0);

  SetShowApplicationLoadingHook(ShowApplicationLoading);
  if (appStartInterrupted()) return;
  // The developers' shortcut: straight into the current (or test) level.
  if (IsDeveloperFlagSet(Game_No_Menu)) {
    OnAppInit();
    if (appStartInterrupted()) return;
    // A test level named by the flags is opened at once: the developers'
    // shortcut into one level.
    if (IsLevelNumber(GetDeveloperFlag(Game_Test_Level))) {
      ShowLevelLoading();
    } else {
      ShowIntroComicsOrLevelMenu();
    }
    return;
  }
  ShowLogo();
}

int GameFrame() {
  EntryState& entry = Entry();
  entry.stepper.AddFrameTime(GetFrameTimeMs(), IsDeveloperFlagSet(Game_3Speed));
  // A step may end the game (the root window goes): the steps left then only
  // take their time.
  while (entry.stepper.TakeStep()) {
    if (UIWnd* root = UIGetRootWindow()) RunLogicStep(root);
  }
  if (!UIGetRootWindow()) return 1;
  GameRender();
  if (!entry.firstFrameLogged) {
    entry.firstFrameLogged = true;
    LogPrintf("First frame presented %.1f ms after the engine started", GetEngineTimeMs());
  }
  return 0;
}

bool GameLogicStep() {
  UIWnd* root = UIGetRootWindow();
  if (!root) return false;
  RunLogicStep(root);
  return true;
}

void GameRender() {
  EntryState& entry = Entry();
  if (TakeScreenModeToggleRequest()) {
    AppState& app = gApp();
    app.fullScreen ^= 1;
    grInit(kScreenWidth, kScreenHeight, kScreenDepth, IsFullScreenMode(), 0);
  }
  // Screens replaced while drawing are deleted after the frame.
  UIDispatchScope frame;
  if (!grBeginFrame()) return;
  if (UIWnd* root = UIGetRootWindow()) root->Draw();
  DrawProfilerOverlay();
  // The game cursor over everything, wherever the screen clipped.
  if (cGameCursor* cursor = GetGameCursor()) {
    int32_t clip[4];
    grGetClipRect(&clip[0], &clip[1], &clip[2], &clip[3]);
    grSetClipRect(0, 0, kScreenWidth, kScreenHeight);
    cursor->Draw();
    grSetClipRect(clip[0], clip[1], clip[2], clip[3]);
  }
  grEndFrame(entry.border, nullptr);
}

void GameMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
  if (!UIGetRootWindow()) return;
  switch (message) {
    case platform::kMsgAppEvent:
      if (wParam == platform::kAppEventMaximised && !IsFullScreenMode()) {
        RequestScreenModeToggle();
      }
      break;
    case platform::kMsgKeyDown:
      if (wParam == platform::kKeyReturn && (lParam & platform::kKeyAltBit)) {
        RequestScreenModeToggle();
        break;
      }
      UIDispatchKeyDown(static_cast<uint32_t>(wParam), lParam);
      if (wParam == kKeyF8) StartMusicPlaylist();
      break;
    case platform::kMsgMouseMove:
      if (cGameCursor* cursor = GetGameCursor()) cursor->SetPointer(lParam);
      UIDispatchMessage(message, wParam, lParam);
      break;
    case platform::kMsgKeyUp:
    case platform::kMsgChar:
    case platform::kMsgMouseWheel:
      UIDispatchMessage(message, wParam, lParam);
      break;
    default:
      break;
  }
}

void GameDone() {
  EntryState& entry = Entry();
  sndStopMusic(kStopMusicFlags);
  CloseLevel();
  DestroyGameInterface();
  FreeScreenFlow();
  FreeGameData();
  DestroyMapFactoryAndFog();
  UIDestroyWindow(UIGetRootWindow());
  SetShowApplicationLoadingHook(nullptr);
  FreeGameSounds();
  GameLogFlush();
  ReleaseSprite(entry.border);
  ReleaseProfilerFont();
  // A later GameInit starts from the beginning, its players read again.
  GetPlayerList() = PlayerList();
  SetGlobalMapStarTotal(0);
  entry = EntryState();
  // The ini cache stays for the engine's shutdown, which saves the window's
  // place into profgame.ini as read at the start (read again, the file's
  // state would be told in the log a second time) and then empties it.
  // The effects hold kit textures, which must go before graphics end.
  FxManager::DoneEffects();
  grDone(false);
}

void GameCloseSaves() {
  SaveLevelProgress();
  GameLogFlush();
}

int GameSetupHook() {
  return 0;
}

bool GameKeepsOutOfUserFiles() {
  // The developers' road plays as a player of its run alone (OnAppInit): its
  // run reads and writes none of the user's files, nor the window's place
  // and the settings stored beside the players. The flags are read from
  // data/test.ini as it stands on disk (the resource pack opens later).
  LoadDeveloperFlags();
  return IsDeveloperFlagSet(Game_No_Menu);
}

void RequestScreenModeToggle() {
  Entry().screenModeToggle = true;
}

bool TakeScreenModeToggleRequest() {
  const bool requested = Entry().screenModeToggle;
  Entry().screenModeToggle = false;
  return requested;
}

bool IsFullScreenMode() {
  return (appIsFullScreen() & 1) != 0;
}

void ShellOpenMinimised(const char* text) {
  appShellOpen(text);
}

int GetPromoValue() {
  return Entry().promo;
}

float GetLogicAccumulator() {
  return Entry().stepper.Accumulator();
}

void SetLogicAccumulator(float ms) {
  Entry().stepper.SetAccumulator(ms);
}
