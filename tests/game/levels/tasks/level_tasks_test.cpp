// Level tasks: task.ini into tasks of the right kinds, progress and
// completion from the events of the map and the store, hidden tasks that
// appear, and the container's one "all done".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "game/levels/level_build.h"
#include "game/levels/tasks/level_task_container.h"
#include "game/map/map_fixture.h"
#include "game/rules/resource_store.h"

namespace {

using Task::cLevelTask;
using Task::cLevelTaskContainer;

// Every task event the bus carries, in order.
class TaskEvents : public Game::cObserver {
 public:
  void OnEvent(const GameEvent& event) override { seen.push_back(event); }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const GameEvent& e : seen) ids.push_back(e.id);
    return ids;
  }
  std::vector<GameEvent> seen;
};

// Gives each test a map with its event bus, loaded game data, a journal of task events and an
// empty container. Tests write a task.ini with Load, drive the tasks with Send or through the
// store, then check the task fields and the journal.
class LevelTasksTest : public map_test::MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    LoadGameData(1);
    // In these tests 2 is a task completed, 3 a completion lost again, 4 progress, 5 a hidden task
    // appearing and 6 all tasks done.
    for (int id : {2, 3, 4, 5, 6}) events_->Subscribe(id, &journal);
  }
  // Undoes SetUp in reverse: the journal leaves the bus while events_ is still usable, before the
  // base class tears down.
  void TearDown() override {
    events_->RemoveObserver(&journal);
    FreeGameData();
    MapTest::TearDown();
  }
  void Load(const std::string& ini) { Load(ini, tasks); }
  // Both caches are dropped after the write, so a second Load in one test reads the new text under
  // the same file name. Tasks can join the bus only once they are made, hence subscribing last. A
  // failed write returns from this helper only, not from the calling test.
  void Load(const std::string& ini, cLevelTaskContainer& into) {
    ASSERT_TRUE(testing_support::WriteFile("task.ini", ini));
    platform::InvalidatePathCache();
    ClearIniCache();
    LoadLevelTasks(into, "task.ini");
    into.SubscribeTasks(*events_);
  }
  static GameEvent Object(int id, const char* tag, const char* type, const char* subType,
                          int x = 10, int y = 20) {
    GameEvent e(id);
    e.tag = GetNameId(tag);
    e.type = GetNameId(type);
    e.subType = GetNameId(subType);
    e.x = x;
    e.y = y;
    return e;
  }
  void Send(const GameEvent& e) { events_->Send(e); }

  TaskEvents journal;
  cLevelTaskContainer tasks;
};

