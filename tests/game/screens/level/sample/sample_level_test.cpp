// The sample's first level played end to end through the game's entry:
// started straight into the level by its developer flags, the player clicks
// the farm and the mine, a worker walks out, works and comes back, the
// tasks are done and the level is won with its stars; the same run writes
// the same game log every time, at any frame pace; and a level can be lost by
// time. Its files are this project's own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/fx/fx_manager.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/core/settings/settings.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/ui_input.h"
#include "game/entry/entry_fixture.h"
#include "game/entry/game_entry.h"
#include "game/entry/map_digest.h"
#include "game/levels/level_build.h"
#include "game/levels/level_controllers.h"
#include "game/levels/model/game_model.h"
#include "game/levels/tasks/level_task_container.h"
#include "game/levels/view/game_view.h"
#include "game/levels/workers/workers_controller.h"
#include "game/map/map.h"
#include "game/map/path_mover.h"
#include "game/objects/buildings/building.h"
#include "game/objects/persons/person.h"
#include "game/rules/profiler/profiler.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/resource_store.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/level/kit/packed_point.h"
#include "platform/graphics/graphics_recording.h"
#include "platform/system/paths.h"
#include "platform/window/input_codes.h"
#include "sample_level_files.h"
#include "sample_tips_files.h"
#include "support/picture_checks.h"
#include "support/png_image.h"

namespace {

using level_test::At;

namespace fs = std::filesystem;
using entry_test::EntryTest;
using sample_level::Picture;

// QV_UPDATE_SAMPLE=1 in the environment writes the files into the sample
// folder instead of comparing them.
TEST(SampleLevelFiles, AreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, sample_level::MakeSampleLevelFiles(),
                            sample_level::MakeSampleLevelBlocks());
}

TEST(SampleTipsFiles, AreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, sample_tips::MakeFiles(), sample_tips::MakeBlocks());
}

// Every event of the numbers, with the logic step it came in.
class SampleJournal : public Game::cObserver {
 public:
  struct Seen {
    GameEvent event;
    int step;
  };
  void OnEvent(const GameEvent& e) override { seen.push_back({e, *step}); }
  const Seen* First(int id, int objectId = -2) const {
    for (const Seen& s : seen) {
      if (s.event.id == id && (objectId == -2 || s.event.objectId == objectId)) return &s;
    }
    return nullptr;
  }
  std::vector<Seen> seen;
  const int* step = nullptr;
};

class SampleLevel : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    UseSample();
  }
  // The sample's flags and the test's own: a fixed seed and the game log.
  void Flags(const std::string& more = "") {
    Put("data/test.ini",
        "[main]\nGame_No_Menu=1\nGame_Test_Level=1\nGame_Log_On_Playback=1\n"
        "Game_Random_Seed=7\n" +
            more);
  }
  // Logic steps of 25 ms, each followed by the frames of the run's pace,
  // until the condition holds; false when it did not within `limit` steps.
  template <class Condition>
  bool StepUntil(Condition condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      ++step;
      EXPECT_TRUE(GameLogicStep());
      digest.Record();
      DrawFrames(step, pace);
    }
    return condition();
  }

  // The level, built and running behind its view.
  void EnterLevel() {
    StartGame();
    ASSERT_TRUE(StepUntil([] { return IsLevelViewShown(); }, 400));
    journal.step = &step;
    GameEventManager* bus = GetGameEventManager();
    ASSERT_NE(bus, nullptr);
    for (int id : {2, 6, 13, 16, 27, 30, 50, 60, 61, 63, 67, 73, 107}) bus->Subscribe(id, &journal);
  }
  void Click(int x, int y) { UIDispatchKeyDown(1, At(x, y)); }

  // One scripted run from a fresh game at the frame pace, on the graphics
  // it asks for: into the level, the farm ordered once the workers are out,
  // 600 steps, out; the game log it wrote (and the map's digest of every
  // step in `digest`).
  std::string ScriptedRunLog(const entry_test::FramePace& framePace) {
    UseGraphicsOf(framePace);
    pace = framePace;
    step = 0;
    journal.seen.clear();
    digest.Clear();
    EnterLevel();
    Game::cGameModel* model = Game::GetLevelModel();
    EXPECT_TRUE(StepUntil([&] { return model && model->state == Game::kLevelReady; }, 400));
    Click(sample_level::kFarmX, sample_level::kFarmY);
    StepUntil([] { return false; }, 600);
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&journal);
    StopGame();
    return testing_support::ReadFile(Path("log.txt"));
  }
  Map::cObject* Tagged(const char* tag) { return GetMap()->FindByTag(tag); }
  // Into the level, the farm built, then the mine repaired: true once won.
  // `entered` runs once the level is entered, before any play.
  bool PlayToWin(const std::function<void()>& entered = {}) {
    EnterLevel();
    if (entered) entered();
    Game::cGameModel* model = Game::GetLevelModel();
    if (!model || !StepUntil([&] { return model->state == Game::kLevelReady; }, 400)) return false;
    Click(sample_level::kFarmX, sample_level::kFarmY);
    if (!StepUntil([&] { return journal.First(30) != nullptr; }, 2000)) return false;
    auto* workers = Game::GetLevelWorkers();
    if (!StepUntil([&] { return workers->CountFreePersons(0, false) == 2; }, 2000)) return false;
    Click(sample_level::kMineX, sample_level::kMineY);
    return StepUntil([&] { return model->state == Game::kLevelOver; }, 4000) &&
           model->result.won == 1;
  }

  // The frame drawn now, written to build/artifacts under `name`; its
  // pixels (none, and the test failed, when the window is not 1024 x 768).
  static std::vector<uint32_t> SavePicture(const char* name) {
    return SaveFrame(QV_ARTIFACT_DIR, name);
  }

  SampleJournal journal;
  entry_test::MapDigest digest;
  int step = 0;
  entry_test::FramePace pace;
};

