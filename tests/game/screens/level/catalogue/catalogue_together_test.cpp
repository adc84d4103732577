// Catalogue level 27, "together", played through the game's entry: two
// workers push the snowball through both its stages and it bursts; two drive
// the big spider away; with a stand-in fire brother the ice stone is thawed
// and then broken by a worker, and the ice man comes back to life; three
// workers break the big ice, which shatters and goes. The same run writes
// the same game log and map at every frame pace; pictures of the shattering, the roll and
// the burst.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "catalogue_together_files.h"
#include "game/map/load/map_load.h"
#include "game/map/load/object_factory.h"
#include "game/map/map_interfaces.h"
#include "game/objects/persons/person.h"
#include "game/objects/together/big_obstacles.h"
#include "game/objects/together/ice_figures.h"
#include "game/objects/together/snowball.h"
#include "game/rules/game_event_ids.h"

namespace {

using catalogue_test::CatalogueLevelTest;
namespace together = catalogue_together;

TEST(SampleCatalogueTogether, FilesAreTheMakersOwn) {
  // The shattering is built from its description, not left empty.
  EXPECT_GT(together::ShatterAnimation().size(), 100u);
  sample_files::CheckSample(QV_SAMPLE_DIR, together::MakeFiles(), together::MakeBlocks());
}

// The fire brother as the ice figures see him, standing in for the event
// character this level lacks: he takes one job at a time, queues the
// figure's work for himself, walks 400 ms and works it.
class StandInBrother : public Map::cObject, public IIceThawer {
 public:
  bool IsReadyForJob() override { return job_ == -1; }
  void TakeJob(int32_t objectId) override { job_ = objectId; }
  void* FindInterface(NameId id) override {
    if (id == IIceThawer::kInterface) return static_cast<IIceThawer*>(this);
    return cObject::FindInterface(id);
  }
  bool Update(int32_t dt) override {
    cMap* map = GetMap();
    auto* figure = dynamic_cast<Map::cIceFigure*>(map ? map->FindById(job_) : nullptr);
    if (!figure) {
      job_ = -1;
    } else if (!queued_) {
      // The figure's queue entry is served once its worker is listed.
      figure->StartQueuedOperation(GetId());
      figure->operation.AddWorker(GetId());
      queued_ = true;
      walk_.StartPeriod(400);
    } else if (walk_.Update(dt) || arrived_) {
      arrived_ = true;
      if (figure->operation.state == Game::PersonOperation::kAssigned) {
        figure->AssignWorker(GetId());
        job_ = -1;
        queued_ = arrived_ = false;
      }
    }
    return cObject::Update(dt);
  }

 private:
  int32_t job_ = -1;
  bool queued_ = false, arrived_ = false;
  cPeriodTimer walk_;
};

constexpr std::initializer_list<int> kTogetherWatched = {
    kEventActionCompleted, kEventSnowballRemoved, kEventCreatureDrivenAway, kEventIceStoneThawed,
    kEventAllTasksDone};

class CatalogueTogether : public CatalogueLevelTest {
 protected:
  void SetUp() override {
    CatalogueLevelTest::SetUp();
    Flags(together::kLevel);
  }

  static StandInBrother* AddBrother() {
    Map::ObjectPtr object = Map::MakeMapObject<StandInBrother>(nullptr);
    auto* brother = static_cast<StandInBrother*>(object.get());
    brother->SetId(GetObjectFactory()->TakeId());
    brother->SetType("firebrother");
    brother->SetSubType("firebrother");
    brother->SetPosition(400.0f, 400.0f);
    GetMap()->AddObject(std::move(object));
    return brother;
  }
  // Until the object can take its workers, then the player's click on it.
  void Order(Map::cSubjectObject* object, int x, int y) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(StepUntil([&] { return object->HasEnoughWorkers(false); }, 800));
    Click(x, y);
  }
  template <class T>
  static T* Get(const char* tag) {
    return dynamic_cast<T*>(Tagged(tag));
  }

  // What the run saw.
  struct Seen {
    float stage1X = 0.0f;  // the ball at the end of its first roll
    int rollSteps = 0;     // the steps of the first roll
    bool frozenHint = false;
    int iceArrivalStep = -1, iceGoneStep = -1;
  } seen;