TEST_F(LevelTasksTest, TheFactoryMakesTheKindOfEachTypeWordAndSkipsTheRest) {
  Load(
      "[Collect]\ntype=COLLECTRESOURCE\norder=5\nresource=Food\nresourceValue=12\n"
      "[Fix]\ntype=PutOutFire\norder=1\n"
      "[Build]\ntype=build\norder=2\nbuilding=Mine\n"
      "[Pick]\ntype=SaveWolf\norder=3\nisRemove=1\nisAny=1\n"
      "[Berries]\ntype=PickBerries\norder=4\nobjectsMax=5\n"
      "[Dragon]\ntype=DefeatDragon\norder=0\n"
      "[Unknown]\ntype=dance\n"
      "[NoType]\norder=9\n");
  // Of eight sections, the unknown type and the one without a type are dropped. The other six are
  // sorted by order, 0 to 5, so Collect, first in the file, comes last.
  ASSERT_EQ(tasks.Count(), 6);
  std::vector<std::string> names;
  for (int i = 0; i < tasks.Count(); ++i) names.push_back(tasks.At(i)->name.c_str());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Dragon", "Fix", "Build", "Pick", "Berries", "Collect"}));
  auto* collect = dynamic_cast<Task::cCollectResource*>(tasks.At(5));
  ASSERT_NE(collect, nullptr);
  EXPECT_EQ(collect->resourceKind, 1);
  EXPECT_EQ(collect->resourceAmount, 12);
  EXPECT_TRUE(collect->IsValid());
  EXPECT_NE(dynamic_cast<Task::cRepairObject*>(tasks.At(1)), nullptr);
  EXPECT_STREQ(dynamic_cast<Task::cBuildBuilding*>(tasks.At(2))->building.c_str(), "Mine");
  auto* pick = dynamic_cast<Task::cRemoveObstacle*>(tasks.At(3));
  ASSERT_NE(pick, nullptr);
  // The section's isRemove=1 shows up inverted, as isPick 0.
  EXPECT_EQ(pick->isPick, 0);
  EXPECT_EQ(pick->isAny, 1);
  auto* berries = dynamic_cast<Task::cEventTask*>(tasks.At(4));
  ASSERT_NE(berries, nullptr);
  // Berries and Dragon share one class and differ in the event they wait for, 86 against 210.
  EXPECT_EQ(berries->eventId, 86);
  EXPECT_EQ(berries->isCounting, 1);
  EXPECT_EQ(dynamic_cast<Task::cEventTask*>(tasks.At(0))->eventId, 210);
  EXPECT_EQ(tasks.FindById(GetNameId("Build")), tasks.At(2));
  EXPECT_EQ(tasks.FindById(GetNameId("Unknown")), nullptr);
  EXPECT_EQ(tasks.At(2)->typeId, GetNameId("build"));
  // Collect tasks join 75 and build tasks 30 before the common lists.
  EXPECT_TRUE(events_->IsSubscribed(75, collect));
  EXPECT_FALSE(events_->IsSubscribed(75, tasks.At(2)));
  EXPECT_TRUE(events_->IsSubscribed(30, tasks.At(2)));
  EXPECT_TRUE(events_->IsSubscribed(210, tasks.At(0)));
  // A repair task hears more than its own 27: the completion of another task (2) can make it
  // appear, and so can a tagged object's event such as 80.
  for (int id : {80, 104, 2, 27}) EXPECT_TRUE(events_->IsSubscribed(id, tasks.At(1)));
}

TEST_F(LevelTasksTest, NothingIsMadeFromAMissingFileOrAnEmptyName) {
  EXPECT_EQ(CreateLevelTask("missing.ini", "A"), nullptr);
  EXPECT_EQ(CreateLevelTask("", "A"), nullptr);
  EXPECT_EQ(CreateLevelTask(nullptr, "A"), nullptr);
  // With a good file in place, the empty section name is the one reason left for a null result.
  Load("[A]\ntype=repair\n");
  EXPECT_EQ(CreateLevelTask("task.ini", ""), nullptr);
  EXPECT_EQ(tasks.Count(), 1);
  // A task.ini with no valid section never finishes the level.
  cLevelTaskContainer empty;
  LoadLevelTasks(empty, "missing.ini");
  empty.Update(25);
  EXPECT_FALSE(empty.allDone);
  EXPECT_TRUE(journal.Ids().empty());
}

TEST_F(LevelTasksTest, ATaskIsReadOnlyWithTheGameDataLoaded) {
  FreeGameData();
  Load("[A]\ntype=repair\n");
  EXPECT_EQ(tasks.Count(), 0);
  // Loads the data again because TearDown frees it.
  LoadGameData(1);
}

TEST_F(LevelTasksTest, ALongTextIsCutButItsTagStillMatches) {
  const std::string tag(150, 't');
  Load("[A]\ntype=repair\nobjectTag=" + tag + "\n");
  EXPECT_EQ(std::string(tasks.At(0)->objectTag.c_str()), tag.substr(0, 99));
  // The event's tag is made from all 150 characters while the task's text holds 99, so the match
  // goes by the id of the full text, not by the stored text.
  Send(Object(27, tag.c_str(), "bridge", ""));
  EXPECT_EQ(tasks.At(0)->isFinished, 1);
}

