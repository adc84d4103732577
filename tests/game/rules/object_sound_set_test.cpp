// The timed sound slots of map objects: loading, the start rules for a
// duration or none, absolute times and speed, repeats, the end of a slot's
// life, fading, and where the sounds go.
#include "game/rules/object_sound_set.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/rules/game_sound_recorder.h"
#include "game/rules/rules_fixture.h"

namespace {

using rules_fixture::RulesTest;

// Drives sound sets through time in steps of 25 ms and checks when their slots sound. Play works
// out a slot's first, repeat and life timers from its phase and period, the duration and the
// speed; Update then advances them, and the sounds that fall due arrive in the recorder. Most
// timing tests either read those timers right after Play or let SoundTimes collect the moments of
// the recorded sounds. The rest cover loading, volume and unusable slots.
constexpr int kStep = 25;

class ObjectSoundSetTest : public RulesTest {
 protected:
  // A set whose slot 0 plays "chop" with the given timing.
  static ObjectSoundSet Chop(float phase, float period, bool isRepeat, bool absoluteTime) {
    // The slot is only described here; nothing sounds until the test calls Play.
    ObjectSoundSet set;
    ObjectSoundSlot& slot = set.slots[0];
    slot.sound.AppendFormat("chop");
    slot.phase = phase;
    slot.period = period;
    slot.isRepeat = isRepeat;
    slot.absoluteTime = absoluteTime;
    return set;
  }

  // The times (ms after the start) of the sounds in 25 ms steps up to `until`.
  std::vector<int> SoundTimes(ObjectSoundSet& set, int until) {
    std::vector<int> times;
    // Time counts from this call, not from Play, and the first entry can be 25 because a sound is
    // noted after the update that released it.
    for (int t = kStep; t <= until; t += kStep) {
      const size_t before = sounds_.played.size();
      set.Update(kStep);
      // Adds one entry per new sound, so two sounds in the same step would show as a repeated
      // time.
      for (size_t i = before; i < sounds_.played.size(); ++i) times.push_back(t);
    }
    return times;
  }

  // Both ends are included when the steps meet `to` exactly.
  static std::vector<int> Every(int from, int to, int step) {
    std::vector<int> times;
    for (int t = from; t <= to; t += step) times.push_back(t);
    return times;
  }

