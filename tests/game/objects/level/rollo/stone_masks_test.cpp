// Stone masks: the Unfaced's own is the fourth opened on a logged draw above
// 86, else the fifth, never another; each mask's cover blows off 350 ms into
// the axe work and its worker is released 500 ms (2400 ms at the Unfaced's
// mask) after the work, with 193 or 130. The shared count starts at 0 on
// every load. The Unfaced answers masks, the third hydra on and the fourth
// torch on, each time with its spell, and never takes an order.
#include "game/objects/level/rollo/stone_masks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/random.h"
#include "rollo_fixture.h"

namespace {

using Map::cStoneMask;
using Map::cUnfaced;

std::string Masks(int count) {
  std::string ini =
      "[Unfaced]\ntype=unfaced\nx=900\ny=100\nanim0=walk\nanim1=glow\nanim2=walk\n"
      "Person_Repair_Time_Gold=2\n";
  for (int i = 0; i < count; ++i)
    ini += "[Mask" + std::to_string(i) + "]\ntype=stonemask\nx=" + std::to_string(100 + 120 * i) +
           "\ny=400\nanim0=walk\nanim1=glow\nanim2=walk\nisObstacle=1\nobstacleXS=20\n"
           "obstacleYS=20\nPerson_Get_Resource_Time_Ore=2\n";
  return ini;
}

class StoneMasksTest : public rollo_test::RolloFamilyTest {
 protected:
  // Opens the mask and steps until it reports; what it reported and the ms
  // from the worker's arrival to the report.
  std::pair<int, int32_t> Open(cStoneMask& mask) {
    const size_t before = journal->events.size();
    EXPECT_TRUE(Order(mask));
    Arrive(mask);
    EXPECT_TRUE(mask.IsObstacle());
    const int32_t blown = StepUntil([&] { return !mask.IsObstacle(); }, 1000);
    EXPECT_EQ(blown, 350);
    EXPECT_EQ(mask.GetCurrentAnimation(),
              mask.unfacedMask ? cStoneMask::kAnimUnfacedMask : cStoneMask::kAnimUncovered);
    const int32_t took = StepUntil(
        [&] {
          for (size_t i = before; i < journal->events.size(); ++i) {
            const int id = journal->events[i].id;
            if (id == kEventMaskDelivered || id == kEventSearchedEmpty) return true;
          }
          return false;
        },
        5000);
    for (size_t i = before; i < journal->events.size(); ++i) {
      const int id = journal->events[i].id;
      if (id == kEventMaskDelivered || id == kEventSearchedEmpty) return {id, blown + took};
    }
    return {0, -1};
  }
};

TEST_F(StoneMasksTest, TheUnfacedsMaskIsTheFourthOnADrawAbove86ElseTheFifth) {
  for (int32_t seed : {8974, 9971, 1, 998, 1995}) {
    SCOPED_TRACE(seed);
    map_->Teardown();
    journal->events.clear();
    store->amounts = {{0, 20, 20, 20}};
    Random::Init(seed);
    const bool fourth = Random::get(100) > cStoneMask::kDrawAbove;
    Write("map.ini", Masks(6));
    Load<cUnfaced>("", "Unfaced");
    std::vector<cStoneMask*> masks;
    for (int i = 0; i < 6; ++i)
      masks.push_back(Load<cStoneMask>("", ("Mask" + std::to_string(i)).c_str()));
    Random::Init(seed);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const bool own = i == (fourth ? 3 : 4);
      const auto [reported, ms] = Open(*masks[i]);
      EXPECT_EQ(reported, own ? kEventMaskDelivered : kEventSearchedEmpty);
      // The work's 1000 ms, then the hold, each ending on a 25 ms step.
      EXPECT_NEAR(ms, own ? 3400 : 1500, 50);
      EXPECT_EQ(masks[i]->unfacedMask, own);
      EXPECT_TRUE(masks[i]->finished);
      EXPECT_FALSE(masks[i]->HasFlag(Map::kFlagClickable));
      EXPECT_TRUE(masks[i]->operation.workers.Empty());
      EXPECT_TRUE(workers.people.at(100 + i).waiting) << "released, it waits free";
    }
    EXPECT_EQ(Events(kEventMaskDelivered).size(), 1u);
    EXPECT_EQ(Events(kEventSearchedEmpty).size(), 5u);
    EXPECT_EQ(Events(kEventSoulFreed).size(), 1u) << "the Unfaced answered its mask";
    workers.people.clear();
    workers.nextId = 100;
  }
}

