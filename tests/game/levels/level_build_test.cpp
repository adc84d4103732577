// The staged level build: what each stage makes, the subscriptions of the
// last stage in their order, the level start with its workers, the worker
// skin animations, the teardown order, and two levels in one run leaving
// nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/files/folders.h"
#include "engine/core/files/log.h"
#include "engine/core/sound/sound_script.h"
#include "engine/render/sprites/sprite_library.h"
#include "game/levels/level_fixture.h"
#include "game/map/map.h"
#include "game/rules/game_sounds.h"
#include "game/rules/progress/achievements.h"
#include "game/rules/resource_store.h"
#include "game/rules/sounds_controller.h"
#include "platform/system/paths.h"
#include "support/sound_library_fixture.h"

namespace level_test {
namespace {

using sound_library_fixture::MonoWav;

// The marker is where the start worker appears; the rock is a plain object that brings no worker.
constexpr char kLevel1Map[] =
    "[WorkerStart]\ntype=marker\nx=120\ny=340\n"
    "[rock]\ntype=simple\n";

class LevelBuildTest : public LevelTest {
 protected:
  // The default balance asks for three workers, the number that the start tests count at the barn.
  // Tests that need other settings replace the whole text.
  void WriteLevel1(const std::string& balance = "[Resources]\nWorker=3\n") {
    WriteIni("data/maps/1/map.ini", kLevel1Map);
    WriteIni("data/maps/1/balance.ini", balance);
  }

  // The observers of an event, by the names of the controllers.
  std::vector<std::string> Hearers(int id) const {
    // Controllers that do not exist yet all share the null key, so this can be asked at any stage.
    // An observer outside the table is listed as "other".
    std::map<const Game::cObserver*, std::string> names = {{GetGameModel(), "model"},
                                                           {GetGameView(), "view"},
                                                           {GetWorkersController(), "workers"},
                                                           {GetOperationsQueue(), "queue"},
                                                           {GetBonusController(), "bonus"},
                                                           {GetAllTasksController(), "all-tasks"},
                                                           {GetLevelTaskContainer(), "tasks"},
                                                           {GetSoundsController(), "sounds"},
                                                           {GetFog(), "fog"},
                                                           {&hud_, "HUD"}};
    std::vector<std::string> hearers;
    for (Game::cObserver* observer : GetGameEventManager()->Observers(id))
      hearers.push_back(names.count(observer) ? names[observer] : "other");
    return hearers;
  }

  // The events the observer hears, in ascending order.
  static std::vector<int> EventsOf(const Game::cObserver* observer) {
    // An observer subscribed twice to one event puts its id in twice, so comparing with an
    // expected list also catches double subscriptions.
    std::vector<int> ids;
    for (int id = 0; id < kGameEventCount; ++id)
      for (Game::cObserver* heard : GetGameEventManager()->Observers(id))
        if (heard == observer) ids.push_back(id);
    return ids;
  }

