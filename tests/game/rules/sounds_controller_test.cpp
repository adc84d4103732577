// The level's sounds controller: the sound of each event it hears, with its
// conditions and placement, and the ambient sounds with their random
// periods.
#include "game/rules/sounds_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/name_id.h"
#include "game/rules/game_sound_recorder.h"
#include "game/rules/random.h"
#include "game/rules/rules_fixture.h"

namespace {

using rules_fixture::RulesTest;

// Hands events and time steps to a sounds controller and compares what reaches a recording output
// with the expected names and placement. Event sounds are tested by calling OnEvent directly,
// ambient ones by loading ini files and stepping Update. TearDown destroys the controller before
// the base class destroys the event manager and the singletons. The recorder is a member, so it
// outlives the controller.
class SoundsControllerTest : public RulesTest {
 protected:
  void TearDown() override {
    DestroySoundsController();
    RulesTest::TearDown();
  }
  RecordingGameSoundOutput sounds_;
};

// Every event gets the same x, which gives the placed sounds one known position to compare their
// pan with.
GameEvent Event(int id, int value1 = 0, int value2 = 0) {
  GameEvent event(id);
  event.x = 256;
  event.value1 = value1;
  event.value2 = value2;
  return event;
}

TEST_F(SoundsControllerTest, EachEventPlaysItsSound) {
  struct Case {
    GameEvent event;
    std::vector<std::string> names;
    // True when the sound is played at the event's position, with volume and pan, rather than
    // without a place.
    bool placed;
  };
  GameEvent building = Event(29);
  // This event's sound is tested with a type, which is compared as a name id and not as text.
  building.type = NameIdOf("building");
  // Event 80 chooses its sound by resource kind: 3, gold, has one of its own, while food gets the
  // general bonus sound.
  GameEvent gold = Event(80);
  gold.kind = 3;
  GameEvent food = Event(80);
  food.kind = 1;
  // Rows with an empty list must stay silent. A value1 of 1 silences events 27, 30 and 32, whereas
  // event 68 needs it to sound at all. Event 35 sounds with 1000 in both values and not when
  // either is 0. Event 13 plays two sounds, in that order.
  const Case cases[] = {
      {Event(2), {"TaskCompleted"}, false},
      {Event(4), {"TaskCompleted"}, false},
      {Event(6), {"AllTasksCompleted"}, false},
      {Event(8), {"HurryUp"}, false},
      {Event(9), {"HurryUp"}, false},
      {Event(10), {"HurryUp"}, false},
      {Event(11), {"3StarsLost"}, false},
      {Event(12), {"2StarsLost"}, false},
      {Event(13), {"GameOver", "GameOverVoice"}, false},
      {Event(16), {"LevelWin"}, false},
      {Event(27), {"ActionComplete"}, true},
      {Event(27, 1), {}, false},
      {building, {"ObjectUpgraded"}, true},
      {Event(30), {"ActionComplete"}, true},
      {Event(30, 1), {}, false},
      {Event(28, 1), {"ObjectPlanUpgrade"}, true},
      {Event(32), {"ObjectBroken"}, true},
      {Event(32, 1), {}, false},
      {Event(34), {"ForestReborn"}, false},
      {Event(35, 1000, 1000), {"ForestDead"}, false},
      {Event(35, 1000, 0), {}, false},
      {Event(35, 0, 1000), {}, false},
      {Event(38), {"TotemDestroyed"}, true},
      {Event(47), {"BonusPlacedInBonusPlace"}, true},
      {Event(68, 1), {"WorkerOut"}, true},
      {Event(68, 0), {}, false},
      {Event(73), {"LevelStart"}, false},
      {gold, {"PickGold"}, true},
      {food, {"PickBonus"}, true},
      {Event(140), {"TimeBarFreeze"}, false},
      {Event(142), {"TimeBarIceBreak"}, false},
      {Event(14), {}, false},
  };
  Game::cSoundsController* controller = CreateSoundsController();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "event " << c.event.id << " value1 " << c.event.value1);
    // One controller serves all cases, so the record is emptied before each; otherwise earlier
    // names would be compared too.
    sounds_.Clear();
    controller->OnEvent(c.event);
    EXPECT_EQ(sounds_.Names(), c.names);
    // For silent cases nothing was played and this loop does not run, so their placed value is not
    // checked.
    for (const RecordingGameSoundOutput::Played& played : sounds_.played) {
      EXPECT_EQ(played.group, 0);
      EXPECT_EQ(played.placed, c.placed);
      if (played.placed) {
        EXPECT_EQ(played.volume, 1.0f);
        EXPECT_EQ(played.pan, GetSoundPan(256));
      }
    }
  }
}