TEST_F(StoneMasksTest, EveryLoadStartsTheSharedCountAgainAndThreeMasksHaveNoneOfTheUnfaced) {
  Write("map.ini", Masks(6));
  std::vector<cStoneMask*> masks;
  for (int i = 0; i < 3; ++i)
    masks.push_back(Load<cStoneMask>("", ("Mask" + std::to_string(i)).c_str()));
  for (cStoneMask* mask : masks) EXPECT_EQ(Open(*mask).first, kEventSearchedEmpty);
  EXPECT_EQ(map_->GetLevelValue(cStoneMask::kOpenedCount), 3);
  // A new level's mask loads: the count starts again, so two more openings
  // are not the fourth and fifth.
  map_->Teardown();
  masks.clear();
  for (int i = 3; i < 6; ++i)
    masks.push_back(Load<cStoneMask>("", ("Mask" + std::to_string(i)).c_str()));
  EXPECT_EQ(map_->GetLevelValue(cStoneMask::kOpenedCount), 0);
  for (cStoneMask* mask : masks) EXPECT_EQ(Open(*mask).first, kEventSearchedEmpty);
  EXPECT_TRUE(Events(kEventMaskDelivered).empty());
  const char *gain = nullptr, *spend = nullptr, *third = nullptr;
  masks[0]->GetHintKeys(gain, spend, third);
  EXPECT_STREQ(gain, "#OBJECT_HINT_GET");
  EXPECT_STREQ(spend, "#OBJECT_HINT_SPEND");
}

TEST_F(StoneMasksTest, TheUnfacedAnswersMasksTheThirdHydraAndTheFourthTorchWithItsSpell) {
  Write("map.ini", Masks(0));
  auto* unfaced = Load<cUnfaced>("", "Unfaced");
  EXPECT_FALSE(Order(*unfaced)) << "never takes an order";
  const char *gain = nullptr, *spend = nullptr, *third = nullptr;
  unfaced->GetHintKeys(gain, spend, third);
  EXPECT_EQ(gain, nullptr);
  EXPECT_STREQ(spend, "#OBJECT_HINT_SPEND");
  struct Case {
    int event;
    std::vector<int> answer;
  };
  const Case cases[] = {
      {kEventHydraDefeated, {}},
      {kEventHydraDefeated, {}},
      {kEventHydraDefeated, {kEventUnfacedThanks, kEventSoulFreed}},
      {kEventHydraDefeated, {kEventUnfacedThanks, kEventSoulFreed}},
      {kEventFireTorchChanged, {}},
      {kEventFireTorchChanged, {}},
      {kEventFireTorchChanged, {}},
      {kEventFireTorchChanged, {kEventSoulFreed, kEventUnfacedCasts}},
      {kEventFireTorchChanged, {kEventSoulFreed, kEventUnfacedCasts}},
      {kEventMaskDelivered, {kEventSoulFreed}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n++);
    journal->events.clear();
    effects.clear();
    SendGameEvent(GameEvent(c.event));
    std::vector<int> answer = Ids();
    answer.erase(answer.begin());  // the event itself
    EXPECT_EQ(answer, c.answer);
    for (const GameEvent& sent : journal->events) {
      if (sent.id == c.event) continue;
      EXPECT_EQ(sent.objectId, -1);
      EXPECT_EQ(sent.tag, unfaced->GetTag());
      EXPECT_EQ(sent.value1, 1);
    }
    if (c.answer.empty()) {
      EXPECT_TRUE(effects.empty());
      continue;
    }
    EXPECT_EQ(EffectNames(), std::vector<std::string>{"UnfacedSpell"});
    EXPECT_EQ(unfaced->GetCurrentAnimation(), cUnfaced::kAnimSpell);
    EXPECT_EQ(StepUntil([&] { return unfaced->GetCurrentAnimation() == cUnfaced::kAnimAfterSpell; },
                        1000),
              200);
  }
  EXPECT_EQ(unfaced->hydraCount, 4);
  EXPECT_EQ(unfaced->torchCount, 5);
  EXPECT_EQ(unfaced->masksFound, 2);
}

}  // namespace
