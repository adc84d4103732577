// Bonus places and the bonus spawner: the first bonus at linking, the
// sparkles and the bonus again after the period, "isOnce", the level bonus
// that refills places, sections that make no bonus, and what a spawned
// bonus takes from its place.
#include "game/objects/bonuses/bonus_place.h"

#include <gtest/gtest.h>

#include <string>

#include "bonuses_fixture.h"
#include "engine/anim/fx/pyro_manager.h"
#include "engine/render/pyro/pyro_library.h"
#include "game/objects/bonuses/bonus.h"
#include "game/objects/bonuses/spawn_bonus.h"
#include "game/rules/bin_stream.h"
#include "support/test_support.h"

namespace {

using bonuses_test::BonusesTest;
using Map::cBonus;
using Map::cBonusPlace;

// The text of a one-place level; extra is appended to the same section, so each test adds only the
// keys it is about. The odd offsets are there to be recognised later: support point 0 of a bonus
// at (400, 300) must come out at (411, 312).
std::string Place(const std::string& extra) {
  return "[Place]\ntype=bonusPlace\nsubType=bonusPlace\nx=400\ny=300\nlayer=2\n"
         "supportsAmount=2\nsupportX=11\nsupportY=12\nsupport1X=-3\nsupport1Y=4\n"
         "fogAreaDeltaX=7\nfogAreaRadius=40\nfogAreaRadius2=30\n" +
         extra;
}

// Loads one place into a map with working sparkles and offers helpers to find its bonus, have it
// picked up and count the running sparkles.
class BonusPlaceTest : public BonusesTest {
 protected:
  // The sparkles on the particle kit: an endless stream each, so that a
  // sparkle runs from its start until the place stops it.
  void SetUp() override {
    BonusesTest::SetUp();
    WriteIni("data/fx/stream.pyro",
             "[effect]\n[emitter Stream]\nduration = infinite\nburst = 1\nrate = 4\n"
             "life = 1\nsize = 8\nsprite = square 8\n");
    WriteIni("data/fx/pyroeffects.ini", "[ResourceRespawn]\nname=data/fx/stream.pyro\n");
    // The library and the registry are filled from the two files above, so both must be written
    // first.
    LoadPyroLibrary();
    FxManager::cPyroManager::Reset();
    FxManager::cPyroManager::BuildRegistry();
  }
  void TearDown() override {
    // The map goes first: its places hold sparkles that come from the manager, so they must be
    // gone before the manager is reset and the library released.
    DestroyMap();
    FxManager::cPyroManager::Reset();
    ReleasePyroLibrary();
    BonusesTest::TearDown();
  }

