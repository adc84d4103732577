/*
 * Builds a level stage by stage, starts it and takes it down, and loads the data that outlives
 * levels. The file-scope pointers own the controllers that the makers return; a maker may be
 * missing, so null is normal here. CreateLevelTasks has to run before stage 0, because it fills
 * the balance record from which the stages take maxima, start amounts and the worker skin. The
 * other controllers are made in stages 1 to 3 and subscribed together in stage 5; on the way down
 * they leave the bus before they are destroyed, and the bus goes after them.
 */
#include "game/levels/level_build.h"

#include <cstdint>
#include <memory>

#include "engine/anim/animation_manager.h"
#include "engine/anim/fx/fx_manager.h"
#include "engine/core/files/log.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/core/sound/sound_script.h"
#include "engine/render/sprites/sprite_library.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "game/levels/level_controllers.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_sounds.h"
#include "game/rules/level_balance.h"
#include "game/rules/progress/achievements.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/resource_store.h"
#include "game/rules/sounds_controller.h"
#include "game/rules/text_buffers.h"

namespace {

constexpr char kAlwaysGroup[] = "always";
constexpr char kWorkerStartTag[] = "WorkerStart";
constexpr int kLogicalWidth = 1024;
constexpr int kLogicalHeight = 768;
// The walk a worker goes home with at the level start.
constexpr int kWalkHome = 2;
// More start workers than any level could use: a damaged balance.ini must
// not spawn without end.
constexpr int kMaxStartWorkers = 1000;

// The stage-5 lists of the controllers whose events the build names.
constexpr int kTaskContainerEvents[] = {14};
constexpr int kSoundsEvents[] = {32, 28, 29, 30, 27, 34, 35, 38,  47,  2,  4,  6,
                                 16, 13, 8,  9,  10, 11, 12, 140, 142, 73, 68, 80};
constexpr int kWorkersEvents[] = {61, 67, 55};
constexpr int kQueueEvents[] = {25};
constexpr int kBonusEvents[] = {135, 134, 69, 73, 137, 139, 140, 143, 145, 146, 147, 18, 19, 39};
// The view's events are split in two around the HUD's list. Of those shared with the HUD, the view
// hears 6, 13, 14 and 22 first.
constexpr int kViewEvents[] = {20, 6,   2,  4,  13,  14,  190, 22, 99, 98,
                               57, 104, 96, 95, 102, 100, 89,  90, 149};
constexpr int kInterfaceEvents[] = {1,  13, 6,  14, 60, 73, 80, 30, 27,
                                    29, 74, 76, 75, 5,  78, 17, 22, 21};
// Subscribed after the HUD, so the HUD hears the shared events 1, 17, 27, 60, 73, 76 and 80 before
// the view does.
constexpr int kViewLaterEvents[] = {1,   17, 23, 80, 27,  60, 108, 111, 109, 110, 81, 76,
                                    107, 33, 40, 34, 116, 11, 83,  69,  73,  195, 196};

// Set in the data's second step; stage 2 subscribes the level tasks only while it is true.
bool gGameDataLoaded = false;
bool gAlwaysHeld = false;
// The fonts' sprite library, held from the data's second step: a game closed
// before it (during the logos) has none to give back.
bool gFontsHeld = false;
// The skin as balance.ini counts it, from 0; -1 means that no skin group is held.
int gHeldSkin = -1;

std::unique_ptr<Game::ILevelModel> gModel;
// Owned; a window, destroyed as one.
Game::ILevelView* gView = nullptr;
// The HUD window the view holds as its child.
UIWnd* gViewHud = nullptr;
std::unique_ptr<Game::IWorkersController> gWorkers;
std::unique_ptr<Game::cObserver> gQueue;
std::unique_ptr<Game::cObserver> gBonus;
std::unique_ptr<Game::IAllTasksController> gAllTasks;
std::unique_ptr<Game::ILevelTaskContainer> gTasks;

template <size_t N>
void Subscribe(GameEventManager& events, Game::cObserver* observer, const int (&ids)[N]) {
  // An absent controller arrives as null and is passed over, so the stage-5 sequence needs no
  // tests of its own.
  if (!observer) return;
  for (int id : ids) events.Subscribe(id, observer);
}

// A controller about to go leaves the bus first, so that nothing sent while
// the others go can reach it.
void LeaveBus(Game::cObserver* observer) {
  if (GameEventManager* events = GetGameEventManager(); events && observer)
    events->RemoveObserver(observer);
}

// Also works on an empty pointer: LeaveBus ignores null and reset then does nothing, so callers
// need not test first.
template <class T>
void Destroy(std::unique_ptr<T>& controller) {
  LeaveBus(controller.get());
  controller.reset();
}

// Makes the controller anew; a stage run again replaces the earlier one.
template <class T, class Maker>
void Make(std::unique_ptr<T>& controller, Maker maker) {
  // The old controller goes before the maker runs, so the two do not overlap; without a maker the
  // pointer stays null.
  Destroy(controller);
  if (maker) controller = maker();
}

void DumpAnimations() {
  if (IsDeveloperFlagSet(Game_Dump_Animations)) Core::GetAnimationManager()->Dump();
}

// Skins count from 0 in balance.ini and from 1 in animation groups and for
// the workers.
int SkinNumber(int skin) {
  // Skin 0 of the balance becomes group "skin1". INT32_MAX is left as it is, since adding 1 would
  // overflow a signed int.
  return skin < INT32_MAX ? skin + 1 : skin;
}

// The group name is rebuilt from gHeldSkin, so the index must stay unchanged between acquire and
// release. Setting it to -1 afterwards makes a second call harmless.
void ReleaseWorkerSkin() {
  if (gHeldSkin == -1) return;
  LabelBuffer group;
  group.AppendFormat("skin%d", SkinNumber(gHeldSkin));
  Core::GetAnimationManager()->ReleaseGroup(group.c_str());
  gHeldSkin = -1;
}

// Holds the animations of the level's worker skin, giving back the last
// level's when it differs.
void HoldWorkerSkin(int skin) {
  // DestroyLevel leaves the skin held, so a next level with the same skin finds it here and
  // acquires nothing twice.
  if (gHeldSkin == skin) return;
  ReleaseWorkerSkin();
  LabelBuffer group;
  group.AppendFormat("skin%d", SkinNumber(skin));
  Core::GetAnimationManager()->AcquireGroup(group.c_str());
  gHeldSkin = skin;
}

void DestroyView();

void CreateView() {
  // gView is a plain pointer, so a view left from an earlier run of the stage has to be destroyed
  // before it is overwritten.
  DestroyView();
  const LevelControllerMakers& makers = GetLevelControllerMakers();
  gView = makers.view ? makers.view() : nullptr;
  if (!gView) return;
  UIWnd* window = gView->Window();
  if (window) {
    window->xs = kLogicalWidth;
    window->ys = kLogicalHeight;
  }
  Game::ILevelInterface* hud = GetLevelInterface();
  if (window && hud && hud->Window()) {
    // What AddChild returns is kept, because DestroyView needs it to take the HUD out of the
    // view's children again.
    gViewHud = window->AddChild(hud->Window());
    gView->SetInterface(gViewHud);
  }
  // Stage 1 makes the model just before the view; without a model maker the view is given null.
  gView->SetModel(gModel.get());
}

void DestroyView() {
  if (!gView) return;
  LeaveBus(gView);
  Game::ILevelView* view = gView;
  // Cleared before the window goes, so GetGameView already gives null to code that runs during the
  // destruction.
  gView = nullptr;
  UIWnd* window = view->Window();
  if (!window) {
    delete view;
    return;
  }
  // The HUD lives for the whole run: it leaves the view's children before
  // they go with the view.
  if (gViewHud) {
    DetachChildWindow(window, gViewHud);
    // Only a link to this window is cut, as it would point to a destroyed window; another listener
    // stays.
    if (gViewHud->listener == window) gViewHud->listener = nullptr;
    gViewHud = nullptr;
  }
  // The view is also taken out of its own listener's children, which would otherwise keep a
  // pointer to a destroyed window.
  if (window->listener) DetachChildWindow(window->listener, window);
  UIDestroyWindow(window);
}

// The sequence of calls decides who hears an event first: event 6 reaches the all-tasks
// controller, then the sounds, the view and the HUD. The single tasks joined in stage 2 and so
// stand ahead of everyone here.
void SubscribeControllers(GameEventManager& events) {
  if (gModel) gModel->SubscribeEvents(events);
  if (gAllTasks) gAllTasks->SubscribeEvents(events);
  if (Map::cFog* fog = GetFog()) fog->SubscribeToLevel(events);
  Subscribe(events, gTasks.get(), kTaskContainerEvents);
  Subscribe(events, GetSoundsController(), kSoundsEvents);
  Subscribe(events, gWorkers.get(), kWorkersEvents);
  Subscribe(events, gQueue.get(), kQueueEvents);
  Subscribe(events, gBonus.get(), kBonusEvents);
  Subscribe(events, gView, kViewEvents);
  Subscribe(events, GetLevelInterface(), kInterfaceEvents);
  Subscribe(events, gView, kViewLaterEvents);
}

void PlaceStartWorkers(int level) {
  const LevelBalance* balance = GetLevelBalance();
  if (!balance || !gWorkers) return;
  gWorkers->SetLevel(level);
  int workers = balance->resources[kResourceWorker];
  if (workers > kMaxStartWorkers) {
    LogPrintf("[Level] %d start workers in the balance; %d are placed", workers, kMaxStartWorkers);
    workers = kMaxStartWorkers;
  }
  // A count of 0 or less places nobody here. With 3 in the balance, 3 workers come out of the
  // barn, and a map with a WorkerStart object adds a fourth below.
  for (int i = 0; i < workers; ++i) gWorkers->SpawnWorkerAtBarn(true);
  cMap* map = GetMap();
  const Map::cObject* start = map ? map->FindByTag(kWorkerStartTag) : nullptr;
  if (!start) return;
  const IntPair point{static_cast<int32_t>(start->GetX()), static_cast<int32_t>(start->GetY())};
  const Map::cObject* person = gWorkers->SpawnPerson(point, "Worker", -1, false);
  // A worker that cannot walk home from the start point, or was not made,
  // comes out of the barn as well.
  if (!person || !gWorkers->SendHome(person->GetId(), kWalkHome, false))
    gWorkers->SpawnWorkerAtBarn(true);
}

}  // namespace