  // The level played through; with `pictures`, the three pictures taken on
  // the way.
  void PlayThrough(bool pictures) {
    seen = {};
    EnterLevel(kTogetherWatched);
    WaitUntilReady();
    auto* ball = Get<Map::cSnowball>("Ball1");
    auto* spider = Get<Map::cBigSpider>("Spider1");
    auto* stone = Get<Map::cIceStone>("Stone1");
    auto* man = Get<Map::cIceMan>("Man1");
    auto* ice = Get<Map::cBigIce>("Ice1");
    ASSERT_TRUE(ball && spider && stone && man && ice);
    const int32_t iceId = ice->GetId();
    // Each picture differs from the start where the scene changed: the ball
    // left its place, burst where it stopped, and the ice shatters.
    std::vector<uint32_t> start;
    if (pictures) start = FrameNow();
    using picture_checks::Around;

    // No fire brother: the figures wait with their hint and take no order.
    Click(together::kStoneX, together::kStoneY);
    Steps(4);
    seen.frozenHint = stone->GetWaitingHint() != nullptr && man->GetWaitingHint() != nullptr &&
                      !stone->finished && stone->stoneState == Map::cIceStone::kFrozen;

    // The snowball, stage by stage.
    Order(ball, together::kBallX, together::kBallY);
    ASSERT_TRUE(StepUntil([&] { return ball->state == Map::cSnowball::kRolling; }, 800));
    const int rollStart = step;
    if (pictures) {
      Steps(60);
      SavePicture("catalogue_together_rolling.png");
      EXPECT_TRUE(picture_checks::Changed(start, last, 1024,
                                          Around(together::kBallX, together::kBallY, 12)));
    }
    ASSERT_TRUE(StepUntil([&] { return journal.Count(kEventSnowballRemoved) == 1; }, 400));
    seen.rollSteps = step - rollStart;
    seen.stage1X = ball->GetX();
    Order(ball, static_cast<int>(ball->GetX()), together::kBallY);
    ASSERT_TRUE(StepUntil([&] { return journal.Count(kEventSnowballRemoved) == 2; }, 1200));
    EXPECT_EQ(ball->state, Map::cSnowball::kBursting);
    if (pictures) {
      Steps(12);
      SavePicture("catalogue_together_burst.png");
      const IntPair at = ball->GetIntPosition();
      EXPECT_TRUE(picture_checks::Changed(start, last, 1024, Around(at.x, at.y, 12)));
    }
    ASSERT_TRUE(StepUntil([&] { return ball->state == Map::cSnowball::kGone; }, 60));

    // The spider, by two.
    Order(spider, together::kSpiderX, together::kSpiderY);
    ASSERT_TRUE(StepUntil([&] { return spider->drivenAway; }, 1200));

    // The brother thaws the stone, a worker breaks it; the ice man lives.
    AddBrother();
    Click(together::kStoneX, together::kStoneY);
    ASSERT_TRUE(StepUntil([&] { return journal.First(kEventIceStoneThawed) != nullptr; }, 1200));
    EXPECT_EQ(stone->stoneState, Map::cIceStone::kBroken);
    ASSERT_TRUE(StepUntil([&] { return man->IsActorReady(); }, 200));
    Click(together::kManX, together::kManY);
    ASSERT_TRUE(StepUntil([&] { return man->thawed; }, 400));

    // Three workers break the ice: it shatters and goes.
    Order(ice, together::kIceX, together::kIceY);
    // The spider's was the first.
    ASSERT_TRUE(StepUntil([&] { return journal.Count(kEventCreatureDrivenAway) == 2; }, 1200));
    for (const catalogue_test::Journal::Seen& each : journal.seen)
      if (each.event.id == kEventCreatureDrivenAway && each.event.tag == ice->GetTag())
        seen.iceArrivalStep = each.step;
    if (pictures) {
      ASSERT_TRUE(StepUntil([&] { return ice->breaking == 1 && ice->shatterTime > 0.45f; }, 80));
      SavePicture("catalogue_together_ice.png");
      EXPECT_TRUE(
          picture_checks::Changed(start, last, 1024, Around(together::kIceX, together::kIceY, 20)));
    }
    ASSERT_TRUE(StepUntil([&] { return journal.First(kEventActionCompleted, iceId); }, 200));
    seen.iceGoneStep = journal.First(kEventActionCompleted, iceId)->step;
    EXPECT_EQ(Tagged("Ice1"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return journal.First(kEventAllTasksDone); }, 200));
    Steps(40);
  }
};

// The checks hold in the last of the runs, at three frames each step.
TEST_F(CatalogueTogether, WorkersClearTheObstaclesTogetherAndTheRunRepeats) {
  const std::string first = ExpectSameRunAtEveryFramePace([&] { PlayThrough(false); });
  EXPECT_TRUE(seen.frozenHint);
  // One roll is one period of the rolling look and ends at the stage's
  // target.
  EXPECT_NEAR(seen.rollSteps * 25, together::kRollingPeriodMs, 25);
  EXPECT_NEAR(seen.stage1X, together::kStage1X, 2.0f);
  // The ice goes 580 + 1500 ms after the last worker's arrival.
  EXPECT_NEAR((seen.iceGoneStep - seen.iceArrivalStep) * 25, 2080, 50);

  EXPECT_NE(first.find("[Event] 104"), std::string::npos);
  EXPECT_NE(first.find("[Event] 208"), std::string::npos);
}

// Pictures for people to look at: the first roll half-way, the burst, the
// ice shattering.
TEST_F(CatalogueTogether, PicturesOfTheRollTheBurstAndTheShattering) {
  StartPictures();
  PlayThrough(true);
}

// A player wins by clicks alone, doing the tasks in the panel's order and in
// reverse.
TEST_F(CatalogueLevelTest, Level27IsWonInEitherTaskOrder) {
  Flags(catalogue_together::kLevel);
  ExpectWonInEitherOrder(catalogue_together::Plan());
}

}  // namespace