  cBonusPlace* LoadPlace(const std::string& extra) {
    return LoadMap<cBonusPlace>(Place(extra), "Place");
  }
  // Looks the bonus up by the place's current id on each call, so it must be called again after a
  // respawn. Null when that id leads to no cBonus.
  cBonus* Kept(const cBonusPlace& place) {
    return dynamic_cast<cBonus*>(map_->FindById(place.GetCurrentBonusId()));
  }
  // The bonus picked: its worker came, worked and left with it.
  void Pick(cBonus& bonus) {
    // A failed ASSERT here leaves only this helper, not the calling test, which runs on and fails
    // at its own checks.
    ASSERT_TRUE(OrderAndArrive(bonus));
    ASSERT_TRUE(StepUntil([&] { return bonus.IsPicked(); }, 6000));
  }
  // Counts only sparkles in the running state. GetSparkle must return an object for every index,
  // also while the place keeps its bonus and none is lit.
  static int Lit(const cBonusPlace& place) {
    int lit = 0;
    for (int i = 0; i < cBonusPlace::kSparkleCount; ++i)
      lit += place.GetSparkle(i)->GetState() == FxManager::cSimplePyro::kRunning;
    return lit;
  }
};

TEST_F(BonusPlaceTest, ThePlaceKeepsABonusAndGrowsItBackUnderFiveSparkles) {
  cBonusPlace* place = LoadPlace("resource=Food\nresourceValue=6\nperiod=5000\n");
  ASSERT_NE(place, nullptr);
  cBonus* bonus = Kept(*place);
  ASSERT_NE(bonus, nullptr) << "made when the level linked the place";
  EXPECT_EQ(bonus->GetResourceKind(), kResourceFood);
  EXPECT_EQ(bonus->GetResourceValue(), 6);
  EXPECT_EQ(bonus->GetIntPosition(), (IntPair{400, 300}));
  EXPECT_EQ(bonus->GetSupportPoint(0), (IntPair{411, 312}));
  EXPECT_EQ(bonus->GetFogAreaRadius(), 40);
  EXPECT_TRUE(Effects().empty()) << "no respawn show while the level loads";

  const int32_t bonusId = bonus->GetId();
  // Longer than the whole period of 5000: the respawn must not run while the bonus is still there.
  Step(6000);
  EXPECT_EQ(Lit(*place), 0) << "a place that keeps its bonus does not sparkle";
  // Created only after the level has linked, so the first bonus is not in the journal and the
  // pick-up is event 0.
  rules_fixture::EventJournal journal({kEventBonusPlaceGave, kEventBonusPlaceBonus});
  Pick(*bonus);
  ASSERT_EQ(journal.events.size(), 1u);
  EXPECT_EQ(journal.events[0].id, kEventBonusPlaceGave);
  EXPECT_EQ(journal.events[0].tag, GetNameId("Place"));
  EXPECT_EQ(journal.events[0].kind, kResourceFood);
  EXPECT_EQ(journal.events[0].amount, 6);
  EXPECT_EQ(place->GetCurrentBonusId(), -1);

  // One sparkle more each fifth of the period.
  const size_t effectsBefore = Effects().size();
  // The count is 1 + elapsed / 1000 for a period of 5000: 975 still gives 1, 1000 gives 2, 3975
  // gives 4 and 4000 gives 5. The times lie just before and on the borders, in steps of 25 ms.
  const struct {
    int32_t elapsed;
    int lit;
  } moments[] = {{25, 1}, {975, 1}, {1000, 2}, {3975, 4}, {4000, 5}, {4975, 5}};
  for (const auto& m : moments) {
    ASSERT_TRUE(StepUntil([&] { return place->GetRespawnTimer().current >= m.elapsed; }, 5000));
    // StepUntil stops at the first time not below the wanted one; the equality shows that the
    // timer lands on it exactly.
    EXPECT_EQ(place->GetRespawnTimer().current, m.elapsed);
    EXPECT_EQ(Lit(*place), m.lit) << m.elapsed;
    EXPECT_EQ(place->GetCurrentBonusId(), -1);
  }
  // No effect is added while the place waits; the respawn show comes only with the bonus itself.
  EXPECT_EQ(Effects().size(), effectsBefore);
  // The last 25 ms take the timer from 4975 to 5000, where the sparkles stop and the new bonus
  // appears in the same step.
  Step(25);
  EXPECT_EQ(Lit(*place), 0) << "all stop at 5000 ms";
  cBonus* again = Kept(*place);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->GetId(), bonusId);
  EXPECT_EQ(again->GetResourceValue(), 6);
  ASSERT_EQ(Effects().size(), effectsBefore + 1);
  EXPECT_EQ(LastEffect()->name, "BonusRespawn");
  // One above the place, which is on layer 2.
  EXPECT_EQ(LastEffect()->GetLayer(), 3);
  EXPECT_EQ(LastEffect()->GetIntPosition(), (IntPair{400, 300}));
  ASSERT_EQ(journal.events.size(), 2u);
  EXPECT_EQ(journal.events[1].id, kEventBonusPlaceBonus);
  EXPECT_EQ(journal.events[1].x, 400);
  EXPECT_EQ(journal.events[1].y, 300);
}

TEST_F(BonusPlaceTest, APeriodOfZeroOrLessGivesTheBonusBackOnTheNextStep) {
  for (int32_t period : {0, -1000}) {
    SCOPED_TRACE(period);
    cBonusPlace* place =
        LoadPlace("resource=Ore\nresourceValue=2\nperiod=" + std::to_string(period) + "\n");
    Step(25);
    cBonus* bonus = Kept(*place);
    ASSERT_NE(bonus, nullptr);
    // The new bonus may already be there when Pick returns, so the test can't look for an empty
    // place in between. It compares ids instead.
    const int32_t picked = bonus->GetId();
    Pick(*bonus);
    // Back within the step after the pick-up at the latest.
    Step(25);
    ASSERT_NE(Kept(*place), nullptr);
    EXPECT_NE(place->GetCurrentBonusId(), picked);
    // Empties the map, so that the next period loads its own "Place" into a clean one.
    map_->Teardown();
  }
}

