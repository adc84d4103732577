#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/levels/model/model_fixture.h"

namespace model_test {
namespace {

class AllTasksTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    Run();
    barn_ = AddObject<FakeBuilding>("building", "barn");
    counter_ = AddObject("icon", "barnWorkers");
    counter_->SetParentId(barn_->GetId());
    queued_ = AddObject();
    Apply(Game::kActionOrder, queued_->GetId());
    notes_.clear();
  }
  static Game::cAllTaskCompletedController* allTasks() {
    return Game::GetLevelAllTasksController();
  }
  std::string Id(const Map::cObject* object) const { return std::to_string(object->GetId()); }

  Map::cObject* barn_ = nullptr;
  Map::cObject* counter_ = nullptr;
  Map::cObject* queued_ = nullptr;
};

// What a person sees of the closing scene here (the persons' part is the
// order rules' test of it, with real workers): the map takes no more clicks
// at once; 3.5 s after the tasks the barn's worker counter goes and its
// work animation stops, once; the level is won 5 s after the tasks.
TEST_F(AllTasksTest, AllTasksDoneEndTheClicksThenHideTheCounterThenWin) {
  AddObject("decor", "gate", "Exit1");
  Send(kEventAllTasksDone);
  EXPECT_TRUE(allTasks()->IsActive());
  EXPECT_FALSE(model()->AcceptsInput());  // state 3
  EXPECT_TRUE(queue()->entries.empty()) << "the waiting order stays queued";

  const std::string stopped = "stop work animation " + Id(barn_);
  EXPECT_EQ(StepFor(3475), std::vector<int>{});
  EXPECT_FALSE(counter_->IsHidden());
  EXPECT_EQ(std::count(notes_.begin(), notes_.end(), stopped), 0);
  StepFor(25);
  EXPECT_TRUE(counter_->IsHidden());
  EXPECT_EQ(model()->inputEnabled, 0);
  EXPECT_EQ(StepFor(1475), std::vector<int>{});
  EXPECT_EQ(StepFor(25), std::vector<int>{Game::kStepLevelWon});
  EXPECT_EQ(std::count(notes_.begin(), notes_.end(), stopped), 1);
}

TEST_F(AllTasksTest, WithoutAnExitTheWorkersComeOutAndStay) {
  Send(kEventAllTasksDone);
  notes_.clear();
  StepFor(4000);
  EXPECT_TRUE(notes_.empty());
  EXPECT_FALSE(counter_->IsHidden());
  EXPECT_EQ(model()->inputEnabled, 1);
}

TEST_F(AllTasksTest, AVanishingSmokeNamesTheExitAtAnyTime) {
  Map::cObject* cave = AddObject("decor", "cave", "Cave2");
  GameEvent smoke(kEventEvilSmokeVanished);
  smoke.tag = NameIdOf("Cave2");
  Send(smoke);
  EXPECT_EQ(notes_, (std::vector<std::string>{"queue cleared", "all walk to " + Id(cave),
                                              "return idle workers off",
                                              "stop work animation " + Id(barn_)}));
  EXPECT_FALSE(model()->AcceptsInput());
  // A tag that names nothing walks nobody anywhere.
  notes_.clear();
  smoke.tag = NameIdOf("Nowhere");
  Send(smoke);
  EXPECT_EQ(notes_,
            (std::vector<std::string>{"queue cleared", "stop work animation " + Id(barn_)}));
}

}  // namespace
}  // namespace model_test