  // Lets the expected ids be written in any order and still match the ascending result of
  // EventsOf.
  static std::vector<int> Sorted(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  FakeHud hud_;
};

// Runs the stages one by one, clearing the journal between them, so each expected list holds only
// what that stage did.
TEST_F(LevelBuildTest, EachStageMakesItsControllers) {
  WriteLevel1();
  // Given before the build because stage 1 hands the HUD to the view.
  SetLevelInterface(&hud_);
  StartGame();
  CreateLevelTasks(1);
  EXPECT_EQ(calls_, (std::vector<std::string>{"tasks made from data/maps/1/task.ini"}));
  CreateMap();

  LoadLevelStage(1, 0);
  EXPECT_NE(GetGameEventManager(), nullptr);
  ASSERT_NE(GetResourceStore(), nullptr);
  // The balance written here sets no maximum for food, so 30 is the value used when the ini is
  // silent.
  EXPECT_EQ(GetResourceStore()->GetMax(kResourceFood), 30);
  EXPECT_EQ(GetGameModel(), nullptr);

  calls_.clear();
  LoadLevelStage(1, 1);
  // The view is made after the model and is told of the HUD first, then of the model. The workers
  // get their skin before the queue and the bonus controller exist.
  EXPECT_EQ(calls_, (std::vector<std::string>{"model made", "view made", "view remembers the HUD",
                                              "view remembers the model", "workers made",
                                              "workers skin 1", "queue made", "bonus made"}));
  UIWnd* view = GetGameView()->Window();
  EXPECT_EQ(view->xs, 1024);
  EXPECT_EQ(view->ys, 768);
  EXPECT_EQ(view->GetChildCount(), 1);
  // The view's window becomes the HUD's listener, so what the HUD reports goes to the view.
  EXPECT_EQ(hud_.listener, view);

  calls_.clear();
  LoadLevelStage(1, 2);
  EXPECT_EQ(calls_, (std::vector<std::string>{"tasks join the bus", "all-tasks made"}));
  EXPECT_EQ(Hearers(2), (std::vector<std::string>{"tasks"}));

  calls_.clear();
  LoadLevelStage(1, 3);
  ASSERT_NE(GetSoundsController(), nullptr);
  LoadLevelStage(1, 4);
  EXPECT_TRUE(calls_.empty());
  // Until the last stage only the tasks hear anything.
  for (int id = 0; id < kGameEventCount; ++id)
    for (const std::string& hearer : Hearers(id)) EXPECT_EQ(hearer, "tasks") << id;
}

// Checks the subscriptions in two ways: first which events each observer hears, then, for chosen
// events, in which order the observers stand.
TEST_F(LevelBuildTest, TheLastStageSubscribesInItsOrder) {
  WriteLevel1();
  SetLevelInterface(&hud_);
  StartGame();
  BuildLevel(1);

  EXPECT_EQ(EventsOf(GetSoundsController()),
            Sorted({32, 28, 29, 30, 27, 34, 35, 38,  47,  2,  4,  6,
                    16, 13, 8,  9,  10, 11, 12, 140, 142, 73, 68, 80}));
  EXPECT_EQ(EventsOf(GetWorkersController()), Sorted({61, 67, 55}));
  EXPECT_EQ(EventsOf(GetOperationsQueue()), Sorted({25}));
  EXPECT_EQ(EventsOf(GetBonusController()),
            Sorted({135, 134, 69, 73, 137, 139, 140, 143, 145, 146, 147, 18, 19, 39}));
  EXPECT_EQ(EventsOf(GetGameView()),
            Sorted({20,  6,   2,  4,   13,  14, 190, 22,  99, 98, 57, 104, 96,  95,
                    102, 100, 89, 90,  149, 1,  17,  23,  80, 27, 60, 108, 111, 109,
                    110, 81,  76, 107, 33,  40, 34,  116, 11, 83, 69, 73,  195, 196}));
  EXPECT_EQ(EventsOf(&hud_),
            Sorted({1, 13, 6, 14, 60, 73, 80, 30, 27, 29, 74, 76, 75, 5, 78, 17, 22, 21}));
  EXPECT_EQ(EventsOf(GetFog()), Sorted({35, 34, 38}));
  EXPECT_EQ(EventsOf(GetLevelTaskContainer()), Sorted({75, 80, 104, 2, 27, 14}));

  // Who hears an event first: the order of the stage's list.
  struct Case {
    int id;
    std::vector<std::string> hearers;
  };
  // Event 2 shows the pattern: the tasks joined in stage 2 and so come first, then the last stage
  // adds the model, all-tasks, the sounds and the view. Swapping two subscriptions in the build
  // changes such a row even when the sets above still match.
  const Case cases[] = {
      {2, {"tasks", "model", "all-tasks", "sounds", "view"}},
      {6, {"model", "all-tasks", "sounds", "view", "HUD"}},
      {13, {"all-tasks", "sounds", "view", "HUD"}},
      {14, {"tasks", "view", "HUD"}},
      {27, {"tasks", "sounds", "HUD", "view"}},
      {34, {"fog", "sounds", "view"}},
      {35, {"fog", "sounds"}},
      {38, {"fog", "sounds"}},
      {73, {"sounds", "bonus", "HUD", "view"}},
      {80, {"tasks", "sounds", "HUD", "view"}},
      {140, {"sounds", "bonus"}},
      {1, {"HUD", "view"}},
      {76, {"HUD", "view"}},
      {15, {"model"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Hearers(c.id), c.hearers) << "event " << c.id;
  // The fog's own order: the thickening before the reveal.
  EXPECT_EQ(GetGameEventManager()->Observers(35).front(), GetFog());
}

// Makes the map factory and fog but skips the game data steps. The container's own five events are
// then missing, and only 14, which the build subscribes for it, remains.
TEST_F(LevelBuildTest, TasksJoinTheBusOnlyWithTheGameData) {
  WriteLevel1();
  CreateMapFactoryAndFog(0);
  CreateMapFactoryAndFog(1);
  BuildLevel(1);
  EXPECT_EQ(EventsOf(GetLevelTaskContainer()), (std::vector<int>{14}));
}

// Three workers come from the balance and one from the marker at 120,340, which makes four. The
// person made at the marker has id 500 and is sent home at once.
TEST_F(LevelBuildTest, StartPlacesTheBarnWorkersAndTheStartWorker) {
  WriteLevel1();
  SetLevelInterface(&hud_);
  StartGame();
  BuildLevel(1);
  LoadLevelMap(1);
  // Drops the build's lines, so the list below is the level start alone, with the music last.
  calls_.clear();
  ::StartLevel(1, 2);
  EXPECT_EQ(calls_,
            (std::vector<std::string>{
                "workers level 1", "worker at the barn walks out", "worker at the barn walks out",
                "worker at the barn walks out", "Worker at 120,340 home -1", "send home 500 walk 2",
                "all-tasks level 1", "HUD starts the level", "view tips 1", "model starts 1 mode 2",
                "level music"}));
  EXPECT_EQ(gWorkersSpawned, 4);
}

// When no path home is found, one more worker walks out of the barn: three from the balance, the
// one at the marker and the replacement make five. Only four of them are barn lines.
TEST_F(LevelBuildTest, AStartWorkerWithoutAWayHomeBringsOneMoreFromTheBarn) {
  WriteLevel1();
  // Set after SetUp, which puts it back to true for each test.
  gHomePathExists = false;
  StartGame();
  PlayLevel(1);
  EXPECT_EQ(gWorkersSpawned, 5);
  EXPECT_EQ(calls_.back(), "level music");
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "worker at the barn walks out"), 4);
}

// Without a WorkerStart object nobody is placed on the map or sent home, so the count is just the
// balance's two.
TEST_F(LevelBuildTest, ALevelWithoutStartObjectGetsTheBarnWorkersOnly) {
  WriteIni("data/maps/2/map.ini", "[rock]\ntype=simple\n");
  WriteIni("data/maps/2/balance.ini", "[Resources]\nWorker=2\n");
  StartGame();
  PlayLevel(2);
  EXPECT_EQ(gWorkersSpawned, 2);
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "send home 500 walk 2"), 0);
}

TEST_F(LevelBuildTest, TheStoreStartsFromTheBalance) {
  WriteLevel1(
      "[Resources]\nWorker=1\nFood=12\nOre=0\nGold=40\n[ResourcesMax]\nGold=35\nOre=5\n"
      "[ResourceHarvest]\nFood=1\nGold=1\n");
  StartGame();
  PlayLevel(1);
  ResourceStore* store = GetResourceStore();
  ASSERT_NE(store, nullptr);
  // Gold asks for 40 but its maximum is 35, so it starts at 35; food keeps its 12. The Worker=1
  // entry does not show up as an amount in the store.
  EXPECT_EQ(store->amounts, (ResourceAmounts{{0, 12, 0, 35}}));
  EXPECT_EQ(store->GetMax(kResourceOre), 5);
  // Workers have no entry under ResourcesMax and get 30, while ore takes the 5 written for it.
  EXPECT_EQ(store->GetMax(kResourceWorker), 30);
  EXPECT_EQ(store->harvestEnabled[kResourceFood], 1);
  // Ore is missing from ResourceHarvest and so stays off.
  EXPECT_EQ(store->harvestEnabled[kResourceOre], 0);
  EXPECT_EQ(store->harvestEnabled[kResourceGold], 1);
}

// Follows the reference counts of the animations over three levels. The skin number in the balance
// is one below the group's: 0 holds "skin1" and 2 holds "skin3".
TEST_F(LevelBuildTest, WorkerSkinAnimationsChangeOnlyWithTheSkin) {
  WriteCatalogue(
      "<Animations>\n"
      "  <Animation id=\"w1\" group=\"skin1\" path=\"data/w1.png\" period=\"100\" frames=\"1\"/>\n"
      "  <Animation id=\"w3\" group=\"skin3\" path=\"data/w3.png\" period=\"100\" frames=\"1\"/>\n"
      "  <Animation id=\"a\" group=\"always\" path=\"data/w1.png\" period=\"100\" frames=\"1\"/>\n"
      "</Animations>\n");
  anim_test::WriteStrip("data/w1.png", 4, 4);
  anim_test::WriteStrip("data/w3.png", 4, 4);
  // Clears the singletons before the catalogue is loaded from the entries written above.
  DestroyAllSingletons();
  Catalogue().Load();
  // Looks the entry up anew on each call; the id must be in the catalogue, as the result is used
  // unchecked.
  const auto refs = [&](const char* id) { return Catalogue().FindEntry(id)->refCount; };
  WriteLevel1("[Main]\niWorkersSkin=0\n");
  WriteIni("data/maps/2/balance.ini", "[Main]\niWorkersSkin=0\n");
  WriteIni("data/maps/3/balance.ini", "[Main]\niWorkersSkin=2\n");
  StartGame();
  EXPECT_EQ(refs("a"), 1);
  // -1 means that no skin is held: the game data takes the "always" group but leaves the skins to
  // the level build.
  EXPECT_EQ(GetHeldWorkerSkin(), -1);
  PlayLevel(1);
  EXPECT_EQ(refs("w1"), 1);
  CloseLevel();
  PlayLevel(2);
  // Level 2 has the same skin, so the count stays at 1 and is not raised again.
  EXPECT_EQ(refs("w1"), 1);
  EXPECT_EQ(refs("w3"), 0);
  CloseLevel();
  PlayLevel(3);
  // A different skin lets go of the old group as well as taking the new one.
  EXPECT_EQ(refs("w1"), 0);
  EXPECT_EQ(refs("w3"), 1);
  EXPECT_EQ(GetHeldWorkerSkin(), 2);
  CloseLevel();
  FreeGameData();
  // Freeing the game data leaves neither the last skin nor the "always" group held.
  EXPECT_EQ(refs("w3"), 0);
  EXPECT_EQ(refs("a"), 0);
  EXPECT_EQ(GetHeldWorkerSkin(), -1);
}

TEST_F(LevelBuildTest, TeardownGoesInReverseAndKeepsTheHud) {
  WriteLevel1();
  SetLevelInterface(&hud_);
  StartGame();
  PlayLevel(1);
  calls_.clear();
  CloseLevel();
  // The view reports 0 children, so the child it had after stage 1 is gone before its destructor
  // runs. The model goes before the view that remembers it.
  EXPECT_EQ(calls_,
            (std::vector<std::string>{"all-tasks destroyed", "tasks destroyed", "model destroyed",
                                      "view destroyed with 0 children", "workers destroyed",
                                      "bonus destroyed", "queue destroyed"}));
  // The HUD outlives the level, so its pointer to the destroyed view's window has to be cleared.
  EXPECT_EQ(hud_.listener, nullptr);
  EXPECT_EQ(GetSoundsController(), nullptr);
  EXPECT_EQ(GetResourceStore(), nullptr);
  EXPECT_EQ(GetGameEventManager(), nullptr);
  // The HUD joins the next level's view.
  PlayLevel(1);
  // SetLevelInterface is not called again: closing a level keeps the HUD registered.
  EXPECT_EQ(hud_.listener, GetGameView()->Window());
}

TEST_F(LevelBuildTest, TwoLevelsInOneRunLeaveNothingBehind) {
  WriteLevel1();
  WriteIni("data/maps/2/map.ini", "[a]\ntype=simple\n[WorkerStart]\ntype=marker\n");
  // Equal minimum and maximum make the period fixed at 50, so the test does not depend on chance.
  WriteIni("data/maps/2/sounds.ini", "[birds]\nsound=birds\nperiodMin=50\nperiodMax=50\n");
  WriteIni("data/snd/gameSounds.ini",
           "[LevelStart]\nname=data/snd/start.wav\n"
           "[birds]\nname=data/snd/start.wav\n");
  ASSERT_TRUE(testing_support::WriteFile("data/snd/start.wav", MonoWav(2000)));
  // The files were just written, so lookups remembered from before must be forgotten.
  platform::InvalidatePathCache();
  SetLevelInterface(&hud_);
  StartGame();
  // Each level is paired with the tag of the first object in its map.ini. That object must get id
  // 1 both times, which shows that the numbering starts again.
  for (const auto& [level, first] : {std::pair{1, "WorkerStart"}, std::pair{2, "a"}}) {
    SCOPED_TRACE(level);
    PlayLevel(level);
    ASSERT_NE(GetMap(), nullptr);
    ASSERT_NE(GetMap()->FindByTag(first), nullptr);
    EXPECT_EQ(GetMap()->FindByTag(first)->GetId(), 1);
    EXPECT_NE(FindSound("LevelStart"), nullptr);
    SendGameEvent(GameEvent(kEventLevelRunning));
    // Four updates of 25 make 100, twice the birds' period, so the level has sound buffers alive
    // before it is closed.
    for (int i = 0; i < 4; ++i) GetSoundsController()->Update(25);
    EXPECT_GT(gDevice->LiveBufferCount(), 0);
    CloseLevel();

    EXPECT_EQ(GetMap(), nullptr);
    EXPECT_EQ(GetGameEventManager(), nullptr);
    EXPECT_EQ(GetResourceStore(), nullptr);
    EXPECT_EQ(GetSoundsController(), nullptr);
    EXPECT_EQ(GetGameModel(), nullptr);
    EXPECT_EQ(GetGameView(), nullptr);
    EXPECT_EQ(GetWorkersController(), nullptr);
    EXPECT_EQ(GetOperationsQueue(), nullptr);
    EXPECT_EQ(GetBonusController(), nullptr);
    EXPECT_EQ(GetAllTasksController(), nullptr);
    EXPECT_EQ(GetLevelTaskContainer(), nullptr);
    EXPECT_EQ(map_load_test::gProbesDestroyed, 0);
    // The level's sounds are stopped and their script freed.
    sndCollectFinished();
    EXPECT_EQ(FindSound("LevelStart"), nullptr);
    EXPECT_EQ(FindSound("birds"), nullptr);
    EXPECT_EQ(gDevice->LiveBufferCount(), 0);
  }
  // The view's line is left out because its text carries a child count. The journal is not cleared
  // during this test, so two of each line means one destruction per level.
  const std::vector<std::string> destroyed = {"all-tasks destroyed", "tasks destroyed",
                                              "model destroyed",     "workers destroyed",
                                              "bonus destroyed",     "queue destroyed"};
  for (const std::string& line : destroyed)
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), line), 2) << line;
}

