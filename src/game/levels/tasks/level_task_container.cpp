/*
 * Turns the sections of a task.ini into task objects, puts them on the game event bus and tells
 * the bus when none is left to do. A table maps each type word to a kind of task. Loading creates
 * one task per recognised section and sorts the list; subscribing then joins each task to its
 * event lists. From there the tasks change through events, while the container's update polls
 * their finished flags. An installed maker lets the level build create a filled container.
 */
#include "game/levels/tasks/level_task_container.h"

#include <strings.h>
#include <algorithm>

#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "game/levels/level_build.h"
#include "game/map/map.h"
#include "game/rules/ini_section_list.h"

namespace Task {

// The bus gets plain pointers to tasks the container owns. A task added after this call hears
// nothing until it is subscribed too.
void cLevelTaskContainer::SubscribeTasks(GameEventManager& events) {
  for (const auto& task : tasks_) SubscribeLevelTask(task.get(), &events);
}

void cLevelTaskContainer::Update(int32_t dt) {
  // Without the empty check, a level with no tasks would leave the loop with all still true and
  // count as done on its first step.
  if (allDone || tasks_.empty()) return;
  bool all = true;
  for (const auto& task : tasks_) {
    if (task->isFinished) continue;
    task->Update(dt);
    // A task that finishes inside its own Update still counts as open in this pass, so the closing
    // event waits for the next one.
    all = false;
  }
  if (!all) return;
  SendGameEvent(GameEvent(kEventAllTasksDone));
  allDone = true;
}

void cLevelTaskContainer::Add(std::unique_ptr<cLevelTask> task) {
  if (task) tasks_.push_back(std::move(task));
}

void cLevelTaskContainer::Sort() {
  std::sort(tasks_.begin(), tasks_.end(),
            [](const auto& a, const auto& b) { return a->order < b->order; });
}

void cLevelTaskContainer::ReportMissingObjects() {
  const cMap* map = GetMap();
  if (!map) return;
  for (const auto& task : tasks_) {
    // A task with an empty tag names no object and is skipped.
    if (!*task->objectTag.c_str() || map->FindByTag(task->objectTag.c_str())) continue;
    LogPrintf(
        "[Tasks] %s [%s]: objectTag \"%s\" names no object of the map; the task cannot "
        "be done",
        file.c_str(), task->name.c_str(), task->objectTag.c_str());
  }
}

cLevelTask* cLevelTaskContainer::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return tasks_[static_cast<size_t>(index)].get();
}

// An unloaded task holds -1 and a task with an empty name holds 0, so neither value picks out one
// particular task.
cLevelTask* cLevelTaskContainer::FindById(NameId nameId) const {
  for (const auto& task : tasks_) {
    if (task->nameId == nameId) return task.get();
  }
  return nullptr;
}

}  // namespace Task

