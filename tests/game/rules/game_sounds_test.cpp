// The game's sound set-up and shutdown on the recording device.
#include "game/rules/game_sounds.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/sound/sound_calls.h"
#include "engine/core/sound/sound_internal.h"
#include "engine/core/sound/sound_music.h"
#include "engine/core/sound/sound_script.h"
#include "game/rules/developer_flags.h"
#include "support/sound_library_fixture.h"

namespace {

using sound_library_fixture::MonoWav;

// Runs the game's sound set-up on scripts written for each test. SetUp only writes the sound files
// and scripts, and a test calls LoadSoundVolumes itself, so it can replace a script or set a flag
// first. The later tests follow handles from there: copies taken from script entries, their
// playing, and their end in FreeGameSounds or sndFree.
class GameSoundsTest : public sound_library_fixture::SoundLibraryTest {
 protected:
  void SetUp() override {
    SoundLibraryTest::SetUp();
    Put("data/click.wav", MonoWav(200));
    Put("data/theme.wav", MonoWav(2000));
    Put(kSoundsScript,
        "[main]\ndefaultSoundVolume=0.75\ndefaultMusicVolume=0.5\npan_factor=0.5\n"
        "[click]\nname=data/click.wav\n");
    Put(kGameMusicScript, "[main]\nmode=1\n[theme]\nmusic=data/theme.wav\n");
    Put(kOldSoundsScript, "[bell]\nname=data/click.wav\nonce=1\n");
  }
};

TEST_F(GameSoundsTest, LoadsTheScriptsAndGroupVolumes) {
  LoadSoundVolumes();
  EXPECT_NE(FindSound("click"), nullptr);
  EXPECT_NE(FindSound("theme"), nullptr);
  EXPECT_NE(FindSound("bell"), nullptr);
  EXPECT_EQ(sndGetGroupVolume(kSoundGroupSounds), 0.75f);
  EXPECT_EQ(sndGetGroupVolume(kSoundGroupMusic), 0.5f);
}

TEST_F(GameSoundsTest, NoSoundFlagSilencesBothGroups) {
  // The flag has to be set before the load, which is where it takes effect. It is cleared before
  // the checks, so the zero volumes are seen to last without it.
  SetDeveloperFlag(Game_No_Sound, 1);
  LoadSoundVolumes();
  ClearDeveloperFlags();
  EXPECT_EQ(sndGetGroupVolume(kSoundGroupSounds), 0.0f);
  EXPECT_EQ(sndGetGroupVolume(kSoundGroupMusic), 0.0f);
  EXPECT_FALSE(sndPlay("click", kSoundGroupSounds));
}

TEST_F(GameSoundsTest, PanFollowsTheScreenPositionWithinLimits) {
  struct Case {
    int x;
    float pan;
  };
  // The results fit (x - 512) / 512 * 0.5, held to -1..1: 768 gives 256 / 512 * 0.5 = 0.25. The
  // int limits are included because subtracting 512 from the smallest int would overflow.
  for (const Case& c :
       {Case{512, 0.0f}, Case{0, -0.5f}, Case{1024, 0.5f}, Case{768, 0.25f}, Case{100000, 1.0f},
        Case{-100000, -1.0f}, Case{std::numeric_limits<int>::min(), -1.0f},
        Case{std::numeric_limits<int>::max(), 1.0f}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(GetSoundPan(c.x), c.pan);
  }
}

TEST_F(GameSoundsTest, FreeGameSoundsLeavesHeldCopiesInEarlySlotsAlone) {
  // A finished file sound leaves slot 0 free, so the copies made below sit
  // before the script entries in table order.
  sndPlay("data/click.wav", kSoundGroupSounds);
  // A second sound occupies slot 1 during the load, leaving that slot for the music copy.
  sndPlay("data/click.wav", kSoundGroupSounds);
  LoadSoundVolumes();
  Pass(3);
  sndCollectFinished();
  const SoundHandle held = sndGetSound("click", kSoundGroupSounds);
  sndPlayMusic("theme", kMusicFade, 1, nullptr);
  const SoundHandle music = sndGetCurrentMusic();
  ASSERT_EQ(SoundResolve(held), SoundTableAt(0));
  ASSERT_EQ(SoundResolve(music), SoundTableAt(1));

  // Freeing the scripts removes their entries but not the copies made from them.
  sndFreeScript(kSoundsScript);
  sndFreeScript(kGameMusicScript);
  EXPECT_TRUE(sndIsValid(held));
  EXPECT_TRUE(sndIsMusicPlaying());
  EXPECT_EQ(FindSound("theme"), SoundResolve(music));  // only the copy is left

  FreeGameSounds();
  EXPECT_FALSE(sndIsValid(held));
  EXPECT_FALSE(sndIsMusicPlaying());
  EXPECT_EQ(SoundTableSize(), 0);
  EXPECT_FALSE(sndIsInited());
}

TEST_F(GameSoundsTest, SoundObjectsStartWithoutLoop) {
  // Replaces the script from SetUp before the load; loop=1 is what the sound object must not take
  // over.
  Put(kSoundsScript,
      "[main]\ndefaultSoundVolume=1\npan_factor=0.5\n"
      "[StatisticsCount]\nname=data/click.wav\nloop=1\n");
  LoadSoundVolumes();
  const SoundHandle count = GetStatisticsCountSound();
  ASSERT_TRUE(count);
  PlaySoundObject(count, 768, 0.5f);
  EXPECT_TRUE(sndIsPlaying(count));
  Pass(5);  // longer than the sound: it played once
  EXPECT_FALSE(sndIsPlaying(count));
  PlaySoundObject(SoundHandle{}, 0, 1.0f);
  sndFree(count);
}

}  // namespace