TEST_F(SampleLevel, AClickSendsAWorkerWhoBuildsTheFarmAndTheLevelIsWonWithStars) {
  Flags();
  EnterLevel();
  ResourceStore* store = GetResourceStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->amounts[kResourceFood], sample_level::kStartFood);
  Game::cGameModel* model = Game::GetLevelModel();
  ASSERT_NE(model, nullptr);
  auto* workers = Game::GetLevelWorkers();
  ASSERT_NE(workers, nullptr);
  EXPECT_EQ(workers->Persons().Count(), 2);
  // The workers come out of the barn; the level waits for the player.
  ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelReady; }, 400));
  auto* farm = dynamic_cast<Map::cBuilding*>(Tagged("Farm1"));
  ASSERT_NE(farm, nullptr);

  journal.seen.clear();
  Click(sample_level::kFarmX, sample_level::kFarmY);
  EXPECT_EQ(model->state, Game::kLevelRunning);
  EXPECT_EQ(store->amounts[kResourceFood], sample_level::kStartFood - sample_level::kFarmBuildFood);
  ASSERT_TRUE(StepUntil([&] { return journal.First(60) != nullptr; }, 200));
  const int32_t workerId = journal.First(60)->event.objectId;
  Map::cPerson* worker = Game::cWorkersController::FindPersonObject(workerId);
  ASSERT_NE(worker, nullptr);
  EXPECT_EQ(worker->state, Map::kPersonWalking);
  // The arrival: the worker's path walked at its speed, step by step.
  PathMover walk;
  walk.Start(worker->mover.Points(), worker->speed * worker->speedFactor);
  int walkSteps = 0;
  while (!walk.IsFinished() && walkSteps < 10000) {
    walk.Advance(25.0f);
    ++walkSteps;
  }
  const int walkStart = journal.First(60)->step;
  ASSERT_TRUE(StepUntil([&] { return journal.First(61, workerId) != nullptr; }, 2000));
  EXPECT_NEAR(journal.First(61, workerId)->step - walkStart, walkSteps, 1);
  // The work takes the farm's build time.
  ASSERT_TRUE(StepUntil([&] { return journal.First(30) != nullptr; }, 400));
  ASSERT_NE(journal.First(50), nullptr);
  EXPECT_EQ(journal.First(50)->event.value1, sample_level::kFarmBuildMs);
  EXPECT_NEAR((journal.First(30)->step - journal.First(50)->step) * 25, sample_level::kFarmBuildMs,
              25);
  ASSERT_NE(journal.First(2), nullptr);
  EXPECT_EQ(static_cast<NameId>(journal.First(2)->event.value1), GetNameId("BuildFarm"));

  // The worker walks back to the barn's door and is free again.
  const IntPair door = Tagged("Barn1")->GetSupportPoint(0);
  EXPECT_TRUE(StepUntil(
      [&] {
        const IntPair at = worker->GetIntPosition();
        return worker->state == Map::kPersonFree && std::abs(at.x - door.x) <= 8 &&
               std::abs(at.y - door.y) <= 8;
      },
      2000))
      << worker->GetIntPosition().x << "," << worker->GetIntPosition().y << " state "
      << worker->state << " door " << door.x << "," << door.y;

  Click(sample_level::kMineX, sample_level::kMineY);
  ASSERT_TRUE(StepUntil([&] { return journal.First(6) != nullptr; }, 4000));
  ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelOver; }, 400));
  EXPECT_EQ(model->result.won, 1);
  EXPECT_EQ(model->result.stars, 3);
  EXPECT_LT(step * 25, sample_level::kGoldTimeMs);
}