namespace {

enum class Kind { kCollect, kRepair, kBuild, kRemove, kEvent };

struct TaskType {
  const char* word;
  Kind kind;
  int eventId;  // event tasks only
  bool counting;
};

// Several words may share a kind; the word itself still matters later, when the event lists are
// chosen. Only PickBerries counts its event.
constexpr TaskType kTaskTypes[] = {
    {"collectResource", Kind::kCollect, 0, false},
    {"repair", Kind::kRepair, 0, false},
    {"rescue", Kind::kRepair, 0, false},
    {"destroy", Kind::kRepair, 0, false},
    {"remove", Kind::kRepair, 0, false},
    {"PutOutFire", Kind::kRepair, 0, false},
    {"build", Kind::kBuild, 0, false},
    {"pick", Kind::kRemove, 0, false},
    {"SaveWolf", Kind::kRemove, 0, false},
    {"FeedWolf", Kind::kRemove, 0, false},
    {"SummerDaughter", Kind::kEvent, 42, false},
    {"AutumnDaughter", Kind::kEvent, 43, false},
    {"WinterDaughter", Kind::kEvent, 45, false},
    {"PickaQuill", Kind::kEvent, 84, false},
    {"PickaHeart", Kind::kEvent, 88, false},
    {"PickaMask", Kind::kEvent, 193, false},
    {"PickaHydra", Kind::kEvent, 200, false},
    {"FindForester", Kind::kEvent, 149, false},
    {"PickBerries", Kind::kEvent, 86, true},
    {"FindWinterDaughter", Kind::kEvent, 192, false},
    {"OpenADoor", Kind::kEvent, 194, false},
    {"DefeatMerman", Kind::kEvent, 198, false},
    {"PutOutFireDrums", Kind::kEvent, 95, false},
    {"DefeatFireUnfaced", Kind::kEvent, 201, false},
    {"DefeatDragon", Kind::kEvent, 210, false},
    {"ActivateTotems", Kind::kEvent, 212, false},
};

std::unique_ptr<Task::cLevelTask> MakeTask(const TaskType& type) {
  switch (type.kind) {
    case Kind::kCollect:
      return std::make_unique<Task::cCollectResource>();
    case Kind::kRepair:
      return std::make_unique<Task::cRepairObject>();
    case Kind::kBuild:
      return std::make_unique<Task::cBuildBuilding>();
    case Kind::kRemove:
      return std::make_unique<Task::cRemoveObstacle>();
    case Kind::kEvent:
      return std::make_unique<Task::cEventTask>(type.eventId, type.counting);
  }
  // Reached only by a kind without a case above. CreateLevelTask uses the result unchecked, so a
  // new kind needs its case here.
  return nullptr;
}

// Goes by the task's type text, not its class.
bool IsTypeWord(const Task::cLevelTask& task, const char* word) {
  return strcasecmp(task.type.c_str(), word) == 0;
}

// The container is returned even when loading adds nothing, so the caller gets an empty one rather
// than null.
std::unique_ptr<Game::ILevelTaskContainer> MakeLevelTasks(const char* taskIni) {
  auto container = std::make_unique<Task::cLevelTaskContainer>();
  LoadLevelTasks(*container, taskIni);
  return container;
}

// The common lists every task joins, after its kind's own.
constexpr int kCommonTaskEvents[] = {kEventSourceHarvested, kEventCreatureDrivenAway,
                                     kEventTaskCompleted, kEventActionCompleted};

}  // namespace

std::unique_ptr<Task::cLevelTask> CreateLevelTask(const char* file, const char* section) {
  if (!file || !*file || !section || !*section || !FileExists(file)) return nullptr;
  const char* word = GetIniString(file, section, "type", "");
  if (!word) return nullptr;
  for (const TaskType& type : kTaskTypes) {
    // Whole words are compared: "PutOutFireDrums" passes over the earlier "PutOutFire" row and
    // reaches its own, event 95.
    if (strcasecmp(word, type.word) != 0) continue;
    std::unique_ptr<Task::cLevelTask> task = MakeTask(type);
    task->Load(file, section);
    return task;
  }
  return nullptr;
}

void LoadLevelTasks(Task::cLevelTaskContainer& container, const char* taskIni) {
  if (!taskIni || !*taskIni || !IsGameDataLoaded()) return;
  container.file = taskIni;
  // A level without tasks is never won: the level maker hears why.
  if (!FileExists(taskIni)) LogPrintf("[Tasks] %s is missing: the level has no tasks", taskIni);
  IniSectionList sections;
  sections.Load(taskIni);
  for (int i = 0; i < sections.Count(); ++i) {
    std::unique_ptr<Task::cLevelTask> task = CreateLevelTask(taskIni, sections.At(i));
    if (!task)
      LogPrintf("[Tasks] %s [%s]: unknown task type \"%s\"; the section is left out", taskIni,
                sections.At(i), GetIniString(taskIni, sections.At(i), "type", ""));
    // A null task from an unknown type is dropped by Add.
    container.Add(std::move(task));
  }
  // Sections with orders 3, 1, 2 end up as 1, 2, 3, whatever their place in the file.
  container.Sort();
}

void SubscribeLevelTask(Task::cLevelTask* task, GameEventManager* events) {
  if (!task || !events) return;
  if (IsTypeWord(*task, "collectResource")) events->Subscribe(kEventStoreChanged, task);
  if (IsTypeWord(*task, "build")) events->Subscribe(kEventBuildingBuilt, task);
  for (int id : kCommonTaskEvents) events->Subscribe(id, task);
  task->Subscribe(*events);
}

void InstallLevelTasks() {
  // The current makers are read first and written back whole, so those installed by others stay in
  // place.
  LevelControllerMakers makers = GetLevelControllerMakers();
  makers.levelTasks = &MakeLevelTasks;
  SetLevelControllerMakers(makers);
}