TEST_F(BonusPlaceTest, AOncePlaceMakesOneBonusAndGoes) {
  cBonusPlace* place = LoadPlace("resource=Worker\nresourceValue=1\nisOnce=1\n");
  ASSERT_NE(place, nullptr);
  // Read before the step: the place is already marked as deleted, and the pointer must not be used
  // once Step has removed it. The bonus outlives its place and is found by this id.
  const int32_t bonusId = place->GetCurrentBonusId();
  EXPECT_TRUE(place->IsDeleted());
  Step(25);
  EXPECT_EQ(Find<cBonusPlace>("Place"), nullptr);
  auto* bonus = dynamic_cast<cBonus*>(map_->FindById(bonusId));
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->GetResourceKind(), kResourceWorker);
}

TEST_F(BonusPlaceTest, TheRespawnLevelBonusRefillsOnlyEmptyPlaces) {
  cBonusPlace* full = LoadPlace("resource=Food\nresourceValue=1\nperiod=5000\n");
  const int32_t kept = full->GetCurrentBonusId();
  // The place still has its bonus, so the event must change nothing: same id, timer at rest, no
  // effect.
  SendGameEvent(GameEvent(kEventActivateRespawnBonus));
  EXPECT_EQ(full->GetCurrentBonusId(), kept);
  EXPECT_TRUE(full->GetRespawnTimer().IsFinished());
  EXPECT_TRUE(Effects().empty());

  Pick(*Kept(*full));
  // Only 1000 of the 5000 ms have passed, so a bonus found after the event can't come from the
  // timer.
  Step(1000);
  ASSERT_EQ(full->GetCurrentBonusId(), -1);
  rules_fixture::EventJournal journal({kEventBonusPlaceBonus});
  SendGameEvent(GameEvent(kEventActivateRespawnBonus));
  // Checked without a step in between: the refill happens inside SendGameEvent. The timer must end
  // with it, or the place would go on counting towards a second bonus.
  EXPECT_NE(Kept(*full), nullptr) << "made at once";
  EXPECT_TRUE(full->GetRespawnTimer().IsFinished());
  EXPECT_EQ(journal.events.size(), 1u);
}

TEST_F(BonusPlaceTest, ANamedSectionIsSpawnedWithThePlacesPointsAndFog) {
  cBonusPlace* place = LoadPlace("scoreBonus=Chest\nperiod=1000\n");
  cBonus* chest = Kept(*place);
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->GetSubType(), GetNameId("chest"));
  EXPECT_EQ(chest->GetIntPosition(), (IntPair{400, 300})) << "the section's own offset is dropped";
  EXPECT_EQ(chest->GetLifeTime(), 0) << "a spawned bonus never vanishes by itself";
  EXPECT_EQ(chest->GetSupportOffset(1), (IntPair{-3, 4}));
  // The place sets only fogAreaDeltaX, so the y part is 0.
  EXPECT_EQ(chest->GetFogAreaOffset(), (IntPair{7, 0}));
  EXPECT_EQ(chest->GetFogAreaRadius2(), 30);
  // Three times the place's period: the same chest object must still be there, neither expired nor
  // replaced.
  Step(3000);
  EXPECT_EQ(map_->FindById(chest->GetId()), chest);
  // Without a place the bonus keeps the section's own points.
  const int32_t id = Map::SpawnBonus("Food", {100, 120}, nullptr);
  auto* food = dynamic_cast<cBonus*>(map_->FindById(id));
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->GetIntPosition(), (IntPair{100, 120}));
  // The section's own offset, (5, 6), added to the position (100, 120) passed in.
  EXPECT_EQ(food->GetSupportPoint(0), (IntPair{105, 126}));
  EXPECT_EQ(food->GetLifeTime(), 0);
}