// The map's digest of every step too: the log carries few positions, so a
// worker that drifts a little leaves it the same. The stored digest holds
// every build (release, debug, sanitizer) to the same run. Headless, a frame
// each step, one every fifth (drawn), three each step: the same run.
TEST_F(SampleLevel, TheSameRunWritesTheSameGameLogAtEveryFramePace) {
  Flags();
  const std::string first = ScriptedRunLog(entry_test::kNoFrames);
  const entry_test::MapDigest firstDigest = digest;
  EXPECT_GT(firstDigest.Steps().size(), 600u);
  firstDigest.ExpectStored(std::string(QV_DIGEST_DIR) + "/sample_run.txt");
  EXPECT_NE(first.find("[Action]:"), std::string::npos);
  EXPECT_NE(first.find("[Event] 61"), std::string::npos);
  EXPECT_GT(first.size(), 2000u);
  for (const entry_test::FramePace& framePace : entry_test::kFramePaces) {
    if (framePace.every == 0) continue;
    SCOPED_TRACE(framePace.name);
    EXPECT_TRUE(ScriptedRunLog(framePace) == first);
    EXPECT_EQ(entry_test::MapDigest::FirstDifference(firstDigest, digest), -1);
  }
}

// The digest sees what the game log does not: a worker a fraction of a
// pixel off, or walking a little faster.
TEST_F(SampleLevel, TheMapDigestSeesATinyDrift) {
  Flags();
  EnterLevel();
  Game::cGameModel* model = Game::GetLevelModel();
  ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelReady; }, 400));
  auto* workers = Game::GetLevelWorkers();
  ASSERT_GT(workers->Persons().Count(), 0);
  auto* worker = Game::cWorkersController::FindPersonObject(workers->Persons().At(0));
  ASSERT_NE(worker, nullptr);
  const uint64_t before = entry_test::MapDigest::Now();
  EXPECT_EQ(entry_test::MapDigest::Now(), before);
  const float x = worker->GetX();
  worker->SetPosition(x + 6e-5f, worker->GetY());
  EXPECT_NE(entry_test::MapDigest::Now(), before);
  worker->SetPosition(x, worker->GetY());
  EXPECT_EQ(entry_test::MapDigest::Now(), before);
  worker->speed += 0.0001f;
  EXPECT_NE(entry_test::MapDigest::Now(), before);
}

TEST_F(SampleLevel, TheLevelIsLostWhenItsTimeRunsOut) {
  Flags();
  EnterLevel();
  Game::cGameModel* model = Game::GetLevelModel();
  ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelReady; }, 400));
  // A click on the meadow starts the level and orders nothing.
  Click(500, 120);
  EXPECT_EQ(model->state, Game::kLevelRunning);
  // The time bar's gold mark goes by and the clock tip shows, holding the
  // level until a click closes it.
  auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
  ASSERT_NE(view, nullptr);
  const int limit = sample_level::kLevelTimeMs / 25 + 10;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (view->Tips().IsShown()) Click(500, 120);
        return journal.First(13) != nullptr;
      },
      limit + 10));
  EXPECT_EQ(model->state, Game::kLevelOver);
  EXPECT_EQ(model->result.won, 0);
  EXPECT_EQ(model->result.stars, 0);
  EXPECT_EQ(journal.First(6), nullptr);
  // The result comes after the loss's pause, and the map goes on idling.
  EXPECT_TRUE(StepUntil([&] { return view->Control().resultShown != 0; }, 200));
}