  RecordingGameSoundOutput sounds_;
};

TEST_F(ObjectSoundSetTest, RelativePhaseAndPeriodAreFractionsOfTheDuration) {
  ObjectSoundSet set = Chop(0.5f, 0.25f, true, false);
  // The first sound is due at 0.5 * 2000 = 1000 and repeats come every 0.25 * 2000 = 500. The
  // speed of 0 does no harm, as relative times are not divided by it.
  set.Play(0, 300, 2000, 0.0f);
  // At 2000 the life ends first, so the sound due then does not play.
  EXPECT_EQ(SoundTimes(set, 3000), (std::vector<int>{1000, 1500}));
  EXPECT_FALSE(set.IsActive());
}

TEST_F(ObjectSoundSetTest, WithoutDurationThePhaseIsInSecondsAndRepeatsEveryUpdate) {
  ObjectSoundSet set = Chop(0.5f, 0.25f, true, false);
  // The phase of 0.5 s gives 500 ms and the life 500 + 1000 = 1500, so 1475 is the last step that
  // sounds.
  set.Play(0, 300, 0, 1.0f);
  // Once at 500, then the repeat timer of period 0 sounds in every update
  // until the life ends 1000 ms later.
  EXPECT_EQ(SoundTimes(set, 2500), Every(500, 1475, kStep));
}

TEST_F(ObjectSoundSetTest, AbsoluteTimesAreMillisecondsDividedBySpeed) {
  for (int duration : {1, 2000, 60000}) {
    SCOPED_TRACE(duration);
    ObjectSoundSet set = Chop(300.0f, 0.0f, false, true);
    set.Play(0, 300, duration, 2.0f);
    // 300 / 2 = 150 whatever the duration is, as long as there is one.
    EXPECT_EQ(set.Slot(0)->first.period, 150);
  }
  ObjectSoundSet set = Chop(300.0f, 101.0f, true, true);
  set.Play(0, 300, 1000, 2.0f);
  EXPECT_EQ(set.Slot(0)->repeat.period, 50);  // truncated
  // The duration is not divided by the speed: the life still ends at 1000, which makes 950 the
  // last sound.
  EXPECT_EQ(SoundTimes(set, 1200), (std::vector<int>{150, 200, 250, 300, 350, 400, 450, 500, 550,
                                                     600, 650, 700, 750, 800, 850, 900, 950}));
  // With no duration the phase counts as seconds, as for every slot.
  ObjectSoundSet seconds = Chop(0.3f, 0.0f, false, true);
  seconds.Play(0, 300, 0, 2.0f);
  EXPECT_EQ(seconds.Slot(0)->first.period, 300);
  // The speed of 2 is not applied here: 0.3 s is 300 ms, and the life adds 1000 to it.
  EXPECT_EQ(seconds.Slot(0)->life.period, 1300);
}

TEST_F(ObjectSoundSetTest, HalvesRoundToEven) {
  struct Case {
    float phase;
    int32_t duration;
    int32_t first;
  };
  // The products all end in a half: 500.5 goes down to 500, 501.5 up to 502, and 2.5 down to 2.
  // Plain rounding up of halves would fail three of the four.
  for (const Case& c :
       {Case{0.5f, 1001, 500}, Case{0.5f, 1003, 502}, Case{0.25f, 10, 2}, Case{0.0025f, 0, 2}}) {
    SCOPED_TRACE(testing::Message() << c.phase << " of " << c.duration);
    ObjectSoundSet set = Chop(c.phase, 0.0f, false, false);
    set.Play(0, 0, c.duration, 1.0f);
    EXPECT_EQ(set.Slot(0)->first.period, c.first);
  }
}

TEST_F(ObjectSoundSetTest, SlotsWithoutSoundAndSlotsAboveNineDoNothing) {
  ObjectSoundSet set = Chop(0.0f, 0.0f, false, false);
  set.x = 77;
  // A refused Play must leave the position alone too, which is why x holds a marker value. Index
  // 10 is just past the last slot, and slot 1 exists but has no sound.
  set.Play(10, 500, 1000, 1.0f);
  set.Play(-1, 500, 1000, 1.0f);
  set.Play(1, 500, 1000, 1.0f);
  EXPECT_EQ(set.x, 77);
  EXPECT_FALSE(set.IsActive());
  EXPECT_EQ(set.Slot(10), nullptr);
  EXPECT_TRUE(SoundTimes(set, 500).empty());
  set.Play(0, 500, 1000, 1.0f);
  EXPECT_EQ(set.x, 500);
  set.ResetSlot(0);
  EXPECT_FALSE(set.IsActive());
  EXPECT_STREQ(set.Slot(0)->sound.c_str(), "");
}

TEST_F(ObjectSoundSetTest, SoundsGoOutPannedAtTheSetVolumeOrPlainWithoutPosition) {
  ObjectSoundSet set = Chop(0.0f, 0.0f, false, false);
  set.volume = 0.5f;
  set.Play(0, 768, 1000, 1.0f);
  set.Update(kStep);
  // Starts the slot again while its first life of 1000 ms is still running; the second sound shows
  // that Play restarts the timers.
  set.Play(0, kNoSoundPosition, 1000, 1.0f);
  set.Update(kStep);
  ASSERT_EQ(sounds_.played.size(), 2u);
  const RecordingGameSoundOutput::Played& placed = sounds_.played[0];
  EXPECT_EQ(placed.name, "chop");
  EXPECT_EQ(placed.group, 0);
  EXPECT_TRUE(placed.placed);
  EXPECT_EQ(placed.volume, 0.5f);
  EXPECT_EQ(placed.pan, GetSoundPan(768));
  EXPECT_LT(placed.frequency, 0.0f);  // the sound's own
  EXPECT_EQ(sounds_.played[1].name, "chop");
  EXPECT_FALSE(sounds_.played[1].placed);
}

TEST_F(ObjectSoundSetTest, FadeReachesSilenceInTheHundredAndFirstUpdate) {
  ObjectSoundSet set;
  set.fade = true;
  // No slot is playing, so the fade has to advance in Update by itself. A remainder below 0.01 is
  // left after 100 updates; the next one must end at exactly 0, and the one after must not go
  // below it.
  for (int i = 1; i <= 100; ++i) set.Update(kStep);
  EXPECT_GT(set.volume, 0.0f);
  EXPECT_LT(set.volume, 0.01f);
  set.Update(kStep);
  EXPECT_EQ(set.volume, 0.0f);
  set.Update(kStep);
  EXPECT_EQ(set.volume, 0.0f);
}

TEST_F(ObjectSoundSetTest, LoadsTheSlotsOfItsSection) {
  Put("data/obstacles/sounds.ini",
      "[roadcrack]\nsound0=crack\nphase0=0.5\nperiod0=0.25\nisRepeat0=1\nisCycle0=1\n"
      "sound9=done\nabsoluteTime9=3\nphase9=250\n[other]\nsound0=nope\n");
  ObjectSoundSet set;
  set.Load("data/obstacles/sounds.ini", "roadcrack");
  EXPECT_STREQ(set.key.c_str(), "roadcrack");
  EXPECT_STREQ(set.Slot(0)->sound.c_str(), "crack");
  EXPECT_EQ(set.Slot(0)->phase, 0.5f);
  EXPECT_EQ(set.Slot(0)->period, 0.25f);
  EXPECT_TRUE(set.Slot(0)->isRepeat);
  EXPECT_TRUE(set.Slot(0)->isCycle);
  EXPECT_FALSE(set.Slot(0)->absoluteTime);
  EXPECT_STREQ(set.Slot(1)->sound.c_str(), "");
  EXPECT_STREQ(set.Slot(9)->sound.c_str(), "done");
  // The file gives 3, and any nonzero number here counts as true.
  EXPECT_TRUE(set.Slot(9)->absoluteTime);
  EXPECT_EQ(set.Slot(9)->phase, 250.0f);

  // A missing file, section, file name or key leaves the set silent.
  for (const auto& [file, key] :
       std::vector<std::pair<const char*, const char*>>{{"data/obstacles/none.ini", "roadcrack"},
                                                        {"data/obstacles/sounds.ini", "missing"},
                                                        {"", "roadcrack"},
                                                        {nullptr, "roadcrack"},
                                                        {"data/obstacles/sounds.ini", nullptr}}) {
    // A new set for each case, so that an empty name cannot be hidden by, or mistaken for, the
    // result of an earlier load.
    ObjectSoundSet silent;
    silent.Load(file, key);
    for (int i = 0; i < ObjectSoundSet::kSlotCount; ++i)
      EXPECT_STREQ(silent.Slot(i)->sound.c_str(), "");
  }
}

TEST_F(ObjectSoundSetTest, TimesFromDamagedFilesStayInRange) {
  ObjectSoundSet set = Chop(3e30f, -3e30f, true, false);
  set.Play(0, 0, 2000, 1.0f);
  // 3e30 * 2000 is far outside the int range, and converting such a float to int is undefined in
  // C++, so the value has to be limited first.
  EXPECT_EQ(set.Slot(0)->first.period, INT32_MAX);
  EXPECT_EQ(set.Slot(0)->repeat.period, INT32_MIN);
  ObjectSoundSet none = Chop(3e30f, 0.0f, false, false);
  none.Play(0, 0, 0, 1.0f);
  // The life is the first time plus 1000, so a first time already at the limit must not overflow
  // the sum.
  EXPECT_EQ(none.Slot(0)->life.period, INT32_MAX);
  ObjectSoundSet nan = Chop(std::numeric_limits<float>::quiet_NaN(), 0.0f, false, true);
  nan.Play(0, 0, 100, 1.0f);
  // NaN fails every ordered comparison and can slip past a plain range check; it has to come out
  // as 0.
  EXPECT_EQ(nan.Slot(0)->first.period, 0);
}

}  // namespace
