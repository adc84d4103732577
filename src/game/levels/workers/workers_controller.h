#pragma once
// Game::cWorkersController owns the level's persons: it makes them from
// data/person/persons.ini, knows which are free, picks the worker for an
// order (the free one with the shortest path, the earliest spawned on a
// tie), sends persons to their work and back home, walks them out at the
// end of the level, and reacts to the person events that need a decision
// (61 a trip ended, 67 a barn exit ended, 55 a target may have become
// unreachable).
//
// One instance per level, made by the level build through its maker
// (InstallWorkers); while it exists it is also the person operations'
// workers (Game::SetPersonOperationWorkers). Persons belong to the map and
// are held here by id; ids that name no person any more are skipped.
// Main thread only.
#include <cstdint>

#include "engine/core/base/int_pair.h"
#include "engine/core/base/name_id.h"
#include "game/levels/level_controllers.h"
#include "game/rules/person_operation.h"
#include "game/rules/small_array.h"

namespace Map {
class cObject;
class cPerson;
}  // namespace Map

namespace Game {

class cWorkersController : public IWorkersController, public IPersonOperationWorkers {
 public:
  static constexpr const char* kPersonsFile = "data/person/persons.ini";

  // Resets the current worker speed to the base one and becomes the person
  // operations' workers.
  cWorkersController();
  ~cWorkersController() override;
  cWorkersController(const cWorkersController&) = delete;
  cWorkersController& operator=(const cWorkersController&) = delete;

  // --- cObserver ---
  void OnEvent(const GameEvent& event) override;

  // --- IWorkersController ---
  void SetWorkerSkin(int skin) override { skin_ = skin; }
  void SetLevel(int level) override { level_ = level; }
  Map::cObject* SpawnWorkerAtBarn(bool showExit) override;
  Map::cObject* SpawnPerson(IntPair point, const char* kindName, int32_t homeId,
                            bool withSpawnTimer) override;
  bool SendHome(int32_t personId, int animation, bool reassignable) override;

  // --- IPersonOperationWorkers ---
  IOperationWorker* FindPerson(int32_t id) override;
  // Operations keep the person's speed: `flags` is not a speed.
  bool SendWorker(int32_t personId, int32_t subjectId, int walkAnimation, int supportIndex,
                  int flags) override;
  int32_t ChooseWorker(int32_t subjectId, int personKind, int walkAnimation, bool inBarnOnly,
                       int supportIndex) override;
  void SendHome(int32_t personId, int returnAnimation, int reassignable) override;
  // All persons of the kind, or the free ones (CountFreePersons).
  int CountPersons(uint32_t personKind, bool freeOnly) override;
  bool IsReachable(int32_t objectId, bool fromHome, uint32_t personKind, bool freeOnly) override;
  int32_t GetHomeId(uint32_t personKind) override;

  // --- Lookups (kind 0 means Worker) ---
  static Map::cPerson* FindPersonObject(int32_t id);
  int CountPersons(NameId personKind) const;
  Map::cPerson* GetPerson(NameId personKind, int n) const;
  Map::cObject* GetHomeOfKind(NameId personKind) const;
  int CountFreePersons(NameId personKind, bool inBarnOnly) const;
  static bool CanReachObject(const Map::cObject* mover, const Map::cObject* target);
  bool CanReachFor(const Map::cPerson* person, const Map::cObject* target, NameId personKind,
                   bool freeOnly) const;

  // --- Sending ---
  // A speed of 0 keeps the person's speed.
  bool SendWorkerAtSpeed(int32_t personId, int32_t subjectId, int walkAnimation, int supportIndex,
                         float walkSpeed);
  // The first Worker in its home and free leaves the level (and the store).
  void RemoveWorker();
  void SendWorkerOut(int32_t personId);
  void SendAllWorkersOut();
  void SendAllWorkersTo(int32_t objectId);
  // Each person walking to an order (on his way out of the barn too), and
  // with `workUnderWay` each one at work, lets it go: event 71 names him,
  // and whatever order holds him is taken back (refunded unless it has
  // taken effect) and lets him go.
  void LetGoOfOrders(bool workUnderWay);
  // One logic step: free persons standing outside walk home; after the
  // level, free workers celebrate.
  void Update(int32_t dt);

  const SmallArray<int32_t, 10>& Persons() const { return persons_; }
  const SmallArray5<int32_t>& WalkersOut() const { return walkersOut_; }
  bool allWorkersOut = false;
  bool returnIdleWorkers = true;
  int Skin() const { return skin_; }
  int Level() const { return level_; }

 private:
  bool ReturnHome(Map::cPerson& person, int animation, bool reassignable);
  void OnTargetsChanged();

  SmallArray<int32_t, 10> persons_;
  SmallArray5<int32_t> walkersOut_;
  int skin_ = 1;
  int level_ = 0;
};

// The level's controller, or null (also while another maker is installed).
cWorkersController* GetLevelWorkers();

}  // namespace Game
