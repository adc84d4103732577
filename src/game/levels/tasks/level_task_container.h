#pragma once
// The level's tasks in display order, made from task.ini before the level's
// build stages; sends event 6 once when every task is finished, which ends
// the level. Owns its tasks. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "game/levels/level_controllers.h"
#include "game/levels/model/model_links.h"
#include "game/levels/tasks/level_task.h"

namespace Task {

class cLevelTaskContainer : public Game::ILevelTaskContainer, public Game::IModelLevelTasks {
 public:
  void SubscribeTasks(GameEventManager& events) override;
  void ReportMissingObjects() override;
  // Inputs: dt ms. Updates every unfinished task in list order; when the
  // list is not empty and every task (hidden ones too) is finished, sends
  // event 6 and stops for good.
  void Update(int32_t dt) override;

  void Add(std::unique_ptr<cLevelTask> task);
  // By order, ascending; equal orders keep no defined order.
  void Sort();
  int Count() const { return static_cast<int>(tasks_.size()); }
  cLevelTask* At(int index) const;
  // The first task with the name ID, else null.
  cLevelTask* FindById(NameId nameId) const;

  bool allDone = false;
  // The task.ini the tasks came from, for the log.
  std::string file;

 private:
  std::vector<std::unique_ptr<cLevelTask>> tasks_;
};

}  // namespace Task

// The task factory: the kind the section's "type" names (any case), loaded
// from the section; null for an empty file or section name, a missing file
// or an unknown type.
std::unique_ptr<Task::cLevelTask> CreateLevelTask(const char* file, const char* section);
// Fills the container from the file's sections in file order, then sorts
// it. Nothing for a null or empty path or while the game-wide data is not
// loaded.
void LoadLevelTasks(Task::cLevelTaskContainer& container, const char* taskIni);
// The common lists (75 for collect tasks, 30 for build tasks, then 80, 104,
// 2 and 27), then the task's own. Nothing for a null task.
void SubscribeLevelTask(Task::cLevelTask* task, GameEventManager* events);
// The level build's maker of the container (installed at start-up).
void InstallLevelTasks();
