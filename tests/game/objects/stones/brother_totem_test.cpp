// Brother totems: the parts counted from their objects' events, the hint
// arrow at the first missing part, the build and the activation (even when
// several work on it), event 212 from a level's fourth activation on, and
// the activation hint while the cost can be paid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/name_id.h"
#include "game/map/map_interfaces.h"
#include "game/objects/stones/brother_totem.h"
#include "stones_fixture.h"

namespace {

using Map::cBrotherTotem;
using stones_test::StonesTest;

// The hint arrow: it notes the objects it is pointed at.
class Arrow : public Map::cObject, public IObjectHintMarker {
 public:
  // Accepts each target and keeps its id in call order, repeats included, so a test can compare
  // the whole list and would notice an arrow pointed twice.
  bool AddTarget(int32_t objectId, bool) override {
    targets.push_back(objectId);
    return true;
  }
  // The cast to the marker interface has to come before the pointer turns into void*: with two
  // base classes the marker part lies at another address than the cObject part, and a caller
  // casting back from void* would otherwise use the wrong one. Other ids go on to the base class.
  void* FindInterface(NameId id) override {
    return id == IObjectHintMarker::kInterface ? static_cast<IObjectHintMarker*>(this)
                                               : Map::cObject::FindInterface(id);
  }
  std::vector<int32_t> targets;
};

class BrotherTotemTest : public StonesTest {
 protected:
  // The tag names both the section and the object to load. The part names go in as the last keys,
  // so each must end with its own newline, and an empty string gives a totem that waits for no
  // parts.
  cBrotherTotem* LoadTotem(const char* tag, const std::string& parts) {
    return Load<cBrotherTotem>(
        Section(tag, "brothertotem", "totem",
                "anim0=walk\nanim1=walk\nanim2=walk\nanim3=glow\nisObstacle=1\n"
                "obstacleXS=10\nobstacleYS=10\n" +
                    parts),
        tag);
  }
  // Sends the event with nothing but its id and tag set. The totem matches parts by name alone, so
  // no object with that tag has to be on the map.
  static void PartDone(const char* tag, int id = kEventActionCompleted) {
    GameEvent done(id);
    done.tag = GetNameId(tag);
    SendGameEvent(done);
  }
};

// Only the names given are counted, and their numbers may have gaps. With PartA under 1 and 3 and
// PartD under 4 the count starts at three; one PartA event clears both its entries and leaves 1. A
// repeated PartA finds nothing more to clear, so PartB stays missing.
TEST_F(BrotherTotemTest, PartsCountOnceEachFromTheirObjectsEvents) {
  struct Case {
    const char* name;
    std::string parts;
    std::vector<const char*> events;  // tags of events 27, in order
    int32_t remaining;
  };
  const Case cases[] = {
      {"only the second name", "blockname2=PartB\n", {"PartB"}, 0},
      {"an event of no part", "blockname2=PartB\n", {"Other"}, 1},
      {"one event naming two parts",
       "blockname1=PartA\nblockname3=PartA\nblockname4=PartD\n",
       {"PartA"},
       1},
      {"a part reported twice", "blockname1=PartA\nblockname2=PartB\n", {"PartA", "PartA"}, 1},
      {"all four",
       "blockname1=A\nblockname2=B\nblockname3=C\nblockname4=D\n",
       {"D", "B", "A", "C"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map_->Teardown();
    cBrotherTotem* totem = LoadTotem("Brother1", c.parts);
    EXPECT_EQ(totem->GetOperationState(), 3);
    for (const char* tag : c.events) PartDone(tag);
    EXPECT_EQ(totem->partsRemaining, c.remaining);
    // State 3 must hold exactly as long as a part is missing, so both sides are compared as truth
    // values.
    EXPECT_EQ(totem->GetOperationState() == 3, c.remaining > 0);
  }
  // A harvest counts as well.
  map_->Teardown();
  cBrotherTotem* totem = LoadTotem("Brother1", "blockname1=Bush\n");
  PartDone("Bush", kEventSourceHarvested);
  EXPECT_EQ(totem->partsRemaining, 0);
}

TEST_F(BrotherTotemTest, AnOrderWhilePartsAreMissingPointsAtTheFirstMissingPart) {
  auto arrow = Map::MakeMapObject<Arrow>(nullptr);
  // The plain pointer is taken before the move below hands ownership to the map; the map then
  // keeps the marker alive for the checks.
  Arrow* marker = static_cast<Arrow*>(arrow.get());
  marker->SetType("icon");
  marker->SetSubType("objectHintMarker");
  map_->AddObject(std::move(arrow));
  cBrotherTotem* totem = LoadTotem("Brother1", "blockname1=PartA\nblockname2=PartB\n");
  // The first missing part is not on the map: refused, no arrow.
  EXPECT_FALSE(totem->RequestOperation(true));
  EXPECT_TRUE(marker->targets.empty());
  // A plain subject object is enough, since the part is found by its tag. PartB stays absent, so
  // the single id expected below shows that the search stops at the first missing part.
  Map::cObject* partA = Load<Map::cSubjectObject>("[PartA]\nx=100\ny=100\n", "PartA");
  EXPECT_FALSE(totem->RequestOperation(true));
  EXPECT_EQ(marker->targets, (std::vector<int32_t>{partA->GetId()}));
  EXPECT_TRUE(partA->HasFlag(Map::kFlagBlinking));
  // Neither refused order may take any of the 20 food.
  EXPECT_EQ(store->amounts[kResourceFood], 20);
}

TEST_F(BrotherTotemTest, BuiltWhenTheWorkEndsThenActivatedWhateverTheWorkers) {
  for (int32_t workers : {1, 2}) {
    SCOPED_TRACE(workers);
    Fresh();
    cBrotherTotem* totem = LoadTotem("Brother1", "blockname2=PartB\n");
    PartDone("PartB");
    // PartDone sent the same event id that the totem posts when it is built. Without this
    // clearing, the part's event would spoil the count of one expected below.
    journal->events.clear();
    ASSERT_TRUE(totem->effects[0]);
    EXPECT_STREQ(totem->effects[0]->GetName(), "BrotherTotemPreBuild");
    totem->workersNeeded = workers;
    ASSERT_TRUE(OrderAndArrive(*totem));
    EXPECT_EQ(Events(kEventProgressWorkStarted).size(), static_cast<size_t>(workers));
    EXPECT_EQ(totem->totemState, cBrotherTotem::kBuilding);
    EXPECT_EQ(EffectNames()[0], "RepairDust_big");
    // One fade step takes 36 off the old look: 255 - 36 = 219. The new look is drawn with the
    // rest, 255 - 219 = 36.
    Step(100);
    EXPECT_EQ(totem->glowAlpha, 255 - 36);
    EXPECT_EQ(DrawnAlphas(*totem), (std::vector<uint32_t>{219, 36}));
    // Waits for the end of kBuilding rather than for kActivated, so the checks after it prove that
    // both changes fall in one step.
    EXPECT_NE(StepUntil([&] { return totem->totemState != cBrotherTotem::kBuilding; }, 1000), -1);
    ASSERT_EQ(Events(kEventActionCompleted).size(), 1u);
    EXPECT_EQ(Events(kEventActionCompleted)[0].objectId, totem->GetId());
    EXPECT_FALSE(totem->IsObstacle());
    // The activation in the same step, then the active look after it.
    EXPECT_EQ(totem->totemState, cBrotherTotem::kActivated);
    EXPECT_EQ(totem->GetCurrentAnimation(), 2);
    EXPECT_TRUE(totem->finished);
    Step(425);
    // The animation moves from 2 to 3 while the state stays kActivated, so the state alone does
    // not tell which look is showing.
    EXPECT_EQ(totem->GetCurrentAnimation(), 3);
    EXPECT_EQ(totem->totemState, cBrotherTotem::kActivated);
    EXPECT_FALSE(totem->RequestOperation(true));
    EXPECT_EQ(DrawnAlphas(*totem).size(), 1u);
  }
}

// The journal is not cleared between totems, so each entry of posted is a running total: nothing
// for the first three, 1 after the fourth, 2 after the fifth.
TEST_F(BrotherTotemTest, TheFourthActivationOfALevelAndEachLaterOnePostEvent212) {
  std::vector<cBrotherTotem*> totems;
  for (int i = 0; i < 5; ++i) {
    const std::string tag = "Brother" + std::to_string(i);
    totems.push_back(LoadTotem(tag.c_str(), ""));
  }
  std::vector<size_t> posted;
  for (cBrotherTotem* totem : totems) {
    ASSERT_TRUE(OrderAndArrive(*totem));
    ASSERT_NE(StepUntil([&] { return totem->totemState == cBrotherTotem::kActivated; }), -1);
    posted.push_back(Events(kEventBrotherTotemComplete).size());
  }
  EXPECT_EQ(posted, (std::vector<size_t>{0, 0, 0, 1, 2}));
  EXPECT_EQ(Events(kEventBrotherTotemComplete).back().objectId, totems[4]->GetId());
  // A new level starts counting again.
  map_->Teardown();
  LoadTotem("Again", "");
  // The count belongs to the class, not to one totem; it must be back at 0 after the five
  // activations above.
  EXPECT_EQ(cBrotherTotem::ActivatedTotems(), 0);
}

TEST_F(BrotherTotemTest, TheActivationHintOnlyWhenTheCostCanBePaid) {
  struct Case {
    const char* name;
    bool partsIn;
    int food;
    const char* hint;
  };
  const Case cases[] = {
      {"parts missing, paid", false, 20, "#HINT_BROTHERTOTEM_ACTIVATE"},
      {"parts missing, too poor", false, 1, nullptr},
      {"parts in, waiting", true, 20, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map_->Teardown();
    // The food is set anew for each row, as a teardown of the map is not relied on to restore it.
    store->amounts[kResourceFood] = c.food;
    cBrotherTotem* totem = LoadTotem("Brother1", "blockname1=PartA\n");
    if (c.partsIn) PartDone("PartA");
    const char* hint = totem->GetCantStartHint();
    if (c.hint) {
      EXPECT_STREQ(hint, c.hint);
    } else {
      // A row without a hint rules out only the activation text; another hint may come back. Null
      // is tested first because a std::string must not be built from it.
      EXPECT_TRUE(hint == nullptr || std::string(hint) != "#HINT_BROTHERTOTEM_ACTIVATE");
    }
  }
}

}  // namespace
