// Map effects and the evil smoke: spawned effects and their ids, the life
// of an effect (duration, waiting for event 188, the fog, deletion, the
// pickups that stop one), the smoke's one report when it has gone, and the
// records in map.ini and map.bin.
#include <gtest/gtest.h>

#include <string>

#include "effects_fixture.h"
#include "engine/anim/fx/simple_pyro.h"
#include "engine/core/ini_cache.h"
#include "game/objects/effects/map_effect.h"
#include "game/rules/bin_stream.h"

namespace effects_test {
namespace {

using FxManager::cSimplePyro;
using Map::cEffect;
using Map::cEvilSmoke;

int32_t EffId(int n) {
  return static_cast<int32_t>(GetNameId(("eff" + std::to_string(n)).c_str()));
}

TEST_F(EffectsTest, ASpawnedEffectStopsAtTheEndOfItsDurationAndGoesWithItsLastParticle) {
  auto* effect = static_cast<cEffect*>(SpawnMapEffect("Stream", 4, 1500, {300, 200}));
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetLayer(), 4);
  EXPECT_EQ(effect->GetIntPosition(), (IntPair{300, 200}));
  EXPECT_FALSE(effect->HasFlag(Map::kFlagSaveable));
  EXPECT_TRUE(GetGameEventManager()->IsSubscribed(kEventFeatherPicked, effect));
  EXPECT_TRUE(GetGameEventManager()->IsSubscribed(kEventBerriesPicked, effect));
  EXPECT_FALSE(GetGameEventManager()->IsSubscribed(kEventEvilSmokeCast, effect));
  ASSERT_NE(effect->Effect(), nullptr);
  EXPECT_EQ(effect->Effect()->GetPosition().x, 300.0f);

  Step(59);
  EXPECT_EQ(effect->Effect()->GetState(), cSimplePyro::kRunning);
  Step();  // 1500 ms
  EXPECT_EQ(effect->Effect()->GetState(), cSimplePyro::kStopping);
  // The particles of one second die out; the map then removes the effect.
  const int more = StepUntil([&] { return !InMap(effect); }, 200);
  EXPECT_GE(more, 30);
  EXPECT_LE(more, 45);
}

TEST_F(EffectsTest, SpawnedEffectsTakeEffIdsThatNoObjectHas) {
  cMap& map = *GetMap();
  EXPECT_EQ(SpawnMapEffect("Puff", 0, 0, {10, 10})->GetId(), EffId(0));
  EXPECT_EQ(SpawnMapEffect("Puff", 0, 0, {10, 10})->GetId(), EffId(1));
  // An object with the id of "eff2": the number is skipped.
  map.AddObject(map_test::MakeTest(EffId(2)));
  Map::cObject* third = SpawnMapEffect("Puff", 0, 0, {10, 10});
  EXPECT_EQ(third->GetId(), EffId(3));
  EXPECT_EQ(map.FindById(EffId(3)), third);
  // A new run of the game counts from "eff0" again, past the ids in use.
  cEffect::ResetSpawnedIds();
  EXPECT_EQ(SpawnMapEffect("Puff", 0, 0, {10, 10})->GetId(), EffId(4));
  // Neither a name nor an effect class: nothing.
  EXPECT_EQ(SpawnMapEffect("", 0, 0, {10, 10}), nullptr);
}

TEST_F(EffectsTest, AnEffectWaitsForEvent188NamingItsTag) {
  auto* effect = LoadSection<cEffect>(
      "[Smoke1]\ntype=fx\nsubType=mapeffect\nx=100\ny=120\neffectname=Stream\nstartOnEffect=1\n",
      "Smoke1");
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->StartsOnEffect());
  Step(100);
  EXPECT_TRUE(InMap(effect));
  EXPECT_EQ(effect->Effect()->GetState(), cSimplePyro::kIdle);

  GameEvent cast(kEventEvilSmokeCast);
  cast.tag = GetNameId("Smoke2");
  SendGameEvent(cast);
  EXPECT_EQ(effect->Effect()->GetState(), cSimplePyro::kIdle);
  cast.tag = GetNameId("Smoke1");
  SendGameEvent(cast);
  EXPECT_EQ(effect->Effect()->GetState(), cSimplePyro::kRunning);
  EXPECT_FALSE(effect->StartsOnEffect());
  // It runs until it ends by itself: the stream never does.
  Step(200);
  EXPECT_TRUE(InMap(effect));
  EXPECT_EQ(effect->Effect()->GetState(), cSimplePyro::kRunning);
}

