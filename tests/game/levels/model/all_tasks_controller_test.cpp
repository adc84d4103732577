#include <gtest/gtest.h>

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

TEST_F(AllTasksTest, AllTasksDoneWalksTheWorkersOutAndToTheExitThenWins) {
  Map::cObject* exit = AddObject("decor", "gate", "Exit1");
  Send(kEventAllTasksDone);
  // The model takes back the orders not in effect (the queued one, those
  // walked to) and clears the selection, then the controller: workers out,
  // queue emptied.
  EXPECT_EQ(notes_,
            (std::vector<std::string>{"queue takes back 1", "workers let go of orders",
                                      "queue cleared", "all workers out", "queue cleared"}));
  EXPECT_TRUE(allTasks()->IsActive());
  EXPECT_FALSE(model()->AcceptsInput());  // state 3

  notes_.clear();
  EXPECT_EQ(StepFor(3475), std::vector<int>{});
  EXPECT_TRUE(notes_.empty());
  EXPECT_FALSE(counter_->IsHidden());
  StepFor(25);
  EXPECT_EQ(notes_, (std::vector<std::string>{"queue cleared", "all walk to " + Id(exit),
                                              "return idle workers off",
                                              "stop work animation " + Id(barn_)}));
  EXPECT_TRUE(counter_->IsHidden());
  EXPECT_EQ(model()->inputEnabled, 0);

  // The walk starts once; the win comes 5000 ms after the tasks were done,
  // what work is still under way then taken back before the result counts
  // the store.
  notes_.clear();
  EXPECT_EQ(StepFor(1500), std::vector<int>{Game::kStepLevelWon});
  EXPECT_EQ(notes_,
            (std::vector<std::string>{"queue takes back 0", "workers let go of orders and work"}));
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
