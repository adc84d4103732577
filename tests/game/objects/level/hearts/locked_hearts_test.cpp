// The caves (one of them holds the key), the chest the key opens, and the
// ice heart a fireball can freeze: each opened by a first worker held
// there, then emptied by a second operation the holder queues itself.
#include <gtest/gtest.h>

#include "game/objects/level/hearts/locked_hearts.h"
#include "game/rules/bin_stream.h"
#include "game/rules/random.h"
#include "hearts_fixture.h"

namespace {

using hearts_test::HeartsTest;
using Map::cCaveWithKey;
using Map::cChestHeart;
using Map::cIceHeart;

class CaveTest : public HeartsTest {
 protected:
  // Four caves side by side, the glow of each 30 px above it.
  std::vector<cCaveWithKey*> LoadCaves() {
    std::string ini;
    for (int i = 0; i < 4; ++i) {
      const int x = 100 + 200 * i;
      ini += Heart(("Cave" + std::to_string(i + 1)).c_str(), "cave",
                   "effect=CaveDust\nflashX=" + std::to_string(x) + "\nflashY=370\n", x, 400);
    }
    Write("map.ini", ini);
    std::vector<cCaveWithKey*> caves;
    for (int i = 0; i < 4; ++i)
      caves.push_back(Load<cCaveWithKey>("", ("Cave" + std::to_string(i + 1)).c_str()));
    return caves;
  }
  // The opening work to its end and the search the cave queued, first.
  void Open(cCaveWithKey& cave) {
    queue.ids = {77};
    ASSERT_TRUE(Order(cave));
    Arrive(cave);
    ASSERT_GE(StepUntil([&] { return cave.stage == 1; }), 0);
    ASSERT_EQ(queue.ids.size(), 2u);
    EXPECT_EQ(queue.ids[0], cave.GetId());
  }
  // The queued search served; the cave's event at its end (129 or 130).
  int Search(cCaveWithKey& cave) {
    cave.CallWorkers();
    Arrive(cave);
    const size_t seen = Own(kEventKeyFound).size() + Own(kEventSearchedEmpty).size();
    StepUntil([&] { return Own(kEventKeyFound).size() + Own(kEventSearchedEmpty).size() > seen; });
    return own->events.back().id;
  }
};

TEST_F(CaveTest, TheSecondCaveOpenedHoldsTheKeyOnADrawAbove86ElseTheThird) {
  // Seeds of both outcomes of the draw made when the second cave opens.
  int secondSeed = -1, thirdSeed = -1;
  for (int seed = 1; seed < 100000000 && (secondSeed < 0 || thirdSeed < 0); seed += 104729) {
    Random::Init(seed);
    (Random::get(100) > cCaveWithKey::kKeyDrawAbove ? secondSeed : thirdSeed) = seed;
  }
  ASSERT_GT(secondSeed, 0);
  ASSERT_GT(thirdSeed, 0);
  const struct {
    int seed;
    int keyCave;  // in the order of opening, from 0
  } cases[] = {{secondSeed, 1}, {thirdSeed, 2}, {secondSeed, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    map_->Teardown();
    own->events.clear();
    std::vector<cCaveWithKey*> caves = LoadCaves();
    Random::Init(c.seed);
    // Opened in the order 3, 1, 4, 2.
    const int order[] = {2, 0, 3, 1};
    for (int n = 0; n < 4; ++n) {
      cCaveWithKey& cave = *caves[order[n]];
      Open(cave);
      EXPECT_EQ(cave.hasKey, n == c.keyCave);
      EXPECT_EQ(Search(cave), n == c.keyCave ? kEventKeyFound : kEventSearchedEmpty);
      EXPECT_TRUE(cave.finished);
      EXPECT_FALSE(cave.HasFlag(Map::kFlagClickable));
    }
    EXPECT_EQ(Own(kEventKeyFound).size(), 1u);
    EXPECT_EQ(Own(kEventSearchedEmpty).size(), 3u);
  }
}

TEST_F(CaveTest, TheKeysSearcherCarriesItHomeUnderTheGlowThatStarts800MsBeforeTheEnd) {
  std::vector<cCaveWithKey*> caves = LoadCaves();
  Open(*caves[0]);
  Search(*caves[0]);
  Open(*caves[1]);
  // The key goes to the third cave opened unless the draw put it here.
  cCaveWithKey& cave = caves[1]->hasKey ? *caves[1] : *caves[2];
  if (&cave == caves[2]) {
    Search(*caves[1]);
    Open(cave);
  }
  ASSERT_TRUE(cave.hasKey);
  EXPECT_EQ(cave.operation.returnAnimation, 3);
  EXPECT_TRUE(cave.operation.deliverAll);
  // The searcher works inside: support point 0 is the old support point 1.
  EXPECT_EQ(cave.GetSupportOffset(0).x, 7);
  EXPECT_EQ(cave.effects[1]->GetState(), 0);
  cave.CallWorkers();
  const int32_t searcher = FirstWorker(cave);
  Arrive(cave);
  EXPECT_EQ(Worker(searcher).goods, GetNameId("Key"));
  EXPECT_EQ(Own(kEventProgressWorkStarted).back().value1, 1000);
  EXPECT_EQ(StepUntil([&] { return cave.effects[1]->GetState() != 0; }), 200);
  EXPECT_EQ(cave.effects[1]->GetPosition().y, 370.0f);
  ASSERT_GE(StepUntil([&] { return !Own(kEventKeyFound).empty(); }), 0);
  EXPECT_TRUE(Worker(searcher).sentHome);
}

TEST_F(CaveTest, TheOpeningEffectAndTheOpenLookComeAfterTheirOwnTimes) {
  cCaveWithKey* cave = LoadCaves()[0];
  ASSERT_TRUE(Order(*cave));
  Arrive(*cave);
  EXPECT_EQ(Own(kEventProgressWorkStarted).back().value1, 1500);
  EXPECT_EQ(StepUntil([&] {
              return std::find(EffectNames().begin(), EffectNames().end(), "CaveDust") !=
                     EffectNames().end();
            }),
            cCaveWithKey::kOpenMs);
  EXPECT_EQ(cave->GetCurrentAnimation(), 0);
  // The fade's first step is the step the opening effect came in.
  EXPECT_EQ(StepUntil([&] { return cave->GetCurrentAnimation() == 1; }),
            cCaveWithKey::kFadeMs - 25);
  EXPECT_FALSE(cave->IsObstacle());
}

// The glow's point is kept as the map gave it: a zero coordinate means the
// cave's own point, in the saved record as in the map. A record cut short
// before the point still saves bytes that reload as the same bytes.
TEST_F(CaveTest, TheGlowPointSavesAsTheMapGaveItAndACutRecordReloadsTheSame) {
  const auto save = [](cCaveWithKey& cave) {
    BinWriter writer;
    cave.SaveBinary(writer);
    return writer.Bytes();
  };
  // Read as the factory reads a record: type and subType, then the class's own.
  const auto reload = [&](const std::vector<uint8_t>& bytes, bool* ok) {
    BinReader reader;
    reader.Assign(bytes.data(), bytes.size());
    Map::ObjectPtr cave = Map::MakeMapObject<cCaveWithKey>(nullptr);
    cave->SetType(reader.ReadString());
    cave->SetSubType(reader.ReadString());
    *ok = cave->LoadBinary(reader);
    return save(static_cast<cCaveWithKey&>(*cave));
  };
  Write("map.ini", Heart("Cave1", "cave", "flashX=0\nflashY=370\n", 100, 400));
  cCaveWithKey* cave = Load<cCaveWithKey>("", "Cave1");
  ASSERT_NE(cave, nullptr);
  EXPECT_EQ(cave->effects[1]->GetPosition().x, 100.0f);
  EXPECT_EQ(cave->effects[1]->GetPosition().y, 400.0f);
  const std::vector<uint8_t> whole = save(*cave);
  bool ok = false;
  EXPECT_EQ(reload(whole, &ok), whole);
  EXPECT_TRUE(ok);
  for (size_t cut : {whole.size() - 60, whole.size() / 2, size_t{8}}) {
    SCOPED_TRACE(cut);
    const std::vector<uint8_t> once =
        reload(std::vector<uint8_t>(whole.begin(), whole.begin() + cut), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(reload(once, &ok), once);
  }
}

class ChestTest : public HeartsTest {
 protected:
  cChestHeart* LoadChest(int openingMs = 1000) {
    return Load<cChestHeart>(
        Heart("Chest1", "ChestHeart",
              "soundKey=Chest\nPerson_Get_Resource_Time=" + std::to_string(openingMs) + "\n"),
        "Chest1");
  }
  static void KeyHome() { SendGameEvent(GameEvent(kEventKeyCargoHome)); }
};

TEST_F(ChestTest, OrdersBeforeTheKeyIsHomeFindItLocked) {
  cChestHeart* chest = LoadChest();
  ASSERT_TRUE(Order(*chest));
  EXPECT_EQ(chest->operation.kind, kOperationRepair);
  const int32_t worker = FirstWorker(*chest);
  Arrive(*chest);
  EXPECT_EQ(Own(kEventHeartChestOpened).size(), 1u);
  ASSERT_GE(StepUntil([&] { return chest->operation.state == Game::PersonOperation::kIdle; }), 0);
  EXPECT_TRUE(Worker(worker).waiting);
  EXPECT_TRUE(chest->closed);
  EXPECT_EQ(chest->GetCurrentAnimation(), 0);
  EXPECT_TRUE(queue.ids.empty());
}

// The opening work may end before the chest stands open or long after;
// either way its worker is let go and the heart counted once.
TEST_F(ChestTest, UnlockedItOpensAndAQueuedShortOperationTakesTheHeartOnce) {
  for (const int openingMs : {100, 3000}) {
    SCOPED_TRACE(openingMs);
    map_->Teardown();
    journal->events.clear();
    queue.ids.clear();
    cChestHeart* chest = LoadChest(openingMs);
    KeyHome();
    ASSERT_TRUE(Order(*chest));
    EXPECT_EQ(chest->operation.kind, kOperationGetResource);
    const int32_t opener = FirstWorker(*chest);
    Arrive(*chest);
    EXPECT_EQ(chest->GetCurrentAnimation(), 1);
    ASSERT_EQ(StepUntil([&] { return !chest->closed; }), 200);
    EXPECT_EQ(chest->GetCurrentAnimation(), 2);
    EXPECT_FALSE(chest->IsObstacle());
    const int32_t queued = StepUntil([&] { return !queue.ids.empty(); });
    // Let go once the chest has stood open 1200 ms, or the step after the
    // opening work ends when that comes later.
    EXPECT_EQ(queued, std::max(cChestHeart::kOpenWaitMs, openingMs - 200 + 25));
    EXPECT_TRUE(Worker(opener).waiting);
    EXPECT_FALSE(Worker(opener).sentHome);
    EXPECT_EQ(queue.ids, std::vector<int32_t>{chest->GetId()});
    EXPECT_TRUE(Events(kEventHeartPicked).empty());

    chest->CallWorkers();
    const int32_t taker = FirstWorker(*chest);
    Arrive(*chest);
    EXPECT_EQ(Worker(taker).goods, GetNameId("heart"));
    EXPECT_EQ(effects.back().name, "ResourceCollecting");
    EXPECT_EQ(effects.back().durationMs, cChestHeart::kTakeMs);
    ASSERT_GE(StepUntil([&] { return !Events(kEventHeartPicked).empty(); }), 0);
    EXPECT_TRUE(Worker(taker).sentHome);
    EXPECT_FALSE(chest->HasFlag(Map::kFlagClickable));
    EXPECT_EQ(StepUntil([&] { return chest->GetCurrentAnimation() == 3; }), 175);
    Step(5000);
    EXPECT_EQ(Events(kEventHeartPicked).size(), 1u);
    EXPECT_EQ(chest->operation.state, Game::PersonOperation::kIdle);
  }
}

class IceHeartTest : public HeartsTest {
 protected:
  cIceHeart* LoadIce() { return Load<cIceHeart>(Heart("Ice1", "IceHeart"), "Ice1"); }
  static void Fireball(const char* tag) {
    GameEvent fireball(kEventEvilSmokeCast);
    fireball.tag = GetNameId(tag);
    SendGameEvent(fireball);
  }
};

TEST_F(IceHeartTest, AFireballNamingItFreezesItOthersDoNot) {
  cIceHeart* ice = LoadIce();
  EXPECT_EQ(ice->GetCurrentAnimation(), 1);
  EXPECT_TRUE(ice->frozen);
  EXPECT_STREQ(ice->effects[0]->GetName(), "IceHeart");
  EXPECT_STREQ(ice->effects[1]->GetName(), "Heart");
  Fireball("Ice2");
  EXPECT_EQ(ice->GetCurrentAnimation(), 1);
  EXPECT_TRUE(effects.empty());
  Fireball("Ice1");
  EXPECT_EQ(ice->GetCurrentAnimation(), 0);
  EXPECT_EQ(EffectNames(), std::vector<std::string>{"HeartFreezing"});
  EXPECT_EQ(effects[0].layer, 5);
  // The ice closes over the heart: both looks drawn, the ice fading in.
  Step(500);
  EXPECT_EQ(DrawnVertices([&] { map_->Draw(); }).size(), 8u);
  Step(500);
  EXPECT_FALSE(ice->freezeFade);
}

TEST_F(IceHeartTest, BlownFreedAndTakenByAQueuedOperationThenItFadesAway) {
  cIceHeart* ice = LoadIce();
  ASSERT_TRUE(Order(*ice));
  const int32_t breaker = FirstWorker(*ice);
  Arrive(*ice);
  EXPECT_EQ(StepUntil([&] { return ice->GetCurrentAnimation() == 1 && !ice->IsObstacle(); }), 350);
  EXPECT_EQ(EffectNames(), std::vector<std::string>{"IceHeart_blow"});
  ASSERT_GE(StepUntil([&] { return !ice->frozen; }), 0);
  EXPECT_EQ(StepUntil([&] { return !queue.ids.empty(); }), cIceHeart::kReleaseMs);
  EXPECT_TRUE(Worker(breaker).waiting);
  EXPECT_EQ(ice->operation.state, Game::PersonOperation::kRequested);

  // A fireball now shows the frost again but covers nothing.
  Fireball("Ice1");
  EXPECT_EQ(ice->GetCurrentAnimation(), 0);
  EXPECT_FALSE(ice->frozen);

  ice->CallWorkers();
  const int32_t taker = FirstWorker(*ice);
  Arrive(*ice);
  EXPECT_EQ(Worker(taker).goods, GetNameId("heart"));
  EXPECT_EQ(effects.back().durationMs, cIceHeart::kTakeMs);
  ASSERT_GE(StepUntil([&] { return !Events(kEventHeartPicked).empty(); }), 0);
  EXPECT_TRUE(Worker(taker).sentHome);
  const int32_t id = ice->GetId();
  EXPECT_EQ(StepUntil([&] { return map_->FindById(id) == nullptr; }), 1000);
  EXPECT_EQ(Events(kEventHeartPicked).size(), 1u);
}

}  // namespace