TEST_F(EffectsTest, DeletionLetsTheParticlesDieOutOrGoesAtOnce) {
  struct Case {
    const char* what;
    const char* keys;
    int maxSteps;  // steps until the map has removed it
  };
  // A running effect is over 2 s after its start at the soonest (its
  // particles live 1 s).
  const Case cases[] = {
      {"running", "effectname=Stream\n", 75},
      {"without effect", "effectname=\n", 1},
      // It never started: nothing to wait for (it used to stay for ever).
      {"waiting for its event", "effectname=Stream\nstartOnEffect=1\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* effect = LoadSection<cEffect>(
        std::string("[E]\ntype=fx\nsubType=mapeffect\nx=50\ny=50\n") + c.keys, "E");
    ASSERT_NE(effect, nullptr);
    Step(10);
    EXPECT_TRUE(InMap(effect));
    Journal journal({kEventObjectDeleted});
    effect->Delete();
    if (c.maxSteps > 1) {
      Step();
      EXPECT_TRUE(InMap(effect));
      EXPECT_EQ(effect->Effect()->GetState(), cSimplePyro::kStopping);
    }
    const int steps = StepUntil([&] { return !InMap(effect); }, 200);
    EXPECT_GE(steps, 0);
    EXPECT_LE(steps, c.maxSteps);
    EXPECT_TRUE(journal.events.empty());  // an effect posts no removal
  }
}

TEST_F(EffectsTest, AnEffectWithoutNameStaysUntilDeleted) {
  auto* effect = LoadSection<cEffect>("[E]\ntype=fx\nsubType=mapeffect\nx=50\ny=50\n", "E");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->Effect(), nullptr);
  Step(200);
  EXPECT_TRUE(InMap(effect));
}

TEST_F(EffectsTest, AnEffectThatDeletesOutsideTheFogStopsOnceItsSpotIsClear) {
  FogAllButAround({600, 400});
  auto* fogged = LoadSection<cEffect>(
      "[A]\ntype=fx\nsubType=mapeffect\nx=200\ny=200\neffectname=Stream\nDeleteOutsideFog=1\n",
      "A");
  auto* clear = LoadSection<cEffect>(
      "[B]\ntype=fx\nsubType=mapeffect\nx=600\ny=400\neffectname=Stream\nDeleteOutsideFog=1\n",
      "B");
  auto* plain = LoadSection<cEffect>(
      "[C]\ntype=fx\nsubType=mapeffect\nx=600\ny=400\neffectname=Stream\n", "C");
  ASSERT_TRUE(fogged && clear && plain);
  Step();
  EXPECT_EQ(fogged->Effect()->GetState(), cSimplePyro::kRunning);
  EXPECT_EQ(clear->Effect()->GetState(), cSimplePyro::kStopping);
  EXPECT_EQ(plain->Effect()->GetState(), cSimplePyro::kRunning);
  // The fog lifts from the first spot too.
  GetFog()->RevealEllipse(true, {200, 200}, 60, 60);
  Step();
  EXPECT_EQ(fogged->Effect()->GetState(), cSimplePyro::kStopping);
  EXPECT_GE(StepUntil([&] { return !InMap(fogged) && !InMap(clear); }, 200), 0);
  EXPECT_TRUE(InMap(plain));
}

TEST_F(EffectsTest, PickupsStopTheirOwnEffects) {
  Map::cObject* quill = SpawnMapEffect("Quill", 0, 0, {100, 100});
  Map::cObject* berry = SpawnMapEffect("Berry", 0, 0, {200, 210});
  Map::cObject* otherBerry = SpawnMapEffect("Berry", 0, 0, {300, 310});
  Map::cObject* stream = SpawnMapEffect("Stream", 0, 0, {100, 100});
  const auto state = [](Map::cObject* object) {
    return static_cast<cEffect*>(object)->Effect()->GetState();
  };
  SendGameEvent(GameEvent(kEventFeatherPicked));
  GameEvent picked(kEventBerriesPicked);
  picked.x = 200;
  picked.y = 210;
  SendGameEvent(picked);
  EXPECT_EQ(state(quill), cSimplePyro::kStopping);
  EXPECT_EQ(state(berry), cSimplePyro::kStopping);
  EXPECT_EQ(state(otherBerry), cSimplePyro::kRunning);
  EXPECT_EQ(state(stream), cSimplePyro::kRunning);
}