// Starting a level marks it started and remembers the level and label to
// come back to; a game ended while the level still loads tears down what
// the loading built.
TEST_F(SampleLevel, StartingMarksTheLevelAndQuittingWhileLoadingTearsItDown) {
  Flags();
  StartGame();
  ASSERT_TRUE(StepUntil([] { return GetResourceStore() != nullptr; }, 400));
  ASSERT_FALSE(IsLevelRunning());
  const ModeProgress& progress = GetPlayerProfile().Current();
  EXPECT_EQ(progress.lft[0], 1);
  EXPECT_EQ(progress.returnLevel, 1);
  EXPECT_EQ(progress.returnLevelLabel, progress.levelLabel);
  StopGame();
  EXPECT_EQ(GetResourceStore(), nullptr);
  EXPECT_EQ(GetGameEventManager(), nullptr);
  EXPECT_EQ(GetMap(), nullptr);
  EXPECT_EQ(Game::GetLevelModel(), nullptr);
}

// A first run's win is there in the next run: the player is stored with its
// progress. The developers' road plays as a player of its run alone, so the
// run takes a player of the user's list along (the road's progress so far
// with it). The first run is a process of its own.
TEST_F(SampleLevel, AWinIsKeptForTheNextRun) {
  Flags();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const bool won = PlayToWin([] {
      const PlayerProfile road = GetPlayerProfile();
      PlayerList& players = GetPlayerList();
      players = PlayerList();
      if (!players.Add(u"Ann") || !players.Select(0)) _exit(2);
      PlayerProfile& profile = players.GetProfile();
      profile = road;
      profile.name = "Ann";
      profile.stored = true;
      if (!players.Save()) _exit(3);
    });
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&journal);
    StopGame();
    _exit(won ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first run did not win";
  // The list itself is stored, not only the player's progress.
  InitSettingsPaths();
  const std::string stored = testing_support::ReadFile(platform::NativePath(GetProfGameIniPath()));
  EXPECT_NE(stored.find("amount=1"), std::string::npos) << stored;
  EXPECT_NE(stored.find("Ann"), std::string::npos) << stored;
  // What the next normal start reads.
  PlayerList players;
  ASSERT_TRUE(players.Load());
  ASSERT_EQ(players.Count(), 1);
  EXPECT_EQ(players.GetCurrent(), 0);
  EXPECT_TRUE(players.At(0).name == u"Ann");
  PlayerProfile next;
  next.name = "Ann";
  ASSERT_TRUE(next.ProfileLoad(kProfileAll));
  EXPECT_EQ(next.Current().lw[0], 1);
  // Level 2 is open on the map, and the marker stands at it.
  EXPECT_EQ(next.Current().levelMax, 2);
  EXPECT_EQ(next.Current().levelLabel, 2);
}

// The win's fireworks are drawn over the map; the profiler has measured the
// start-up, the fog, the logic steps and the profile's reads and saves.
TEST_F(SampleLevel, AWinShowsFireworksAndTheProfilerMeasuredTheRun) {
  Flags();
  UseRecordingGraphics();
  ASSERT_TRUE(PlayToWin());
  FxManager::cFireWorks* fireworks = FxManager::cFxManager::FireWorks();
  ASSERT_NE(fireworks, nullptr);
  ASSERT_TRUE(StepUntil([&] { return fireworks->IsRunning(); }, 400));
  StepUntil([] { return false; }, 40);
  auto* device = dynamic_cast<platform::RecordingDevice*>(grDevice());
  ASSERT_NE(device, nullptr);
  const auto primitivesOfAFrame = [&] {
    const uint64_t before = device->counts.primitives;
    GameRender();
    return device->counts.primitives - before;
  };
  const uint64_t withFireworks = primitivesOfAFrame();
  fireworks->Stop(true);
  EXPECT_GT(withFireworks, primitivesOfAFrame());

  StopGame();
  std::vector<std::string> names;
  const auto collect = [&](const auto& self, const ProfilerNode* node) -> void {
    for (int i = 0; i < node->GetChildCount(); ++i) {
      names.push_back(node->ChildAt(i)->name);
      self(self, node->ChildAt(i));
    }
  };
  collect(collect, GetProfiler().Root());
  for (const char* scope : {"APPINIT", "FOG", "QUANT", "ProfileLoad", "SaveProfile"})
    EXPECT_NE(std::find(names.begin(), names.end(), scope), names.end()) << scope;
}