void LoadGameData(int step) {
  if (step == 0) {
    DumpAnimations();
    // The held flag keeps a repeated step from acquiring the group twice, as FreeGameData releases
    // it only once.
    if (!IsDeveloperFlagSet(Game_Delay_Load_Animations) && !gAlwaysHeld) {
      Core::GetAnimationManager()->AcquireGroup(kAlwaysGroup);
      gAlwaysHeld = true;
    }
    DumpAnimations();
  } else if (step == 1) {
    if (!gFontsHeld) LoadSpriteLibrary(kFontsLibrary);
    gFontsHeld = true;
    CreateLevelBalance();
    gGameDataLoaded = true;
    LoadScoreValues();
    LoadAchievementTable();
  } else if (step == 2) {
    FxManager::InitEffects();
  }
}

void FreeGameData() {
  gGameDataLoaded = false;
  // The animations held for the run go back to the catalogue.
  ReleaseWorkerSkin();
  // Goes by what was really acquired and not by the developer flag, so a run that delayed the
  // animations releases nothing here.
  if (gAlwaysHeld) Core::GetAnimationManager()->ReleaseGroup(kAlwaysGroup);
  gAlwaysHeld = false;
  DestroyLevelBalance();
  DestroyScoreValues();
  DestroyAchievementTable();
  FxManager::DoneEffects();
  sndFreeScript(kLevelSoundsScript);
  if (gFontsHeld) UnloadSpriteLibrary(kFontsLibrary);
  gFontsHeld = false;
}