TEST_F(EffectsTest, TheEvilSmokeReportsOnceThatItHasGoneAndStays) {
  auto* smoke = LoadSection<cEvilSmoke>(
      "[Exit]\ntype=fx\nsubType=evilsmoke\nx=900\ny=600\neffectname=Stream\n", "Exit");
  ASSERT_NE(smoke, nullptr);
  Journal journal({kEventEvilSmokeVanished});
  Step(100);
  EXPECT_TRUE(journal.events.empty());
  SendGameEvent(GameEvent(kEventAllTasksDone));
  EXPECT_EQ(smoke->Effect()->GetState(), cSimplePyro::kStopping);
  ASSERT_GE(StepUntil([&] { return !journal.events.empty(); }, 200), 30);
  EXPECT_EQ(journal.events[0].tag, GetNameId("Exit"));
  // Each report sends the workers on their way again: one only.
  Step(100);
  EXPECT_EQ(journal.Count(kEventEvilSmokeVanished), 1);
  EXPECT_TRUE(InMap(smoke));
}

TEST_F(EffectsTest, AWaitingEvilSmokeReportsNothing) {
  auto* smoke = LoadSection<cEvilSmoke>(
      "[Exit]\ntype=fx\nsubType=evilsmoke\nx=900\ny=600\neffectname=Stream\nstartOnEffect=1\n",
      "Exit");
  ASSERT_NE(smoke, nullptr);
  Journal journal({kEventEvilSmokeVanished});
  SendGameEvent(GameEvent(kEventAllTasksDone));
  Step(100);
  EXPECT_TRUE(journal.events.empty());
  // Deleted, it goes without a report.
  GameEvent cast(kEventEvilSmokeCast);
  cast.tag = GetNameId("Exit");
  SendGameEvent(cast);
  Step(10);
  smoke->Delete();
  EXPECT_GE(StepUntil([&] { return !InMap(smoke); }, 200), 0);
  EXPECT_TRUE(journal.events.empty());
}

TEST_F(EffectsTest, RecordsRoundTripThroughBothFiles) {
  auto* effect = LoadSection<cEffect>(
      "[Glow]\ntype=fx\nsubType=mapeffect\nx=40\ny=50\nlayer=3\neffectname=Stream\n"
      "startOnEffect=1\nDeleteOutsideFog=1\n",
      "Glow");
  ASSERT_NE(effect, nullptr);
  BinWriter first;
  effect->SaveBinary(first);

  // The binary record loads into a new effect that saves the same bytes.
  BinReader reader;
  reader.Assign(first.Bytes().data(), first.Bytes().size());
  cEffect copy;
  copy.SetType(reader.ReadString());
  copy.SetSubType(reader.ReadString());
  ASSERT_TRUE(copy.LoadBinary(reader));
  EXPECT_EQ(reader.Remaining(), 0);
  EXPECT_EQ(copy.EffectName(), "Stream");
  EXPECT_TRUE(copy.StartsOnEffect());
  EXPECT_TRUE(copy.DeletesOutsideFog());
  BinWriter second;
  copy.SaveBinary(second);
  EXPECT_EQ(second.Bytes(), first.Bytes());

  // A record cut short fails.
  for (size_t cut : {first.Bytes().size() - 1, first.Bytes().size() - 5}) {
    BinReader shortReader;
    shortReader.Assign(first.Bytes().data(), cut);
    cEffect broken;
    shortReader.ReadString();
    shortReader.ReadString();
    EXPECT_FALSE(broken.LoadBinary(shortReader)) << cut;
  }

  // The section written back reads as the same effect.
  effect->SaveToIni("saved.ini");
  SaveIniIfLoaded("saved.ini");
  ClearIniCache();
  cEffect fromIni;
  ASSERT_TRUE(fromIni.LoadFromIni("saved.ini", "Glow"));
  BinWriter third;
  fromIni.SetType("fx");
  fromIni.SetSubType("mapeffect");
  fromIni.SetTag("Glow");
  fromIni.SaveBinary(third);
  EXPECT_EQ(third.Bytes(), first.Bytes());
}

TEST_F(EffectsTest, AnEffectClonedFromATemplateKeepsItsClassAndRuns) {
  auto* smoke = LoadSection<cEvilSmoke>(
      "[T]\ntype=fx\nsubType=evilsmoke\nx=10\ny=20\neffectname=Stream\nDeleteOutsideFog=1\n", "T");
  ASSERT_NE(smoke, nullptr);
  Map::ObjectPtr copy = smoke->Clone();
  auto* clone = dynamic_cast<cEvilSmoke*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->HasFlag(Map::kFlagHeapOwned));
  EXPECT_TRUE(clone->DeletesOutsideFog());
  ASSERT_NE(clone->Effect(), nullptr);
  EXPECT_NE(clone->Effect(), smoke->Effect());
  EXPECT_EQ(clone->Effect()->GetState(), cSimplePyro::kRunning);
  clone->SetPosition(70, 80);
  EXPECT_EQ(clone->Effect()->GetPosition().x, 70.0f);
}

}  // namespace
}  // namespace effects_test