TEST_F(LevelTasksTest, ARepairTaskCountsObjectsOfItsTypeOrSubType) {
  Load("[Bridges]\ntype=repair\nobjectType=bridge\nobjectsMax=3\n");
  cLevelTask& task = *tasks.At(0);
  // The count goes 1, 1, 2: b1 matches by subtype, s1 by neither, b2 by type.
  Send(Object(27, "b1", "obstacle", "bridge", 1, 2));
  Send(Object(27, "s1", "obstacle", "stoneL"));
  Send(Object(27, "b2", "bridge", "", 3, 4));
  EXPECT_EQ(task.objectsCount, 2);
  EXPECT_EQ(task.isFinished, 0);
  Send(Object(27, "b3", "obstacle", "bridge", 5, 6));
  EXPECT_EQ(task.isFinished, 1);
  EXPECT_EQ(task.progressCount, 3);
  // The appear rule matched each of them too: the empty appearTag is 0 and
  // no event carried tag 0, so only progress and completion went out.
  ASSERT_EQ(journal.Ids(), (std::vector<int>{4, 4, 2}));
  // Progress events carry the place of the object that was counted. The second one has b2's y, 4,
  // so s1 sent nothing.
  EXPECT_EQ(journal.seen[0].x, 1);
  EXPECT_EQ(journal.seen[1].y, 4);
  const GameEvent& done = journal.seen[2];
  EXPECT_EQ(static_cast<NameId>(done.value1), GetNameId("Bridges"));
  EXPECT_EQ(done.value2, done.value1);
  EXPECT_EQ(static_cast<NameId>(done.value3), GetNameId("repair"));
  // The completing object gives the completion its place. That third match sends 2 and no further
  // 4, though progressCount still rises to 3.
  EXPECT_EQ(done.x, 5);
  // Finished: later objects are not counted.
  Send(Object(27, "b4", "bridge", ""));
  EXPECT_EQ(task.objectsCount, 3);
}

TEST_F(LevelTasksTest, WithOneObjectOnlyTheTaggedObjectCompletes) {
  for (const char* kind : {"repair", "build", "pick"}) {
    SCOPED_TRACE(kind);
    cLevelTaskContainer one;
    journal.seen.clear();
    Load(std::string("[T]\ntype=") + kind + "\nobjectTag=Target\nobjectType=bridge\n", one);
    const int id = std::string(kind) == "repair" ? 27 : std::string(kind) == "build" ? 30 : 80;
    // Without objectsMax the tag alone decides: a matching type and subtype do not help here, and
    // below the right tag completes the task in spite of a wrong type.
    Send(Object(id, "Other", "bridge", "bridge"));
    EXPECT_EQ(one.At(0)->isFinished, 0);
    Send(Object(id, "Target", "x", ""));
    EXPECT_EQ(one.At(0)->isFinished, 1);
    EXPECT_EQ(journal.Ids(), (std::vector<int>{2}));
    // The container lasts for one pass of the loop while the bus lives on, so its task leaves the
    // bus before the next pass sends anything.
    events_->RemoveObserver(one.At(0));
  }
}

TEST_F(LevelTasksTest, ARemoveTaskGoesOnCountingAfterItIsDoneUnlessAny) {
  Load(
      "[Wolves]\ntype=SaveWolf\nobjectType=wolf\nobjectsMax=2\n"
      "[Any]\ntype=pick\nobjectType=wolf\nobjectsMax=2\nisAny=1\n");
  // For the first task the three wolves send 4 at one, 2 at two and 4 again at three, and it stays
  // finished. The isAny task has the same type and maximum, yet counts none of them.
  for (int i = 0; i < 3; ++i) Send(Object(104, "w", "creature", "wolf"));
  EXPECT_EQ(tasks.At(0)->objectsCount, 3);
  EXPECT_EQ(tasks.At(0)->isFinished, 1);
  EXPECT_EQ(journal.Ids(), (std::vector<int>{4, 2, 4}));
  EXPECT_EQ(tasks.At(1)->objectsCount, 0);
}