// Damaged level files still load as far as they can, and the game's log
// says for each fault which file and section it is in and what is wrong, so
// that a level maker sees why a level cannot be won.
TEST_F(SampleLevel, DamagedLevelFilesAreToldInTheLog) {
  const std::string mapIni = testing_support::ReadFile(Path("data/maps/1/map.ini"));
  const std::string taskIni = testing_support::ReadFile(Path("data/maps/1/task.ini"));
  const std::string mapBin = testing_support::ReadFile(Path("data/maps/1/map.bin"));
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  // Every passability value of the path grid set: nobody can walk.
  std::string closedBin = mapBin;
  constexpr size_t kGridBytes = 103 * 77 * 3 * 4, kFogBytes = 104 * 78 * 2 * 4;
  ASSERT_GE(closedBin.size(), kGridBytes + kFogBytes);
  for (size_t at = closedBin.size() - kGridBytes - kFogBytes; at < closedBin.size() - kFogBytes;
       at += 4)
    closedBin[at] = 1;
  struct Case {
    const char* what;
    std::string map, tasks, bin;
    const char* logged;
  };
  const Case cases[] = {
      {"no map.ini", "", taskIni, mapBin, "data/maps/1/map.ini is missing"},
      {"no task.ini", mapIni, "", mapBin, "data/maps/1/task.ini is missing"},
      {"no barn", replaced(mapIni, "[Barn1]\ntype=building\nsubType=barn", "[Barn1]\ntype=decor"),
       taskIni, mapBin, "no barn (type building, subType barn)"},
      {"a task's object missing", mapIni, replaced(taskIni, "objectTag=Mine1", "objectTag=Mine9"),
       mapBin, "[RepairMine]: objectTag \"Mine9\" names no object"},
      {"a position not a number", replaced(mapIni, "x=720", "x=7z0"), taskIni, mapBin,
       "[Farm1]: x \"7z0\" is not a number"},
      {"an unknown type", replaced(mapIni, "type=simple\nsubType=back", "type=decour"), taskIni,
       mapBin, "[Ground]: unknown type decour/"},
      {"a closed path grid", mapIni, taskIni, closedBin, "every cell of the path grid is blocked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto put = [&](const char* file, const std::string& text) {
      std::filesystem::remove(Path(file));
      if (!text.empty()) Put(file, text);
      platform::InvalidatePathCache();
      ClearIniCache();
    };
    put("data/maps/1/map.ini", c.map);
    put("data/maps/1/task.ini", c.tasks);
    put("data/maps/1/map.bin", c.bin);
    Flags();
    StartGame();
    EXPECT_TRUE(StepUntil([] { return IsLevelRunning(); }, 400));
    StopGame();
    LogClose();
    const std::string log = platform::NativePath(GetTempFolder() + "/gerr.log");
    EXPECT_NE(testing_support::ReadFile(log).find(c.logged), std::string::npos);
    std::filesystem::remove(log);
  }
}

// Pictures of the level for people to look at: at its start, with a worker
// on its way, and at the win.
TEST_F(SampleLevel, PicturesOfTheStartTheWalkAndTheWin) {
  Flags();
  KeepPicturesForReadBack();
  EnterLevel();
  auto save = [&](const char* name) {
    const std::vector<uint32_t> pixels = SavePicture(name);
    EXPECT_EQ(pixels.size(), size_t{1024} * 768);
    if (pixels.empty()) return pixels;
    // The meadow shows where nothing stands (the HUD leaves the right edge
    // below the task panel free).
    const uint32_t meadow = pixels[static_cast<size_t>(300) * 1024 + 1000];
    EXPECT_EQ(meadow & 0xFFFFFF, sample_level::kMeadow & 0xFFFFFF) << name;
    return pixels;
  };
  Game::cGameModel* model = Game::GetLevelModel();
  ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelReady; }, 400));
  const std::vector<uint32_t> start = save("sample_level_start.png");
  Click(sample_level::kFarmX, sample_level::kFarmY);
  ASSERT_TRUE(StepUntil([&] { return journal.First(60) != nullptr; }, 200));
  StepUntil([] { return false; }, 60);
  const std::vector<uint32_t> walk = save("sample_level_walk.png");
  ASSERT_TRUE(StepUntil([&] { return journal.First(30) != nullptr; }, 2000));
  Click(sample_level::kMineX, sample_level::kMineY);
  ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelOver; }, 4000));
  EXPECT_EQ(model->result.won, 1);
  const std::vector<uint32_t> won = save("sample_level_won.png");
  // A worker shows on the road from the barn, which passes the mine on its
  // way to the farm; at the win the farm stands built and the mine repaired
  // (its broken look gone, though the rock and its pale dust stay alike).
  using picture_checks::Around;
  using namespace sample_level;
  const picture_checks::Box way{kBarnX, kBarnY + 60, kMineX - 60, kMineY + 30};
  EXPECT_TRUE(picture_checks::Changed(start, walk, 1024, way, 0.002));
  EXPECT_TRUE(picture_checks::Changed(start, won, 1024, Around(kFarmX, kFarmY, 20)));
  EXPECT_TRUE(picture_checks::Changed(start, won, 1024, Around(kMineX, kMineY, 20), 0.1));
}

