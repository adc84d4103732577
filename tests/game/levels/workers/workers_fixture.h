#pragma once
// The workers controller's and the operations queue's tests: the persons'
// fixture with a barn at (500, 300) (its door 40 below it), the level's
// workers controller subscribed as the level build does, and a worked-on
// object whose order starts a repair.
#include <gtest/gtest.h>

#include <memory>

#include "game/levels/workers/workers_controller.h"
#include "game/objects/persons/person_fixture.h"
#include "game/objects/subject_object.h"
#include "game/rules/game_event_ids.h"

namespace workers_test {

// A worked-on object whose order starts a repair and which can be told to
// take its workers together from the barn.
struct Subject : Map::cSubjectObject {
  bool together = false;
  bool TakesWorkersTogether() override { return together; }
  int EvaluateOrder(bool byPlayer) override {
    const int base = cSubjectObject::EvaluateOrder(byPlayer);
    return base == 2 && StartOperation(kOperationRepair) ? 0 : base;
  }
};

class WorkersTest : public person_test::PersonTest {
 protected:
  void SetUp() override {
    PersonTest::SetUp();
    barn_ = AddPlain("building", "barn", 500, 300, {40, 30});
    barn_->SetSupportOffset(0, {0, 40});
    workers_ = std::make_unique<Game::cWorkersController>();
    for (int id : {int{kEventPersonTripFinished}, int{kEventPersonLeftBarn}, 55})
      events_->Subscribe(id, workers_.get());
  }
  void TearDown() override {
    events_->RemoveObserver(workers_.get());
    workers_.reset();
    PersonTest::TearDown();
  }

  Map::cPerson* Spawn(IntPair at, const char* kind = "Worker") {
    return static_cast<Map::cPerson*>(workers_->SpawnPerson(at, kind, -1, false));
  }
  // A worker standing outside, free.
  Map::cPerson* SpawnOutside(IntPair at) {
    Map::cPerson* person = Spawn(at);
    person->inHome = false;
    person->SetHidden(false);
    return person;
  }

  Subject* AddSubject(float x, float y, int workersNeeded = 1) {
    Map::ObjectPtr object = Map::MakeMapObject<Subject>(nullptr);
    auto* subject = static_cast<Subject*>(object.get());
    subject->SetId(GetObjectFactory()->TakeId());
    subject->SetPosition(x, y);
    subject->workersNeeded = workersNeeded;
    subject->operationTimes.times[kOperationRepair] = 1000;
    map_->AddObject(std::move(object));
    subject->RegisterInModel(*events_);
    return subject;
  }

  // One logic step of the model: the map, then the controller.
  void StepLevel() {
    Step();
    workers_->Update(25);
  }
  template <class Condition>
  bool StepLevelUntil(Condition condition, int limit = 800) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      StepLevel();
    }
    return condition();
  }

  Map::cObject* barn_ = nullptr;
  std::unique_ptr<Game::cWorkersController> workers_;
};

}  // namespace workers_test