TEST_F(LevelTasksTest, ACollectTaskHoldsWhileTheStoreHasTheAmount) {
  // The barn is where the completion event takes its place from, 300 and 400 below.
  Add(7, 300, 400)->SetType("building");
  map_->ObjectAt(0)->SetSubType("barn");
  ResourceStore* store = CreateResourceStore();
  Load("[Food]\ntype=collectResource\nresource=Food\nresourceValue=10\n");
  auto& task = *dynamic_cast<Task::cCollectResource*>(tasks.At(0));
  store->Add(1, 6, true, 0, 0);
  EXPECT_EQ(task.isFinished, 0);
  EXPECT_EQ(task.GetMissing(), 4);
  store->Add(1, 4, true, 0, 0);
  ASSERT_EQ(task.isFinished, 1);
  EXPECT_EQ(journal.seen.back().x, 300);
  EXPECT_EQ(journal.seen.back().y, 400);
  // 10 less 3 leaves 7, under the 10 needed, so the task reopens with event 3, which carries no
  // place. Adding 5 makes 12 and completes it a second time; progressCount counts completions
  // here, not units.
  store->Subtract(1, 3);
  EXPECT_EQ(task.isFinished, 0);
  EXPECT_EQ(journal.seen.back().id, 3);
  EXPECT_EQ(journal.seen.back().x, 0);
  store->Add(1, 5, true, 0, 0);
  EXPECT_EQ(task.isFinished, 1);
  EXPECT_EQ(task.progressCount, 2);
  EXPECT_EQ(journal.Ids(), (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(task.GetMissing(), 0);
  DestroyResourceStore();
  // The amount missing must also be answerable with no store, and is then 0.
  EXPECT_EQ(task.GetMissing(), 0);
}

TEST_F(LevelTasksTest, ACollectTaskWithoutAResourceCompletesAtTheFirstStoreChange) {
  CreateResourceStore();
  Load("[Any]\ntype=collectResource\n");
  EXPECT_FALSE(dynamic_cast<Task::cCollectResource*>(tasks.At(0))->IsValid());
  GetResourceStore()->Add(2, 1, false, 0, 0);
  EXPECT_EQ(tasks.At(0)->isFinished, 1);
  // No barn was added to this map, so the completion has no place to carry.
  EXPECT_EQ(journal.seen.back().x, 0);
  DestroyResourceStore();
}

TEST_F(LevelTasksTest, PickBerriesCountsItsEventsToTheMaximum) {
  Load("[Five]\ntype=PickBerries\nobjectsMax=5\n[None]\ntype=PickBerries\norder=1\n");
  Send(GameEvent(86));
  // Without objectsMax a single event is enough, while the other task has counted 1 of 5.
  EXPECT_EQ(tasks.At(1)->isFinished, 1);
  for (int i = 0; i < 3; ++i) Send(GameEvent(86));
  EXPECT_EQ(tasks.At(0)->isFinished, 0);
  EXPECT_EQ(tasks.At(0)->progressCount, 4);
  Send(GameEvent(86));
  EXPECT_EQ(tasks.At(0)->isFinished, 1);
  // A sixth event after completion changes neither count.
  Send(GameEvent(86));
  EXPECT_EQ(tasks.At(0)->objectsCount, 5);
  EXPECT_EQ(tasks.At(0)->progressCount, 5);
}

TEST_F(LevelTasksTest, HiddenTasksAppearAndHoldBackTheEnd) {
  Load(
      "[First]\ntype=OpenADoor\n"
      "[Second]\ntype=DefeatMerman\norder=1\nisHidden=1\nappearTask=First\n"
      "[Third]\ntype=repair\norder=2\nisHidden=1\nappearTag=Gate\nobjectTag=Well\n");
  ASSERT_EQ(tasks.Count(), 3);
  // One event sets off a chain: First completes, its 2 goes over the bus to Second, whose
  // appearTask names it, and Second appears with 5.
  Send(GameEvent(194));
  EXPECT_EQ(tasks.At(1)->isHidden, 0);
  EXPECT_EQ(tasks.At(2)->isHidden, 1);
  EXPECT_EQ(journal.Ids(), (std::vector<int>{2, 5}));
  // Gate only reveals Third; finishing it takes the separate object Well.
  Send(Object(80, "Gate", "obstacle", ""));
  EXPECT_EQ(tasks.At(2)->isHidden, 0);
  Send(GameEvent(198));
  // First and Second are done, but Third is now visible and unfinished, so the end is held back.
  tasks.Update(25);
  EXPECT_FALSE(tasks.allDone);
  Send(Object(27, "Well", "well", ""));
  journal.seen.clear();
  tasks.Update(25);
  // The second Update must not send 6 again.
  tasks.Update(25);
  EXPECT_TRUE(tasks.allDone);
  EXPECT_EQ(journal.Ids(), (std::vector<int>{6}));
}

TEST_F(LevelTasksTest, TheObjectsNameKeyFollowsTheNumberLeft) {
  ASSERT_TRUE(
      testing_support::WriteFile("data/translation.ini", "Stones=stone\nStones4=stones\nOnly=x\n"));
  platform::InvalidatePathCache();
  Load(
      "[S]\ntype=repair\nobjectsMax=7\nobjectsName=Stones\n[O]\ntype=repair\nobjectsMax=7\n"
      "objectsName=Only\n");
  cLevelTask& s = *tasks.At(0);
  cLevelTask& o = *tasks.At(1);
  const struct {
    // The key follows 7 minus the count: 4 and 2 left take Stones4, while 7, 1 and 0 left take the
    // plain key. Only has no such variant in the translation, so it keeps its plain key
    // throughout.
    int count;
    const char* stones;
  } cases[] = {{0, "Stones"}, {3, "Stones4"}, {5, "Stones4"}, {6, "Stones"}, {7, "Stones"}};
  for (const auto& c : cases) {
    s.objectsCount = o.objectsCount = c.count;
    EXPECT_STREQ(s.GetObjectsNameKey(), c.stones) << c.count;
    EXPECT_STREQ(o.GetObjectsNameKey(), "Only") << c.count;
  }
}

TEST_F(LevelTasksTest, SavedKeysReadBackIntoTheSameTask) {
  Load(
      "[P]\ntype=pick\norder=3\nobjectTag=A\nobjectType=B\nappearTag=C\nappearTask=D\n"
      "isHidden=1\nobjectsMax=4\nobjectsName=E\nparts=2\nisRemove=1\n"
      "[C]\ntype=collectResource\nresource=Gold\nresourceValue=7\n");
  for (int i = 0; i < 2; ++i) tasks.At(i)->Save("copy.ini");
  ASSERT_GT(SaveIniIfLoaded("copy.ini"), 0u);
  // Dropping the cached copy after it is written makes the tasks below come from the file on disk.
  ClearIniCache();
  platform::InvalidatePathCache();
  auto p = CreateLevelTask("copy.ini", "P");
  auto c = CreateLevelTask("copy.ini", "C");
  ASSERT_TRUE(p && c);
  // C gives no order and sorts before P's 3, so P is the second task.
  const cLevelTask& a = *tasks.At(1);
  EXPECT_EQ(p->order, a.order);
  EXPECT_EQ(p->objectTagId, a.objectTagId);
  EXPECT_EQ(p->appearTagId, a.appearTagId);
  EXPECT_STREQ(p->appearTask.c_str(), "D");
  EXPECT_EQ(p->isHidden, 1);
  EXPECT_EQ(p->objectsMax, 4);
  EXPECT_EQ(p->parts, 2);
  EXPECT_STREQ(p->objectsName5.c_str(), "E5");
  EXPECT_EQ(dynamic_cast<Task::cRemoveObstacle&>(*p).isPick, 0);
  EXPECT_EQ(dynamic_cast<Task::cCollectResource&>(*c).resourceKind, 3);
  EXPECT_EQ(dynamic_cast<Task::cCollectResource&>(*c).resourceAmount, 7);
}

TEST_F(LevelTasksTest, TheLevelBuildMakesTheContainerFromTheLevelsTaskIni) {
  // The makers are shared by the whole program, so they are kept here and put back at the end for
  // the tests that follow.
  const LevelControllerMakers before = GetLevelControllerMakers();
  InstallLevelTasks();
  ASSERT_TRUE(testing_support::WriteFile("data/maps/3/task.ini", "[A]\ntype=repair\n"));
  platform::InvalidatePathCache();
  CreateLevelTasks(3);
  auto* container = dynamic_cast<cLevelTaskContainer*>(GetLevelTaskContainer());
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->Count(), 1);
  DestroyLevel();
  SetLevelControllerMakers(before);
  // After DestroyLevel the fixture gets a new bus and the journal joins it, so that TearDown has a
  // live bus to remove it from.
  events_ = CreateGameEventManager();
  for (int id : {2, 3, 4, 5, 6}) events_->Subscribe(id, &journal);
}

}  // namespace