// Tells two results apart: -1 when no section name is given, 0 when a name is given but yields no
// bonus. Neither may leave an object on the map.
TEST_F(BonusPlaceTest, SectionsThatMakeNoBonusSpawnNothing) {
  const int32_t before = map_->Count();
  EXPECT_EQ(Map::SpawnBonus(nullptr, {1, 1}, nullptr), -1);
  EXPECT_EQ(Map::SpawnBonus("", {1, 1}, nullptr), -1);
  EXPECT_EQ(Map::SpawnBonus("Missing", {1, 1}, nullptr), 0);
  EXPECT_EQ(Map::SpawnBonus("Gold", {1, 1}, nullptr), 0) << "its first object is decor";
  EXPECT_EQ(map_->Count(), before);
  // A place of that kind waits with id 0: no sparkles, no second try.
  cBonusPlace* place = LoadPlace("resource=Gold\nresourceValue=3\nperiod=100\n");
  EXPECT_EQ(place->GetCurrentBonusId(), 0);
  // Ten periods of 100 ms. An id of 0 is not the -1 of an empty place, so the respawn never
  // starts.
  Step(1000);
  EXPECT_EQ(place->GetCurrentBonusId(), 0);
  EXPECT_EQ(Lit(*place), 0);
  // The one object added is the place itself.
  EXPECT_EQ(map_->Count(), before + 1);
}

TEST_F(BonusPlaceTest, HintsProgressAndTheMapFiles) {
  cBonusPlace* place = LoadPlace("resource=Food\nresourceValue=6\nperiod=4000\n");
  Pick(*Kept(*place));
  Step(1000);
  int32_t shown = 0, extra = 1;
  float fraction = 0.0f;
  place->GetProgress(shown, fraction, extra);
  EXPECT_EQ(shown, 1);
  // 1000 of 4000 ms is 0.25. The tolerance of 0.01 is 40 ms, enough for one step of 25 ms counted
  // during the pick-up.
  EXPECT_NEAR(fraction, 0.25f, 0.01f);
  ResourceAmounts gain, spend, willGet;
  EXPECT_TRUE(place->HasResourcesForOperation(gain, spend, willGet));
  EXPECT_EQ(willGet, (ResourceAmounts{{0, 6, 0, 0}}));
  // Preset to the opposite of what is expected, so the checks prove that all three keys are
  // written, the unused ones as null.
  const char *a = "x", *b = "x", *c = nullptr;
  place->GetHintKeys(a, b, c);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_STREQ(c, "#OBJECT_HINT_WILLGET");
  EXPECT_TRUE(place->OnSelect(0));

  BinWriter first;
  place->SaveBinary(first);
  BinReader reader;
  reader.Assign(first.Bytes().data(), first.Bytes().size());
  Map::ObjectPtr copy = Map::MakeMapObject<cBonusPlace>(nullptr);
  // SaveBinary puts the type and subtype first, but LoadBinary expects them to have been read
  // already. The caller must take both strings off the reader, in this order.
  copy->SetType(reader.ReadString());
  copy->SetSubType(reader.ReadString());
  ASSERT_TRUE(copy->LoadBinary(reader));
  BinWriter again;
  copy->SaveBinary(again);
  // Saving the loaded copy must give the same bytes, which covers every saved field without naming
  // them.
  EXPECT_TRUE(again.Bytes() == first.Bytes());
  BinReader cut;
  cut.Assign(first.Bytes().data(), first.Bytes().size() - 3);
  Map::ObjectPtr shortened = Map::MakeMapObject<cBonusPlace>(nullptr);
  // Skips the type and subtype, so that the missing 3 bytes are met inside LoadBinary, which must
  // report failure.
  cut.ReadString();
  cut.ReadString();
  EXPECT_FALSE(shortened->LoadBinary(cut));

  place->SaveToIni("saved.ini");
  // SaveToIni fills the ini in memory; this call writes it out, so it has to come before the file
  // is read back.
  ASSERT_GT(SaveIniIfLoaded("saved.ini"), 0u);
  const std::string saved = testing_support::ReadFile("saved.ini");
  // Keys are written even when the level did not set them: scoreBonus is there with no value asked
  // of it, isOnce as 0, and childScript with a path that Place never gives.
  for (const char* line : {"resource=Food", "resourceValue=6", "scoreBonus=", "period=4000",
                           "isOnce=0", "subType=bonusPlace", "childScript=data/bonus/icons.ini"})
    EXPECT_NE(saved.find(line), std::string::npos) << line;
}

}  // namespace
