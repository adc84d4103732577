// The HUD's files are outside data: any bytes must load as every file of
// data/interface/ the in-level HUD reads (its root, the time bar, the
// resource panel, the task panel and its rows, the bonus panel and its
// hints, the achievement pop-ups and the achievement table, the messages,
// the statistics and the lose screen) through the real panels: the HUD made
// as at start-up, a level's start with a task of every row kind and a
// resource store, events, steps with updates, draws and input, the result
// windows and blocking, then the level's close and the HUD's end, without a
// fault (a window owned twice is destroyed twice here).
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
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "game/levels/level_build.h"
#include "game/levels/tasks/level_task_container.h"
#include "game/rules/game_event.h"
#include "game/rules/progress/achievements.h"
#include "game/rules/resource_store.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/hud/achievement_interface.h"
#include "game/screens/hud/bonus_interface.h"
#include "game/screens/hud/hud_messages.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/hud/level_statistics.h"
#include "game/screens/hud/lose_screen.h"
#include "game/screens/hud/resource_interface.h"
#include "game/screens/hud/task_interface.h"
#include "game/screens/hud/task_rows.h"
#include "game/screens/hud/time_interface.h"
#include "memory_folder.h"
#include "platform/window/input_codes.h"
#include "recording_graphics_fuzz.h"

namespace {

using namespace fuzz_graphics;

// A level's tasks, one of each row kind the task panel makes.
constexpr char kLevelTasks[] =
    "[Food]\ntype=collectResource\norder=1\nresource=Food\nresourceValue=5\n"
    "[Farm]\ntype=build\norder=2\nobjectTag=Farm1\nobjectsMax=1\nobjectsName=#OBJ_FARM\n"
    "[Mine]\ntype=repair\norder=3\nobjectTag=Mine1\nobjectsMax=2\n"
    "[Stone]\ntype=pick\norder=4\nobjectTag=Stone1\nobjectsMax=1\n"
    "[Daughter]\ntype=SummerDaughter\norder=5\n"
    "[Later]\ntype=repair\norder=6\nobjectTag=Mine2\nobjectsMax=1\nisHidden=1\nappearTask=Farm\n";

std::string gFolder;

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
      platform::PackPoint(static_cast<int>(seed % 1100) - 40, static_cast<int>(seed % 800));
  UIDispatchMouseMove(0, point);
  UIDispatchKeyDown(platform::kKeyMouseLeft, point);
  UIDispatchKeyUp(platform::kKeyMouseLeft, point);
  if (seed & 1) {
    UIDispatchKeyDown(platform::kKeyReturn, 0);
    UIDispatchKeyUp(platform::kKeyReturn, 0);
  }
}

void Send(Interface::UIInterface* hud, int id, int value1 = 0, int value2 = 0) {
  GameEvent event(id);
  event.value1 = value1;
  event.value2 = value2;
  hud->OnEvent(event);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  AnswerMessageBoxes();
  PutTga("a.tga", 16, 8);
  PutText("f.fh", "20 20\n2\n65 0 0 10\n97 10 0 1 8 1\n");
  PutTga("f.tga", 20, 40);
  PutText("data/maps/1/task.ini", kLevelTasks);
  StartRecordingGraphics(true);
  sndSetGroupVolume(0.0f, kSoundGroupSounds);
  RegisterEngineWidgets();
  RegisterCoreWidgets();
  RegisterAnimatedWidgets();
  RegisterGameWidgets();
  InstallLevelTasks();
  // The game-wide data the task panel waits for (the balance, the scores).
  LoadGameData(1);
  gFolder = fuzz_support::MakeMemoryFolder("fuzz_hud");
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
  // The same bytes are every file of the HUD.
  for (const char* file :
       {Interface::kHudFile, Interface::kGameTimeFile, Interface::kResourceFile,
        Interface::kTaskInterfaceFile, Task::kTaskRowFile, Interface::kBonusesFile,
        Interface::kBonusHintsFile, Interface::kAchievementsInterfaceFile, kAchievementsFile,
        Interface::kMessageFile, Interface::kStatisticsFile, Interface::kLoseScreenFile}) {
    PutBytes(file, data, size);
  }
  ClearIniCache();
  LoadAchievementTable();
  UIWnd* root = new UIWnd;
  UISetRootWindow(root);

  // As at start-up, then a level's start.
  CreateGameInterface();
  Interface::UIInterface* hud = GetGameInterface();
  if (!hud) std::abort();
  root->AddChild(hud);
  CreateLevelTasks(1);
  LoadLevelStage(1, 0);
  if (ResourceStore* store = GetResourceStore()) {
    store->amounts[kResourceFood] = static_cast<int32_t>(seed % 50);
    store->amounts[kResourceGold] = static_cast<int32_t>(seed >> 8 & 0xFF);
  }
  hud->StartLevel();
  for (const int id :
       {kEventLevelStarted, kEventStoreChanged, kEventIncomeChanged, kEventTaskListChanged,
        kEventLevelRunning, kEventFirstWorkerOut, kEventBonusAvailable, kEventMinuteTick}) {
    Send(hud, id, static_cast<int>(seed >> 4 & 3), static_cast<int>(seed >> 6 & 3));
  }
  for (int i = 0; i < 4; ++i) Step(seed >> (i * 5));

  // The ways a level ends and the HUD's blocks.
  hud->SetBlocked((seed >> 10 & 1) != 0, (seed >> 11 & 1) != 0);
  hud->SlideTimePanel((seed >> 12 & 1) != 0);
  hud->SetMessageVisible((seed >> 13 & 1) != 0);
  hud->ShowLevelUp();
  LevelStatistics result;
  result.won = static_cast<uint8_t>(seed >> 14 & 1);
  result.stars = static_cast<int32_t>(seed >> 15 & 3);
  result.levelScore = static_cast<int32_t>(seed >> 16 & 0xFFFF);
  switch (seed >> 20 & 3) {
    case 0:
      hud->ShowStatistics(1, 2, "Fuzz", result);
      break;
    case 1:
      hud->ShowLoseScreen("Fuzz");
      break;
    default:
      hud->OpenGameMenu();
      break;
  }
  for (int i = 0; i < 4; ++i) Step(seed >> (i * 3 + 7));
  hud->SetBlocked(false, false);
  IntPair dot{};
  hud->GetTaskAnchor(static_cast<int32_t>(seed), &dot);

  // The level's close, and the HUD's end with the program's.
  hud->CloseLevel();
  DestroyLevel();
  DestroyGameInterface();
  UIDestroyWindow(root);
  if (UIGetRootWindow() || UIPendingDestroyCount() != 0 || grTransformDepth() != 0) std::abort();
  return 0;
}