bool IsGameDataLoaded() {
  return gGameDataLoaded;
}

void CreateLevelTasks(int level) {
  Destroy(gTasks);
  const LevelControllerMakers& makers = GetLevelControllerMakers();
  // Called directly because Make takes only makers without arguments. The bus is not made until
  // stage 0, so the tasks join it later, in stage 2.
  if (makers.levelTasks) gTasks = makers.levelTasks(GetLevelTaskIniPath(level));
  if (LevelBalance* balance = GetLevelBalance()) balance->Load(GetLevelBalanceIniPath(level));
}

void LoadLevelStage(int level, int stage) {
  const LevelControllerMakers& makers = GetLevelControllerMakers();
  LevelBalance* balance = GetLevelBalance();
  switch (stage) {
    case 0: {
      CreateGameEventManager();
      ResourceStore* store = CreateResourceStore();
      // Without a balance record the store gets no maxima from here and the skin held so far
      // stays.
      if (balance) {
        store->SetLevelMax(balance->resourcesMax);
        HoldWorkerSkin(balance->iWorkersSkin);
      }
      break;
    }
    case 1:
      if (ResourceStore* store = GetResourceStore(); store && balance)
        store->FillAtLevelStart(balance->resources, balance->resourceHarvest);
      // The model has to come before the view, since CreateView hands gModel over.
      Make(gModel, makers.model);
      CreateView();
      Make(gWorkers, makers.workers);
      // The same number as in the group held since stage 0: iWorkersSkin 1 means group "skin2" and
      // worker skin 2.
      if (gWorkers && balance) gWorkers->SetWorkerSkin(SkinNumber(balance->iWorkersSkin));
      Make(gQueue, makers.operationsQueue);
      Make(gBonus, makers.bonusController);
      // The map gets plain pointers, so DestroyLevel must withdraw them before the controllers go.
      // The cast gives null for a bonus controller without IBonusCharge.
      Map::SetLevelServices({gWorkers.get(), dynamic_cast<Map::IBonusCharge*>(gBonus.get())});
      break;
    case 2:
      if (GameEventManager* events = GetGameEventManager(); events && gTasks && gGameDataLoaded)
        gTasks->SubscribeTasks(*events);
      Make(gAllTasks, makers.allTasks);
      break;
    case 3:
      // When the stage is run again, the earlier sounds controller may still be subscribed; it
      // leaves the bus before a new one is created.
      LeaveBus(GetSoundsController());
      CreateSoundsController()->LoadAmbientSounds(GetLevelSoundsIniPath(level));
      sndLoadScript(kLevelSoundsScript);
      break;
    case 5:
      if (GameEventManager* events = GetGameEventManager()) SubscribeControllers(*events);
      break;
    default:
      break;
  }
}