TEST_F(LevelBuildTest, WithoutControllersTheBuildMakesWhatItOwns) {
  // An empty set of makers: the build has to skip every controller it cannot make, and still
  // provide the bus, the store and the sounds. TearDown puts the earlier makers back.
  SetLevelControllerMakers({});
  WriteLevel1();
  StartGame();
  PlayLevel(1);
  EXPECT_NE(GetGameEventManager(), nullptr);
  EXPECT_NE(GetResourceStore(), nullptr);
  EXPECT_NE(GetSoundsController(), nullptr);
  EXPECT_EQ(GetGameModel(), nullptr);
  EXPECT_EQ(GetMinuteTimer(), nullptr);
  GetLevelStatistics().levelScore = 5;
  EXPECT_EQ(GetLevelStatistics().levelScore, 0);
  CloseLevel();
  EXPECT_EQ(GetGameEventManager(), nullptr);
}

TEST_F(LevelBuildTest, StatisticsAndMinuteTimerAreTheModels) {
  WriteLevel1();
  StartGame();
  PlayLevel(1);
  // The cast holds because the fixture's makers build a FakeModel. Writing to its field and
  // reading through the global function shows that both are the same object.
  auto* model = static_cast<FakeModel*>(GetGameModel());
  model->statistics.levelScore = 1234;
  EXPECT_EQ(GetLevelStatistics().levelScore, 1234);
  EXPECT_EQ(GetMinuteTimer(), &model->minute);
}