TEST_F(SoundsControllerTest, AmbientSoundsRepeatAfterRandomPeriods) {
  // Birds get equal bounds, which fixes their period at 100, while the wind's is drawn between
  // 1000 and 3000. The included file's section comes after all of this file's own, as entry 3.
  Put("data/maps/2/sounds.ini",
      "[Include]\n0=data/maps/2/more.ini\n"
      "[birds]\nsound=birds\nperiodMin=100\nperiodMax=100\n"
      "[wind]\nsound=wind\nperiodMin=1000\nperiodMax=3000\n");
  Put("data/maps/2/more.ini", "[frogs]\nperiodMin=50\nperiodMax=50\n");
  Random::Init(42);
  // Taken after seeding and before loading, because loading already draws the first periods.
  const int32_t logic = Random::LogicState();
  Game::cSoundsController* controller = CreateSoundsController();
  controller->LoadAmbientSounds("data/maps/2/sounds.ini");
  // The section that pulls in the other file is an entry without a sound.
  ASSERT_EQ(controller->AmbientCount(), 4);
  EXPECT_STREQ(controller->Ambient(0)->section.c_str(), "Include");
  EXPECT_STREQ(controller->Ambient(1)->sound.c_str(), "birds");
  EXPECT_EQ(controller->Ambient(1)->timer.period, 100);
  const AmbientSound* wind = controller->Ambient(2);
  EXPECT_EQ(wind->periodMin, 1000);
  EXPECT_EQ(wind->periodMax, 3000);
  EXPECT_GE(wind->timer.period, 1000);
  EXPECT_LE(wind->timer.period, 3000);
  EXPECT_STREQ(controller->Ambient(3)->section.c_str(), "frogs");
  EXPECT_STREQ(controller->Ambient(3)->sound.c_str(), "");
  EXPECT_EQ(controller->Ambient(4), nullptr);
  // Ambience draws from the visual stream only.
  EXPECT_EQ(Random::LogicState(), logic);

  // Copied, because the entry's timer gets a period anew once the wind has sounded.
  const int32_t windPeriod = wind->timer.period;
  int birds = 0, winds = 0, last = 0;
  // The wind sounds in the first step that reaches its period.
  for (int t = 25; t - 25 < windPeriod; t += 25) {
    // Ends as the first multiple of 25 that reaches the wind's period. For a period of 1010 the
    // steps run up to 1025.
    last = t;
    sounds_.Clear();
    controller->Update(25);
    for (const std::string& name : sounds_.Names()) {
      // The comparison counts as 1 or 0, so this adds one for each matching name.
      birds += name == "birds";
      winds += name == "wind";
    }
    if (t < windPeriod) {
      EXPECT_EQ(winds, 0) << t;
    }
  }
  EXPECT_EQ(winds, 1);
  // Four steps of 25 reach the birds' period exactly, so with a last step of 1025 they sound 1025
  // / 100 = 10 times.
  EXPECT_EQ(birds, last / 100);
  EXPECT_GE(controller->Ambient(2)->timer.period, 1000);
  // The timer starts again from 0 and drops any overshoot: with a period of 1010 reached at 1025,
  // the extra 15 are not carried over.
  EXPECT_EQ(controller->Ambient(2)->timer.current, 0);
}

TEST_F(SoundsControllerTest, MissingAmbienceFileGivesNone) {
  Game::cSoundsController* controller = CreateSoundsController();
  controller->LoadAmbientSounds("data/maps/9/sounds.ini");
  // A null path is accepted and adds nothing, like a file that does not exist. Update then has no
  // entries to step.
  controller->LoadAmbientSounds(nullptr);
  EXPECT_EQ(controller->AmbientCount(), 0);
  controller->Update(25);
  EXPECT_TRUE(sounds_.played.empty());
}

TEST_F(SoundsControllerTest, ManyAmbientSoundsMoveToTheHeap) {
  std::string ini;
  // The sections give no periodMax; only the count and the names matter here.
  for (int i = 0; i < 25; ++i)
    ini += "[s" + std::to_string(i) + "]\nsound=s" + std::to_string(i) + "\nperiodMin=10\n";
  Put("data/maps/5/sounds.ini", ini);
  Game::cSoundsController* controller = CreateSoundsController();
  controller->LoadAmbientSounds("data/maps/5/sounds.ini");
  ASSERT_EQ(controller->AmbientCount(), 25);
  // The last entry must still have its own sound after the list has grown.
  EXPECT_STREQ(controller->Ambient(24)->sound.c_str(), "s24");
}

}  // namespace