void StartLevel(int level, int mode) {
  // Needs the map's objects, so the map must be loaded by now.
  if (gTasks) gTasks->ReportMissingObjects();
  PlaceStartWorkers(level);
  if (gAllTasks) gAllTasks->SetLevel(level);
  if (Game::ILevelInterface* hud = GetLevelInterface()) hud->StartLevel();
  if (gView) gView->ChooseTips(level);
  if (gModel) gModel->StartLevel(level, mode);
  if (gView) {
    GetPlayerProfile();
    // Music depends on the view: a level without one starts with none from here.
    if (const auto playMusic = GetLevelControllerMakers().playLevelMusic) playMusic();
  }
  DumpAnimations();
}

void DestroyLevel() {
  // Comes first, because the services point to the workers and bonus controllers destroyed below.
  Map::SetLevelServices({});
  if (Game::cSoundsController* sounds = GetSoundsController()) {
    LeaveBus(sounds);
    DestroySoundsController();
  }
  Destroy(gAllTasks);
  Destroy(gTasks);
  DestroyResourceStore();
  Destroy(gModel);
  DestroyView();
  Destroy(gWorkers);
  Destroy(gBonus);
  Destroy(gQueue);
  // Drops the subscriptions still left before the bus itself is destroyed.
  if (GameEventManager* events = GetGameEventManager()) events->Clear();
  DestroyGameEventManager();
  // The sounds are stopped before the script that describes them is freed.
  sndStopGroup(kSoundGroupSounds);
  sndFreeScript(kLevelSoundsScript);
}

LevelStatistics& GetLevelStatistics() {
  if (gModel) return gModel->Statistics();
  static LevelStatistics none;
  // Zeroed again at each call, so whatever a caller wrote into it without a model does not last.
  none.Init();
  return none;
}

// Points into the model, so it must not be kept beyond DestroyLevel.
cPeriodTimer* GetMinuteTimer() {
  return gModel ? &gModel->MinuteTimer() : nullptr;
}

Game::ILevelModel* GetGameModel() {
  return gModel.get();
}

Game::ILevelView* GetGameView() {
  return gView;
}

Game::IWorkersController* GetWorkersController() {
  return gWorkers.get();
}

Game::cObserver* GetOperationsQueue() {
  return gQueue.get();
}

Game::cObserver* GetBonusController() {
  return gBonus.get();
}

Game::IAllTasksController* GetAllTasksController() {
  return gAllTasks.get();
}

Game::ILevelTaskContainer* GetLevelTaskContainer() {
  return gTasks.get();
}

int GetHeldWorkerSkin() {
  return gHeldSkin;
}
