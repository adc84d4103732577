// Fires and the well: an order waits for a repaired well, which draws water
// for one fire at a time and hands its worker on; the fire fades out T +
// 500 ms after the water came, or after rain, and is gone with its children.
// Requests are held by id: rain before the water came skips the fire and
// refunds what was paid. The burning house stays, burnt, for a repair.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/anim/fx/pyro_manager.h"
#include "engine/render/pyro/pyro_library.h"
#include "fire_fixture.h"

namespace {

using fire_test::FireTest;
using fire_test::HintMarkerProbe;
using Map::cFire;
using Map::cFireHouse;
using Map::cWell;
using PO = Game::PersonOperation;

TEST_F(FireTest, AnOrderWhileTheWellIsBrokenPointsAtTheWellAndQueuesNothing) {
  cWell* well = Load<cWell>("", "Well");
  cFire* fire = Load<cFire>("", "Fire1");
  Map::ObjectPtr marker = Map::MakeMapObject<HintMarkerProbe>(nullptr);
  auto* probe = static_cast<HintMarkerProbe*>(marker.get());
  map_->AddObject(std::move(marker));

  EXPECT_FALSE(fire->finished);
  EXPECT_EQ(fire->GetOperationState(), 3);
  EXPECT_STREQ(fire->GetWaitingHint(), "#REPAIR_THE_WELL");
  EXPECT_FALSE(OrderFire(*fire));
  // Refused where it was clicked, as any refused order is.
  EXPECT_EQ(fire->refusalCount, 1);
  EXPECT_EQ(probe->targets, std::vector<int32_t>{well->GetId()});
  EXPECT_TRUE(well->HasFlag(Map::kFlagBlinking));
  Step(100);
  EXPECT_TRUE(queue.ids.empty());
  EXPECT_TRUE(well->waitingRequests.Empty());
  EXPECT_EQ(Food(), 20);
  EXPECT_FALSE(fire->finished);

  Repair(*well);
  EXPECT_EQ(fire->GetWaitingHint(), nullptr);
  EXPECT_NE(fire->GetOperationState(), 3);
  EXPECT_TRUE(OrderFire(*fire));
  EXPECT_EQ(probe->targets.size(), 1u);
}

TEST_F(FireTest, TheWellIsRepairedTheRepairTimeAfterItsLastRepairer) {
  cWell* well = Load<cWell>("", "Well");
  well->workersNeeded = 2;
  ASSERT_TRUE(Order(*well));
  well->CallWorkers();
  ASSERT_EQ(well->operation.workers.Count(), 2);
  EXPECT_EQ(store->amounts[kResourceOre], 16);

  ArriveOne(*well, well->operation.workers.At(0));
  Step(500);
  EXPECT_FALSE(well->IsRepaired());
  ArriveOne(*well, well->operation.workers.At(1));
  EXPECT_EQ(StepUntil([&] { return well->IsRepaired(); }), 800);

  ASSERT_EQ(Events(kEventActionCompleted).size(), 1u);
  const GameEvent repaired = Events(kEventActionCompleted)[0];
  EXPECT_EQ(repaired.objectId, -1);
  EXPECT_EQ(repaired.tag, NameIdOf("Well"));
  EXPECT_EQ(repaired.type, NameIdOf("well"));
  EXPECT_EQ(repaired.subType, NameIdOf("well"));
  EXPECT_EQ(repaired.x, 100);
  EXPECT_EQ(repaired.y, 600);
  EXPECT_EQ(repaired.value1, 1);
  ASSERT_EQ(EffectNames(), (std::vector<std::string>{"RepairDust_small", "RepairDust_small"}));
  EXPECT_EQ(effects[1].durationMs, 800);
  EXPECT_EQ(effects[1].layer, 3);
  // Repaired by Warriors, it draws water with plain Workers and takes no
  // more orders.
  EXPECT_EQ(well->workerType, NameIdOf("Worker"));
  EXPECT_FALSE(well->HasFlag(Map::kFlagClickable));
  EXPECT_EQ(well->GetCurrentAnimation(), cWell::kAnimRepaired);
  EXPECT_FALSE(well->RequestOperation(true));
}

TEST_F(FireTest, TheWellsWorkerPutsTheFireOutAndItFadesAwayWithItsChildren) {
  cWell* well = Load<cWell>("", "Well");
  cFire* fire = Load<cFire>("", "Fire1");  // T = 5000
  map_test::TestObject* icon = Add(90, 400, 280);
  icon->SetParentId(fire->GetId());
  Repair(*well);

  ASSERT_TRUE(OrderFire(*fire));
  EXPECT_TRUE(fire->finished);
  EXPECT_TRUE(icon->IsHidden());
  const GameEvent handed = Events(kEventFireWorkStarted).at(0);
  EXPECT_EQ(handed.objectId, fire->GetId());
  EXPECT_EQ(handed.tag, NameIdOf("Fire1"));
  EXPECT_EQ(handed.x, 400);
  // The water is paid when the well starts drawing it.
  EXPECT_EQ(Food(), 20);
  Step(25);
  EXPECT_EQ(Food(), 17);
  EXPECT_EQ(queue.ids, std::vector<int32_t>{well->GetId()});
  EXPECT_EQ(queue.forced, std::vector<bool>{true});
  EXPECT_TRUE(well->operation.keepWorkers);

  const int32_t carrier = DrawWater(*well);
  EXPECT_TRUE(workers.people[carrier].waiting);
  EXPECT_EQ(fire->operation.state, PO::kRequested);
  EXPECT_EQ(fire->operation.presetWorker, carrier);
  // The put-out holds the water's cost, to give it back if taken back.
  EXPECT_EQ(fire->operation.cost, (ResourceAmounts{{0, 3, 0, 0}}));
  EXPECT_EQ(queue.ids, (std::vector<int32_t>{well->GetId(), fire->GetId()}));
  EXPECT_EQ(queue.forced, (std::vector<bool>{true, false}));

  BringWater(*fire);
  EXPECT_EQ(fire->operation.workers.At(0), carrier);
  EXPECT_TRUE(fire->goingOut);
  Step(2750);
  EXPECT_NEAR(DrawnAlpha(*fire), 127, 1);
  EXPECT_EQ(StepUntil([&] { return !Events(kEventFirePutOut).empty(); }), 2275);
  const std::vector<int> ids = journal->Ids();
  EXPECT_EQ(std::vector<int>(ids.end() - 2, ids.end()),
            (std::vector<int>{kEventActionCompleted, kEventFirePutOut}));
  EXPECT_FALSE(fire->IsObstacle());
  EXPECT_EQ(fire->GetCurrentAnimation(), cFire::kAnimBurnt);

  const int32_t id = fire->GetId();
  EXPECT_EQ(StepUntil([&] { return map_->FindById(id) == nullptr; }), 475);
  EXPECT_EQ(map_->FindById(90), nullptr);
  EXPECT_EQ(Events(kEventFirePutOut).size(), 1u);
}

// The flames are born and drawn where the fire stands.
TEST_F(FireTest, TheFlamesBurnAtTheFire) {
  Write("data/fx/flame.pyro",
        "[effect]\n[emitter Flame]\nduration = infinite\nburst = 1\nrate = 4\nlife = 1\n"
        "size = 8\nsprite = square 8\n");
  Write("data/fx/pyroeffects.ini", "[MapFire]\nname=data/fx/flame.pyro\n");
  LoadPyroLibrary();
  FxManager::cPyroManager::Reset();
  FxManager::cPyroManager::BuildRegistry();
  cFire* fire = Load<cFire>("", "Fire2");
  Step(200);
  MapDrawContext context;
  context.target = map_;
  const std::vector<sVertexXYZDST2> drawn = DrawnVertices([&] { fire->Draw(context); });
  EXPECT_GT(drawn.size(), 4u) << "the look and the flames";
  for (const sVertexXYZDST2& v : drawn) {
    EXPECT_NEAR(v.x, 500.0f, 40.0f);
    EXPECT_NEAR(v.y, 300.0f, 40.0f);
  }
  // The effect's kit files go before the library.
  DestroyMapContainer();
  FxManager::cPyroManager::Reset();
  ReleasePyroLibrary();
}

TEST_F(FireTest, WithoutAWellOnlyRainPutsAFireOut) {
  cFire* fire = Load<cFire>("", "Fire2");
  EXPECT_TRUE(fire->finished);
  EXPECT_FALSE(OrderFire(*fire));
  Step(100);
  EXPECT_EQ(Food(), 20);

  Rain();
  EXPECT_TRUE(fire->goingOut);
  EXPECT_FALSE(fire->IsObstacle());
  const int32_t id = fire->GetId();
  EXPECT_EQ(StepUntil([&] { return map_->FindById(id) == nullptr; }), 1500);
  // Nobody put it out: neither its action nor a put-out to report.
  EXPECT_TRUE(Events(kEventActionCompleted).empty());
  EXPECT_TRUE(Events(kEventFirePutOut).empty());
}

TEST_F(FireTest, RainWhileTheWaterIsPouredRestartsTheFadeAndReportsThePutOutOnce) {
  cWell* well = Load<cWell>("", "Well");
  cFire* fire = Load<cFire>("", "Fire2");  // T = 1000
  Repair(*well);
  ASSERT_TRUE(OrderFire(*fire));
  Step(25);
  DrawWater(*well);
  BringWater(*fire);
  Step(600);
  Rain();
  ASSERT_EQ(Events(kEventFirePutOut).size(), 1u);
  const int32_t id = fire->GetId();
  EXPECT_EQ(StepUntil([&] { return map_->FindById(id) == nullptr; }), 1500);
  // The work still ended and reported its action, but no second put-out:
  // doors counting hand-overs and put-outs would stay open for ever.
  EXPECT_EQ(Events(kEventActionCompleted).size(), 2u);
  EXPECT_EQ(Events(kEventFirePutOut).size(), 1u);
}

TEST_F(FireTest, RainBeforeTheWaterCameSkipsTheFiresAndRefundsTheirWater) {
  cWell* well = Load<cWell>("", "Well");
  cFire* drawn = Load<cFire>("", "Fire1");
  cFire* waiting = Load<cFire>("", "Fire2");
  cFireHouse* house = Load<cFireHouse>("", "House");
  Repair(*well);
  ASSERT_TRUE(OrderFire(*drawn));
  ASSERT_TRUE(OrderFire(*waiting));
  EXPECT_FALSE(house->RequestOperation(true));
  EXPECT_EQ(well->waitingRequests.Count(), 3);
  Step(25);
  EXPECT_EQ(Food(), 17);

  Rain();
  // Both fires were handed over: their put-outs are reported; the house
  // never reports any.
  EXPECT_EQ(Events(kEventFirePutOut).size(), 2u);
  EXPECT_EQ(house->houseState, cFireHouse::kBurnt);

  const int32_t carrier = DrawWater(*well);
  Step(100);
  EXPECT_EQ(Food(), 20);
  EXPECT_FALSE(well->busy);
  EXPECT_TRUE(well->waitingRequests.Empty());
  EXPECT_TRUE(workers.people[carrier].waiting);
  EXPECT_EQ(queue.ids, std::vector<int32_t>{well->GetId()});
  for (Map::cFire* fire : {static_cast<cFire*>(drawn), waiting, static_cast<cFire*>(house)})
    EXPECT_EQ(fire->operation.state, PO::kIdle);
  EXPECT_EQ(house->houseState, cFireHouse::kBurnt);
}

// A fire clicked while every worker carries water or pours it: the Normal
// mode refuses the order where it was given, with the no sign, and hands
// nothing to the well, so that the fire takes the next click as before. The
// other modes hand it on to wait for the well.
TEST_F(FireTest, AFireOrderedWhileNoWorkerIsFreeIsRefusedInTheNormalModeOnly) {
  cWell* well = Load<cWell>("", "Well");
  cFire* fire = Load<cFire>("", "Fire2");
  Repair(*well);
  workers.freeCount = 0;
  for (const int mode : {kGameModeNormal, kGameModeMulticlick}) {
    SCOPED_TRACE(mode);
    GetPlayerProfile().mode = mode;
    const bool handed = OrderFire(*fire);
    const Map::cSubjectObject::Sign sign = fire->GetSignToDraw();
    Step(25);
    if (mode == kGameModeNormal) {
      EXPECT_FALSE(handed);
      EXPECT_EQ(sign, Map::cSubjectObject::Sign::kNoAnimated);
      EXPECT_FALSE(fire->finished);
      EXPECT_FALSE(well->busy);
      EXPECT_TRUE(well->waitingRequests.Empty());
      EXPECT_EQ(Food(), 20);
    } else {
      EXPECT_TRUE(handed);
      EXPECT_EQ(sign, Map::cSubjectObject::Sign::kYesAnimated);
      EXPECT_TRUE(fire->finished);
      EXPECT_EQ(well->requestsInProgress.At(0), fire->GetId());
      EXPECT_EQ(Food(), 17);
    }
  }
  // A worker free again: the Normal mode's next click is taken.
  cFire* other = Load<cFire>("", "Fire1");
  GetPlayerProfile().mode = kGameModeNormal;
  workers.freeCount = 1;
  EXPECT_TRUE(OrderFire(*other));
}

TEST_F(FireTest, TwoFiresOrderedTogetherArePaidAndServedInTurn) {
  cWell* well = Load<cWell>("", "Well");
  cFire* first = Load<cFire>("", "Fire1");
  cFire* second = Load<cFire>("", "Fire2");
  Repair(*well);
  ASSERT_TRUE(OrderFire(*first));
  ASSERT_TRUE(OrderFire(*second));
  Step(25);
  EXPECT_EQ(Food(), 17);
  EXPECT_EQ(well->requestsInProgress.At(0), first->GetId());
  EXPECT_EQ(well->waitingRequests.At(0), second->GetId());

  const int32_t firstCarrier = DrawWater(*well);
  EXPECT_EQ(first->operation.presetWorker, firstCarrier);
  // The hand-over freed the well for the second at once.
  EXPECT_EQ(Food(), 14);
  EXPECT_EQ(well->requestsInProgress.At(0), second->GetId());
  const int32_t secondCarrier = DrawWater(*well);
  EXPECT_NE(secondCarrier, firstCarrier);
  EXPECT_EQ(second->operation.presetWorker, secondCarrier);
  EXPECT_FALSE(well->busy);
}

// The worker drawing the water loses his way (event 71): the water comes
// back, and the well draws it again for the same fire instead of staying
// busy for ever.
TEST_F(FireTest, AWaterDrawingTakenBackIsDrawnAgain) {
  cWell* well = Load<cWell>("", "Well");
  cFire* fire = Load<cFire>("", "Fire2");
  Repair(*well);
  ASSERT_TRUE(OrderFire(*fire));
  Step(25);
  EXPECT_EQ(Food(), 17);
  well->CallWorkers();
  ASSERT_EQ(well->operation.workers.Count(), 1);
  GameEvent lost(kEventWorkerReleased);
  lost.objectId = well->operation.workers.At(0);
  lost.otherId = well->GetId();
  SendGameEvent(lost);
  EXPECT_EQ(well->operation.state, PO::kIdle);
  EXPECT_EQ(Food(), 20);
  Step(25);
  EXPECT_TRUE(well->busy);
  EXPECT_EQ(well->operation.state, PO::kRequested);
  EXPECT_EQ(Food(), 17);
  const int32_t carrier = DrawWater(*well);
  EXPECT_EQ(fire->operation.presetWorker, carrier);
  BringWater(*fire);
  EXPECT_TRUE(fire->goingOut);
}

// The carrier the well handed on waits for the queue to serve the fire;
// another order that takes him meanwhile leaves the fire to whichever worker
// is free. The fire's water taken back comes back, and the fire takes the
// player's order again.
TEST_F(FireTest, AFiresCarrierTakenMeanwhileLeavesItToAnotherWorker) {
  cWell* well = Load<cWell>("", "Well");
  cFire* fire = Load<cFire>("", "Fire2");
  Repair(*well);
  ASSERT_TRUE(OrderFire(*fire));
  Step(25);
  const int32_t carrier = DrawWater(*well);
  workers.people[carrier].busy = true;
  fire->CallWorkers();
  ASSERT_EQ(fire->operation.workers.Count(), 1);
  EXPECT_NE(fire->operation.workers.At(0), carrier);
  EXPECT_EQ(Food(), 17);
  fire->CancelOperation();
  EXPECT_EQ(Food(), 20);
  EXPECT_FALSE(fire->finished);
  EXPECT_TRUE(OrderFire(*fire));
}

TEST_F(FireTest, ASecondFireWaitsUntilTheStoreCanPayItsWater) {
  cWell* well = Load<cWell>("", "Well");
  cFire* first = Load<cFire>("", "Fire1");
  cFire* second = Load<cFire>("", "Fire2");
  Repair(*well);
  store->amounts[kResourceFood] = 3;
  // Each order is checked against the same 3 Food.
  ASSERT_TRUE(OrderFire(*first));
  ASSERT_TRUE(OrderFire(*second));
  Step(25);
  DrawWater(*well);
  Step(500);
  EXPECT_EQ(Food(), 0);
  EXPECT_FALSE(well->busy);
  EXPECT_EQ(well->waitingRequests.At(0), second->GetId());

  store->amounts[kResourceFood] = 5;
  Step(25);
  EXPECT_TRUE(well->busy);
  EXPECT_EQ(Food(), 2);
}

TEST_F(FireTest, AHousePutOutByRainStaysBurntAndIsRepaired) {
  cFireHouse* house = Load<cFireHouse>("", "House");
  EXPECT_TRUE(house->finished);  // no well
  Rain();
  EXPECT_EQ(house->houseState, cFireHouse::kBurnt);
  EXPECT_EQ(house->GetCurrentAnimation(), cFire::kAnimBurnt);
  EXPECT_FALSE(house->finished);
  Step(3000);
  ASSERT_EQ(map_->FindById(house->GetId()), house);

  ASSERT_TRUE(Order(*house));
  EXPECT_EQ(house->operation.kind, kOperationGetResource);
  EXPECT_EQ(store->amounts[kResourceOre], 18);
  Arrive(*house);
  const GameEvent started = Events(kEventProgressWorkStarted).at(0);
  EXPECT_EQ(started.objectId, house->GetId());
  EXPECT_EQ(started.otherId, house->GetId());
  EXPECT_EQ(started.value1, 1400);
  EXPECT_EQ(EffectNames(), std::vector<std::string>{"RepairDust_big"});
  EXPECT_EQ(effects[0].durationMs, 1400);
  // The burnt look fades by 36 every seventh of the work.
  Step(600);
  EXPECT_EQ(house->fadeAlpha, 255 - 3 * 36);
  EXPECT_EQ(DrawnAlpha(*house), 255);  // the repaired look under it

  EXPECT_GE(StepUntil([&] { return house->houseState == cFireHouse::kRepaired; }), 0);
  EXPECT_EQ(house->GetCurrentAnimation(), cFireHouse::kAnimRepaired);
  EXPECT_TRUE(house->finished);
  ASSERT_EQ(Events(kEventActionCompleted).size(), 1u);
  EXPECT_EQ(Events(kEventActionCompleted)[0].objectId, house->GetId());
  Step(3000);
  EXPECT_EQ(map_->FindById(house->GetId()), house);
}

TEST_F(FireTest, TheWellsWorkerLeavesTheHouseBurntWithoutReports) {
  cWell* well = Load<cWell>("", "Well");
  cFireHouse* house = Load<cFireHouse>("", "House");
  Repair(*well);
  const size_t repairs = Events(kEventActionCompleted).size();
  EXPECT_FALSE(house->RequestOperation(true));
  EXPECT_TRUE(house->finished);
  Step(25);
  DrawWater(*well);
  BringWater(*house);
  EXPECT_GE(StepUntil([&] { return house->houseState == cFireHouse::kBurnt; }), 0);
  EXPECT_FALSE(house->finished);
  EXPECT_EQ(Events(kEventActionCompleted).size(), repairs);
  EXPECT_TRUE(Events(kEventFireWorkStarted).empty());
  EXPECT_TRUE(Events(kEventFirePutOut).empty());
  EXPECT_EQ(house->operation.state, PO::kIdle);
}

// A fire that waits for a witch's fireball neither shows, blocks nor takes
// orders until event 188 names it; another name leaves it waiting.
TEST_F(FireTest, AFireWaitingForItsFireballBurnsOnceItIsNamed) {
  Write("map.ini", std::string(fire_test::kLevelIni) +
                       "[Fire3]\ntype=fireforwell\nsubType=fire\nx=600\ny=300\nanim0=walk\n"
                       "isObstacle=1\nobstacleXS=10\nobstacleYS=10\nstartOnEffect=1\n"
                       "Person_Repair_Time=1000\nPerson_Repair_Time_Food=3\n");
  Repair(*Load<cWell>("", "Well"));
  cFire* fire = Load<cFire>("", "Fire3");
  const auto waiting = [&] {
    EXPECT_TRUE(fire->unlit);
    EXPECT_TRUE(fire->IsHidden());
    EXPECT_FALSE(fire->IsObstacle());
  };
  waiting();
  ClearIniCache();
  std::remove("saved.ini");
  fire->SaveToIni("saved.ini");
  SaveIniIfLoaded("saved.ini");
  EXPECT_NE(testing_support::ReadFile("saved.ini").find("startOnEffect=1"), std::string::npos);

  GameEvent fireball(kEventEvilSmokeCast);
  fireball.tag = GetNameId("Fire1");
  SendGameEvent(fireball);
  waiting();
  fireball.tag = GetNameId("Fire3");
  SendGameEvent(fireball);
  EXPECT_FALSE(fire->unlit);
  EXPECT_FALSE(fire->IsHidden());
  EXPECT_TRUE(fire->IsObstacle());
  EXPECT_TRUE(OrderFire(*fire));
}

TEST_F(FireTest, SectionsAndRecordsComeBackAsTheyWere) {
  const auto check = [&](Map::cObject* loaded, auto fromRecord) {
    SCOPED_TRACE(loaded->GetTagName());
    ClearIniCache();
    std::remove("saved.ini");
    loaded->SaveToIni("saved.ini");
    SaveIniIfLoaded("saved.ini");
    const std::string text = testing_support::ReadFile("saved.ini");
    EXPECT_NE(text.find("childScript=data/bonus/icons.ini"), std::string::npos) << text;
    EXPECT_STREQ(loaded->GetChildScriptFile(), "data/bonus/icons.ini");
    const std::vector<uint8_t> record = Record(*loaded);
    EXPECT_EQ(Record(*fromRecord(record)), record);
  };
  check(Load<cWell>("", "Well"), [&](const auto& r) { return LoadRecord<cWell>(r); });
  check(Load<cFire>("", "Fire1"), [&](const auto& r) { return LoadRecord<cFire>(r); });
  check(Load<cFireHouse>("", "House"), [&](const auto& r) { return LoadRecord<cFireHouse>(r); });
}

}  // namespace