TEST_F(LevelBuildTest, GameDataStepsAndTheirRelease) {
  WriteIni("data/scores.ini", "[Main]\ncollected_resource=7\n");
  EXPECT_FALSE(IsGameDataLoaded());
  // A game closed before its data was read (during the logos) gives back
  // nothing it did not take, and the log has no word of it.
  const std::string logPath = platform::NativePath(JoinPath(GetTempFolder(), "gerr.log"));
  // Logging is on only around the early release, and the log is closed before it is read.
  SetLogEnabled(true);
  FreeGameData();
  LogClose();
  SetLogEnabled(false);
  EXPECT_EQ(testing_support::ReadFile(logPath).find("is not loaded"), std::string::npos)
      << testing_support::ReadFile(logPath);
  LoadGameData(0);
  // The balance, scores and achievements arrive with step 1, not step 0.
  EXPECT_EQ(GetLevelBalance(), nullptr);
  LoadGameData(1);
  EXPECT_TRUE(IsGameDataLoaded());
  ASSERT_NE(GetLevelBalance(), nullptr);
  EXPECT_EQ(GetLevelBalance()->MinuteTime, 12000);
  ASSERT_NE(GetScoreValues(), nullptr);
  // The value comes from the scores.ini written at the top; index 0 is its collected_resource
  // entry.
  EXPECT_EQ(GetScoreValues()->Get(0), 7);
  EXPECT_NE(GetAchievementTable(), nullptr);
  LoadGameData(2);
  LoadGameData(3);
  // Loaded once over all the steps, so the single release below brings the count to 0.
  EXPECT_EQ(SpriteLibraryLoadCount(kFontsLibrary), 1);
  FreeGameData();
  EXPECT_EQ(SpriteLibraryLoadCount(kFontsLibrary), 0);
  EXPECT_FALSE(IsGameDataLoaded());
  EXPECT_EQ(GetLevelBalance(), nullptr);
  EXPECT_EQ(GetScoreValues(), nullptr);
  EXPECT_EQ(GetAchievementTable(), nullptr);
}

// For level 105 both the balance and the task file are taken from dataTest instead of data.
TEST_F(LevelBuildTest, TheBalanceIsReadWithTheLevelTasks) {
  WriteIni("dataTest/maps/105/balance.ini", "[Main]\ntLevelTime=777\n");
  StartGame();
  CreateLevelTasks(105);
  EXPECT_EQ(GetLevelBalance()->tLevelTime, 777);
  EXPECT_EQ(calls_, (std::vector<std::string>{"tasks made from dataTest/maps/105/task.ini"}));
  // A second call replaces the container.
  CreateLevelTasks(105);
  EXPECT_EQ(calls_.back(), "tasks made from dataTest/maps/105/task.ini");
  // The journal now reads made, destroyed, made: the old container is gone before the new one is
  // built.
  EXPECT_EQ(calls_[1], "tasks destroyed");
}

}  // namespace
}  // namespace level_test
