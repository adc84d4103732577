// The elemental brothers: the casters' order, cast timeline and single
// event; the water brother locked until the dome falls, his rain and his
// darkness; the idle variants from the logged stream; the fire brother
// freed from captivity, ignoring clicks once free, and handing torches to
// the ice objects' jobs one at a time, by id.
#include "game/objects/level/brothers/event_npcs.h"

#include <algorithm>

#include "brothers_fixture.h"
#include "game/objects/together/ice_figures.h"
#include "game/rules/bin_stream.h"

namespace brothers_test {
namespace {

using EventNpcTest = BrothersTest;

// One row for each brother whose cast needs no unlocking. The whole scenario runs once per row, so
// the rows hold what may differ: the names, the event and the strength of the shake, 15 for stone
// and 0 for air.
struct CasterCase {
  const char* type;
  int event;
  const char* castEffect;
  const char* hitEffect;
  int32_t shake;
};

// Follows one order from refusal to the cast's end. MsUntil counts from where the last wait
// stopped, so the waits of 400, 1000 and 200 ms after the arrival add up to the 1600 ms checked as
// the repair time.
TEST_F(EventNpcTest, StoneAndAirBrothersCastOnceAfterTheWorkerArrives) {
  for (const CasterCase& c :
       {CasterCase{"stonebrother", kEventStoneBrotherCast, "StoneBrotherCast",
                   "StoneBrotherCastHit", 15},
        CasterCase{"airbrother", kEventAirBrotherCast, "AirBrotherCast", "AirBrotherCastHit", 0}}) {
    SCOPED_TRACE(c.type);
    // Each row needs a level of its own: the waits below count spawned effects from none, and
    // effects left by the row before would end them at once.
    StartLevel();
    workers.homeId = AddPlain("building", "barn", 100, 600)->GetId();
    // The data's time counts for nothing: the cast sets it.
    LoadMap(Section("B", c.type, "Person_Repair_Time=99999\nPerson_Repair_Time_Food=4\n"));
    auto* brother = Tagged<Map::cEventNPC>("B");
    ASSERT_NE(brother, nullptr);
    // walk 400 ms + glow 200 ms + 1000 ms.
    EXPECT_EQ(brother->operationTimes.GetTime(kOperationRepair), 1600);

    // One short of the price of 4: a refused order must leave the 3 as they are. With 50 in store
    // the same order leaves 46.
    store_->amounts[kResourceFood] = 3;
    EXPECT_FALSE(Order(*brother));
    EXPECT_EQ(store_->amounts[kResourceFood], 3);
    store_->amounts[kResourceFood] = 50;
    // The journal opens before the accepted order, so finding it empty afterwards shows that
    // paying and calling a worker do not send the event.
    rules_fixture::EventJournal journal({c.event});
    ASSERT_TRUE(Order(*brother));
    EXPECT_EQ(store_->amounts[kResourceFood], 46);
    EXPECT_TRUE(journal.events.empty());

    ArriveAll(*brother);
    // The flag drops on arrival, not at the end of the cast, and is checked again at the end
    // because the brother must stay unclickable.
    EXPECT_FALSE(brother->HasFlag(Map::kFlagClickable));
    EXPECT_EQ(brother->GetCurrentAnimation(), Map::cEventNPC::kAnimCast);
    EXPECT_EQ(MsUntil([&] { return SpawnedEffects().size() == 1; }), 400);
    EXPECT_EQ(MsUntil([&] { return SpawnedEffects().size() == 2; }), 1000);
    EXPECT_EQ(SpawnedEffects(), (std::vector<std::string>{c.castEffect, c.hitEffect}));
    EXPECT_EQ(MsUntil([&] { return !journal.events.empty(); }), 200);
    // Read in the very step that brought the event, before later steps can change the amplitude.
    EXPECT_EQ(map_->ShakeAmplitude(), c.shake);

    // 5000 ms is longer than three casts of 1600 ms, so a cast that repeated itself would show up
    // as a second event.
    StepMs(5000);
    EXPECT_EQ(journal.events.size(), 1u);
    EXPECT_EQ(brother->operation.state, Game::PersonOperation::kIdle);
    EXPECT_FALSE(brother->HasFlag(Map::kFlagClickable));
  }
}

// No dome is loaded here: the test sends the dome's event itself, which keeps the brother's lock
// apart from the dome's own behaviour.
TEST_F(EventNpcTest, TheWaterBrotherWaitsForTheDomeThenRainsAndDarkens) {
  LoadMap(Section("W", "waterbrother", "Person_Repair_Time=1000\n"));
  auto* brother = Tagged<Map::cWaterBrother>("W");
  ASSERT_NE(brother, nullptr);
  // Locked does not mean unclickable: he takes the click, has a hint to show, and refuses the
  // order without leaving the idle state.
  EXPECT_TRUE(brother->HasFlag(Map::kFlagClickable));
  EXPECT_STREQ(brother->GetWaitingHint(), "#WATERBROTHER_HINT_TOTEMS");
  EXPECT_FALSE(Order(*brother));
  EXPECT_EQ(brother->operation.state, Game::PersonOperation::kIdle);

  SendGameEvent(GameEvent(kEventDomeChanged));
  EXPECT_EQ(brother->GetWaitingHint(), nullptr);
  // The 1000 in the section does not hold; the cast's own 6000 ms does, and the rain's duration
  // and the event's time below agree with it.
  EXPECT_EQ(brother->operationTimes.GetTime(kOperationRepair), 6000);
  ASSERT_TRUE(Order(*brother));
  rules_fixture::EventJournal journal({kEventWaterBrotherCast});
  ArriveAll(*brother);

  // Two rains over the whole screen, above every object, for the cast.
  int rains = 0;
  // The rains are looked up among the map's objects because their layer, position and duration are
  // checked, not just their names. At this moment they are the only effects there, so each one
  // found must be a rain.
  for (int32_t i = 0; i < map_->Count(); ++i)
    if (auto* rain = dynamic_cast<together_test::NotedEffect*>(map_->ObjectAt(i))) {
      ++rains;
      EXPECT_STREQ(rain->GetTagName(), "Rain");
      EXPECT_EQ(rain->GetLayer(), 100);
      EXPECT_EQ(rain->GetIntPosition(), (IntPair{512, 0}));
      EXPECT_EQ(rain->duration, 6000);
    }
  EXPECT_EQ(rains, 2);

  // Minus one means not seen yet, so only the first sighting is kept. Nothing steps between the
  // arrival and the loop, so the times count from the arrival. The loop runs 1000 ms past the
  // event at 6000, which leaves room to see the darkness gone and the stage idle again.
  int32_t darkest = 0, hitMs = -1, eventMs = -1;
  for (int32_t ms = 25; ms <= 7000; ms += 25) {
    Step();
    darkest = std::max(darkest, brother->DarknessAlpha());
    // Checked at every step, so that together with the peak below it proves the darkness reaches
    // 100 and never passes it.
    EXPECT_LE(brother->DarknessAlpha(), 100);
    if (hitMs < 0 && brother->GetCurrentAnimation() == Map::cEventNPC::kAnimCastHit) hitMs = ms;
    if (eventMs < 0 && !journal.events.empty()) eventMs = ms;
  }
  EXPECT_EQ(darkest, 100);
  EXPECT_EQ(hitMs, 4000);
  EXPECT_EQ(eventMs, 6000);
  EXPECT_EQ(journal.events.size(), 1u);
  EXPECT_EQ(brother->stage, Map::cWaterBrother::kIdle);
  EXPECT_EQ(brother->DarknessAlpha(), 0);
  std::vector<std::string> effects = SpawnedEffects();
  // Sorted because only the set of effects matters here, not the order in which they were spawned.
  std::sort(effects.begin(), effects.end());
  EXPECT_EQ(effects,
            (std::vector<std::string>{"Rain", "Rain", "WaterBrotherCast", "WaterBrotherCastHit"}));
}

TEST_F(EventNpcTest, IdleVariantsComeFromTheLoggedStream) {
  // The seed is set twice: first to learn the next two periods, then to let the brother draw the
  // same two. This holds only while nothing else draws between loading and the end of the variant;
  // an extra draw there would shift the numbers.
  Random::Init(77);
  const int first = Random::getPeriod(10000, 20000);
  const int second = Random::getPeriod(10000, 20000);
  Random::Init(77);
  LoadMap(Section("B", "stonebrother"));
  auto* brother = Tagged<Map::cEventNPC>("B");
  ASSERT_NE(brother, nullptr);
  EXPECT_EQ(brother->idleTimer.period, first);
  // The limit counts steps, not milliseconds: 1000 steps of 25 ms give 25000 ms, enough for the
  // longest period of 20000.
  const int32_t variantMs = MsUntil(
      [&] { return brother->GetCurrentAnimation() == Map::cEventNPC::kAnimIdleVariant; }, 1000);
  // Time moves in 25 ms steps, so a period that ends between two steps is seen at the later one. A
  // period of 12340 would be seen at 12350, which is within the 25 ms allowed.
  EXPECT_GE(variantMs, first);
  EXPECT_LT(variantMs, first + 25);
  // The variant plays its 400 ms (its timer starts in the step that shows it).
  const int32_t shownMs =
      MsUntil([&] { return brother->GetCurrentAnimation() == Map::cEventNPC::kAnimIdle; });
  EXPECT_GE(shownMs, 375);
  EXPECT_LE(shownMs, 400);
  // The next period is drawn once the variant is over, and it must be the second number of the
  // stream.
  EXPECT_EQ(brother->idleTimer.period, second);
}

// Runs the freeing at normal speed and under the bonus: 3000 ms of work become 3000 / 2 = 1500.
// The price of 5 gold is the same in both passes.
TEST_F(EventNpcTest, ACaptiveFireBrotherIsFreedWithDialog44InHalfTheTimeUnderTheBonus) {
  for (const float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    StartLevel();
    workers.homeId = AddPlain("building", "barn", 100, 600)->GetId();
    LoadMap(Section("F", "firebrother",
                    "showDialog=1\nworkerType=Warrior\nPerson_Repair_Time=3000\n"
                    "Person_Repair_Time_Gold=5\n"));
    auto* brother = Tagged<Map::cFireBrother>("F");
    ASSERT_NE(brother, nullptr);
    EXPECT_EQ(brother->state, Map::cFireBrother::kCaptive);
    EXPECT_FALSE(brother->IsReadyForJob());
    // Sent before the order, so that the whole of the work runs at the doubled speed.
    if (speed == 2.0f) SendGameEvent(GameEvent(kEventActivateFastOperationsBonus));

    rules_fixture::EventJournal journal({kEventOpenDialog});
    ASSERT_TRUE(Order(*brother));
    EXPECT_EQ(store_->amounts[kResourceGold], 45);
    ArriveAll(*brother);
    ASSERT_EQ(journal.events.size(), 1u);
    EXPECT_EQ(journal.events[0].value1, 44);
    EXPECT_EQ(MsUntil([&] { return brother->state == Map::cFireBrother::kFree; }),
              static_cast<int32_t>(3000 / speed));
    EXPECT_FALSE(brother->HasFlag(Map::kFlagClickable));
    // The Warrior asked for in the section counts for the freeing alone; once free, the brother
    // asks for no particular type.
    EXPECT_EQ(brother->workerType, 0u);
    EXPECT_TRUE(brother->IsReadyForJob());

    // Free, a click on him is neither taken nor refused.
    Step();
    const int32_t gold = store_->amounts[kResourceGold];
    // A false result alone would also fit a refusal, so the refusal count, the queue, the gold and
    // the journal are each checked to be untouched.
    EXPECT_FALSE(brother->RequestOperation(true));
    EXPECT_EQ(brother->refusalCount, 0);
    EXPECT_TRUE(served.ids.empty());
    EXPECT_EQ(store_->amounts[kResourceGold], gold);
    EXPECT_EQ(journal.events.size(), 1u);
    // The next pass expects 45 gold again, so the 5 spent in this one are put back.
    store_->amounts = {{0, 50, 50, 50}};
  }
}

// The stones differ only in their tag. Each costs 2 food, so the store tells how many jobs have
// been paid: 48 after one, 46 after two.
std::string Stone(const char* tag) {
  return std::string("[") + tag +
         "]\ntype=icestone\nsubType=icestone\nx=600\ny=300\nanim0=walk\nanim1=walk\nanim2=glow\n"
         "Person_Repair_Time_Food=2\n";
}

// Covers the hand-over between two jobs: a job leaves the pending list when it is paid for, and
// its stone gets the worker only when the torch is ready.
TEST_F(EventNpcTest, TheFireBrotherServesIceJobsInOrderOneTorchAtATime) {
  LoadMap(Section("F", "firebrother", "Person_Get_Resource_Time=2000\n") + Stone("S1") +
          Stone("S2"));
  auto* brother = Tagged<Map::cFireBrother>("F");
  auto* s1 = Tagged<Map::cIceStone>("S1");
  auto* s2 = Tagged<Map::cIceStone>("S2");
  ASSERT_TRUE(brother && s1 && s2);
  ASSERT_EQ(Map::FindFireBrother(), static_cast<IIceThawer*>(brother));
  // The stones answer false although the click worked: they start nothing themselves and only
  // leave their ids with the brother, in the order of the clicks.
  EXPECT_FALSE(s1->RequestOperation(true));
  EXPECT_FALSE(s2->RequestOperation(true));
  EXPECT_EQ(brother->pendingJobs, (std::vector<int32_t>{s1->GetId(), s2->GetId()}));

  // The first job: its cost paid, a worker called to the brother.
  Step();
  EXPECT_TRUE(brother->busy);
  EXPECT_EQ(brother->pendingJobs, std::vector<int32_t>{s2->GetId()});
  EXPECT_EQ(store_->amounts[kResourceFood], 48);
  EXPECT_EQ(served.ids, std::vector<int32_t>{brother->GetId()});
  ServeQueue();
  ASSERT_EQ(brother->operation.workers.Count(), 1);
  // Kept because the worker who fetched the torch must be the very one preset for S1 later.
  const int32_t first = brother->operation.workers.At(0);
  ArriveAll(*brother);
  EXPECT_EQ(brother->GetCurrentAnimation(), Map::cFireBrother::kAnimTorch);
  // The second waits while the torch is handed.
  StepMs(1000);
  // Halfway through the 2000 ms S2 is still unpaid, since the brother charges for a job when he
  // takes it up.
  EXPECT_EQ(store_->amounts[kResourceFood], 48);

  // The torch goes to the first job once the record has stopped and kept
  // its worker (two steps after the work's end); the second job is served
  // in that same step.
  EXPECT_EQ(MsUntil([&] { return s1->operation.presetWorker != -1; }), 1000 + 2 * 25);
  EXPECT_EQ(s1->operation.presetWorker, first);
  EXPECT_EQ(s1->operation.state, Game::PersonOperation::kRequested);
  EXPECT_EQ(store_->amounts[kResourceFood], 46);
  EXPECT_TRUE(brother->pendingJobs.empty());
  EXPECT_EQ(brother->servedJobs, std::vector<int32_t>{s2->GetId()});
  // S1's request stands before the brother's own new one, so the torch-bearer's job is served
  // ahead of the next torch.
  EXPECT_EQ(served.ids, (std::vector<int32_t>{s1->GetId(), brother->GetId()}));
  ServeQueue();
  ArriveAll(*brother);
  ASSERT_TRUE(StepUntil([&] { return !brother->busy; }, 100));
  EXPECT_NE(s2->operation.presetWorker, -1);
  // The first worker is still bound to S1, so the second torch must come from somebody else.
  EXPECT_NE(s2->operation.presetWorker, first);
  EXPECT_EQ(s2->operation.state, Game::PersonOperation::kRequested);
}

// The two stones are lost at different stages. S1 is already paid for and gets its 2 food back, 48
// to 50; S2 is still pending and is dropped without being charged.
TEST_F(EventNpcTest, JobsGoneFromTheMapAreSkippedOrRefunded) {
  LoadMap(Section("F", "firebrother", "Person_Get_Resource_Time=500\n") + Stone("S1") +
          Stone("S2"));
  auto* brother = Tagged<Map::cFireBrother>("F");
  auto* s1 = Tagged<Map::cIceStone>("S1");
  auto* s2 = Tagged<Map::cIceStone>("S2");
  ASSERT_TRUE(brother && s1 && s2);
  s1->RequestOperation(true);
  s2->RequestOperation(true);
  Step();
  ServeQueue();
  ArriveAll(*brother);
  EXPECT_EQ(store_->amounts[kResourceFood], 48);
  // Both go while the first one's torch is handed.
  s1->Delete();
  s2->Delete();
  ASSERT_TRUE(StepUntil([&] { return !brother->busy && brother->pendingJobs.empty(); }, 100));
  // As long as one whole torch, so a late charge or a second refund would still be caught by the
  // checks below.
  StepMs(500);
  EXPECT_EQ(store_->amounts[kResourceFood], 50);
  EXPECT_FALSE(brother->busy);
  EXPECT_TRUE(brother->servedJobs.empty());
  EXPECT_EQ(brother->operation.state, Game::PersonOperation::kIdle);
}

// One brother has the flag and the other leaves it out, so both values go through the binary form.
TEST_F(EventNpcTest, TheFireBrothersDialogFlagSavesInBothForms) {
  LoadMap(Section("F", "firebrother", "showDialog=1\n") + Section("G", "firebrother"));
  for (const char* tag : {"F", "G"}) {
    SCOPED_TRACE(tag);
    auto* brother = Tagged<Map::cFireBrother>(tag);
    ASSERT_NE(brother, nullptr);
    BinWriter writer;
    brother->SaveBinary(writer);
    BinReader reader;
    reader.Assign(writer.Bytes().data(), writer.Bytes().size());
    Map::cFireBrother again;
    // The type and subtype stand first in the record and are read by the caller; LoadBinary goes
    // on from there, so this order must match SaveBinary.
    again.SetType(reader.ReadString());
    again.SetSubType(reader.ReadString());
    ASSERT_TRUE(again.LoadBinary(reader));
    EXPECT_EQ(again.showDialog, brother->showDialog);
    BinWriter twice;
    again.SaveBinary(twice);
    // Comparing the bytes of a second save also catches other saved fields that were lost on
    // loading.
    EXPECT_EQ(twice.Bytes(), writer.Bytes());
  }
  Tagged("F")->SaveToIni("saved.ini");
  SaveIniIfLoaded("saved.ini");
  // The default of -1 tells a key that was not written from a flag saved as 0.
  EXPECT_EQ(GetIniInt("saved.ini", "F", "showDialog", -1), 1);
  EXPECT_STREQ(GetIniString("saved.ini", "F", "childScript", ""), "data/bonus/icons.ini");
}

}  // namespace
}  // namespace brothers_test