// The second level's first tip opens as its workers come out, with its text,
// check box and OK button on the panel; the level waits under it, and a click
// beside the panel closes it.
TEST_F(SampleLevel, TheSecondLevelsFirstTipShowsAndAClickBesideItClosesIt) {
  Put("data/test.ini",
      "[main]\nGame_No_Menu=1\nGame_Test_Level=2\nGame_Log_On_Playback=1\n"
      "Game_Random_Seed=7\n");
  KeepPicturesForReadBack();
  GameEventManager* bus = nullptr;
  StartGame();
  ASSERT_TRUE(StepUntil(
      [&] {
        bus = GetGameEventManager();
        return bus != nullptr;
      },
      400));
  journal.step = &step;
  bus->Subscribe(21, &journal);
  bus->Subscribe(22, &journal);
  ASSERT_TRUE(StepUntil([&] { return journal.First(21) != nullptr; }, 800));
  EXPECT_TRUE(IsLevelViewShown());
  StepUntil([] { return false; }, 20);
  const std::vector<uint32_t> tip = SavePicture("sample_tip.png");
  EXPECT_EQ(journal.First(22), nullptr);
  Click(100, 700);
  EXPECT_TRUE(StepUntil([&] { return journal.First(22) != nullptr; }, 10));
  // The panel was drawn where the level shows once it closed: around its OK
  // button in the middle of the screen.
  StepUntil([] { return false; }, 20);
  const std::vector<uint32_t> closed = FrameNow();
  EXPECT_TRUE(
      picture_checks::Changed(tip, closed, 1024, picture_checks::Around(512, 430, 40), 0.5));
  bus->RemoveObserver(&journal);
}

// The tip's own ways out: its OK button, clicked as a player does (the
// pointer moved onto it first, or a click straight on it without a move,
// press and release some steps apart) and Enter. The tip is shown again for
// each; the level holds still under it until it closes.
TEST_F(SampleLevel, TheTipClosesWithItsOkButtonAndWithEnter) {
  Put("data/test.ini", "[main]\nGame_No_Menu=1\nGame_Test_Level=2\nGame_Random_Seed=7\n");
  pace = entry_test::FramePace{1, 1, true, "a frame each step, drawn"};
  StartGame();
  Game::cGameView* view = nullptr;
  ASSERT_TRUE(StepUntil(
      [&] {
        view = IsLevelViewShown() ? dynamic_cast<Game::cGameView*>(GetGameView()) : nullptr;
        return view && view->Tips().IsShown();
      },
      800));
  constexpr int kOkX = 512, kOkY = 442;  // the middle of the sample's OK button
  const auto press = [](uint32_t key, int64_t at) {
    UIDispatchKeyDown(key, at);
    UIDispatchMessage(platform::kMsgKeyUp, key, at);
  };
  struct Way {
    const char* name;
    std::function<void()> close;
  };
  const Way ways[] = {
      {"a click on OK after a move onto it",
       [&] {
         UIDispatchMessage(platform::kMsgMouseMove, 0, At(kOkX, kOkY));
         press(platform::kKeyMouseLeft, At(kOkX, kOkY));
       }},
      {"a slow click on OK without a move",
       [&] {
         UIDispatchKeyDown(platform::kKeyMouseLeft, At(kOkX + 20, kOkY + 5));
         StepUntil([] { return false; }, 8);
         UIDispatchMessage(platform::kMsgKeyUp, platform::kKeyMouseLeft, At(kOkX + 20, kOkY + 5));
       }},
      {"Enter", [&] { press(platform::kKeyReturn, 0); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    if (!view->Tips().IsShown()) view->Tips().ShowTip(2, 0, 0, 0);
    StepUntil([] { return false; }, 4);
    ASSERT_TRUE(view->Tips().IsShown());
    way.close();
    EXPECT_FALSE(view->Tips().IsShown());
  }
}

// The tip's check box: ticked by a click, the tip closed with OK turns the
// tips off (the tip window and the player's option); unticked, a tip closed
// leaves them on.
TEST_F(SampleLevel, TheTipsCheckBoxTickedTurnsTheTipsOff) {
  Put("data/test.ini", "[main]\nGame_No_Menu=1\nGame_Test_Level=2\nGame_Random_Seed=7\n");
  StartGame();
  Game::cGameView* view = nullptr;
  ASSERT_TRUE(StepUntil(
      [&] {
        view = IsLevelViewShown() ? dynamic_cast<Game::cGameView*>(GetGameView()) : nullptr;
        return view && view->Tips().IsShown();
      },
      800));
  const auto click = [&](int x, int y) {
    UIDispatchMessage(platform::kMsgMouseMove, 0, At(x, y));
    UIDispatchKeyDown(platform::kKeyMouseLeft, At(x, y));
    UIDispatchMessage(platform::kMsgKeyUp, platform::kKeyMouseLeft, At(x, y));
  };
  const int boxX = sample_tips::kBoxX + sample_tips::kBoxSize / 2;
  const int boxY = sample_tips::kBoxY + sample_tips::kBoxSize / 2;
  constexpr int kOkX = 512, kOkY = 442;
  UIWnd* box = view->Tips().FindChild("Tips");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetValue(), 0.0f);
  // Ticked and unticked again: the tips stay on.
  click(boxX, boxY);
  EXPECT_EQ(box->GetValue(), 1.0f);
  click(boxX, boxY);
  EXPECT_EQ(box->GetValue(), 0.0f);
  click(kOkX, kOkY);
  EXPECT_FALSE(view->Tips().IsShown());
  EXPECT_EQ(view->Tips().enabled, 1);
  EXPECT_TRUE(GetPlayerProfile().tipsOn);
  // Ticked: closing the tip turns them off.
  view->Tips().ShowTip(2, 0, 0, 0);
  ASSERT_TRUE(view->Tips().IsShown());
  box = view->Tips().FindChild("Tips");
  click(boxX, boxY);
  EXPECT_EQ(box->GetValue(), 1.0f);
  click(kOkX, kOkY);
  EXPECT_FALSE(view->Tips().IsShown());
  EXPECT_EQ(view->Tips().enabled, 0);
  EXPECT_FALSE(GetPlayerProfile().tipsOn);
}

// A task that counts its objects names them with a text of each form: the
// one for a single object, the "4" form for two to four, the "5" form for
// five and more. Without them a row reads "Repair 1 mines".
TEST(SampleTexts, EveryCountedTaskHasEachFormOfItsObjectsName) {
  namespace fs = std::filesystem;
  const std::string translation = std::string(QV_SAMPLE_DIR) + "/data/translation.ini";
  int counted = 0;
  for (const auto& level : fs::directory_iterator(std::string(QV_SAMPLE_DIR) + "/data/maps")) {
    const std::string tasks = (level.path() / "task.ini").string();
    if (!fs::exists(tasks)) continue;
    std::vector<char> names(1 << 16);
    GetIniSectionNames(tasks.c_str(), names.data(), names.size());
    for (const char* section = names.data(); *section; section += std::strlen(section) + 1) {
      if (GetIniInt(tasks.c_str(), section, "objectsMax", 0) < 2) continue;
      ++counted;
      const std::string name = GetIniString(tasks.c_str(), section, "objectsName", "");
      for (const char* form : {"", "4", "5"}) {
        EXPECT_NE(GetIniString(translation.c_str(), "", (name + form).c_str(), nullptr), nullptr)
            << tasks << " [" << section << "] " << name << form;
      }
    }
  }
  EXPECT_GT(counted, 0);
  ClearIniCache();
}

}  // namespace
