// The music state on the recording device: play, fade out to a waiting
// track, a newer request taking the waiting one's place, the same track
// asked for again, stops, and the fade-done callback at a track's end.
#include "engine/core/sound/sound_music.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/sound/sound_calls.h"
#include "engine/core/sound/sound_internal.h"
#include "engine/core/sound/sound_script.h"
#include "support/sound_library_fixture.h"

namespace {

using sound_library_fixture::MonoWav;

std::vector<SoundHandle> gEnded;
void RecordEnd(SoundHandle sound) {
  gEnded.push_back(sound);
}

class SoundMusicTest : public sound_library_fixture::SoundLibraryTest {
 protected:
  void SetUp() override {
    SoundLibraryTest::SetUp();
    Put("data/a.wav", MonoWav(2000));
    Put("data/b.wav", MonoWav(2000));
    Put("data/c.wav", MonoWav(2000));
    Put("data/short.wav", MonoWav(300));
    Put(kMusicScript,
        "[main]\nmode=1\n[a]\nmusic=data/a.wav\n[b]\nmusic=data/b.wav\n"
        "[c]\nmusic=data/c.wav\n[short]\nmusic=data/short.wav\n");
    sndLoadScript(kMusicScript);
    gEnded.clear();
  }
  void TearDown() override {
    sndMusicDone();
    SoundLibraryTest::TearDown();
  }
  static std::string Current() { return sndGetName(sndGetCurrentMusic()); }
};

TEST_F(SoundMusicTest, FadesBetweenTracksAndTheNewestRequestWaits) {
  sndPlayMusic("a", kMusicFade, 1, nullptr);
  const SoundHandle a = sndGetCurrentMusic();
  EXPECT_EQ(Current(), "a");
  EXPECT_TRUE(sndIsMusicPlaying());
  EXPECT_EQ(sndGetFadeFlags(a), kFadeInByPosition);
  EXPECT_NE(a, SoundHandleOf(FindSound("a")));  // a copy, not the script's entry

  // The same track again without the fade flag: no fade, base volume back.
  sndPlayMusic("a", 0, 1, nullptr);
  EXPECT_EQ(sndGetCurrentMusic(), a);
  EXPECT_EQ(sndGetFadeFlags(a), 0);

  // Another track fades the current one out; the newest request waits.
  sndPlayMusic("b", kMusicFade, 1, nullptr);
  EXPECT_EQ(sndGetFadeFlags(a), kFadeOutByTimer | kFadeDoneOnTimer);
  sndPlayMusic("c", kMusicFade, 1, nullptr);
  EXPECT_EQ(Current(), "a");
  for (int pass = 0; pass < 30 && Current() == "a"; ++pass) Pass();
  EXPECT_EQ(Current(), "c");
  EXPECT_TRUE(sndIsMusicPlaying());
  EXPECT_FALSE(sndIsPlaying(a));
  sndCollectFinished();
  EXPECT_FALSE(sndIsValid(a));  // released and collected

  // Asked for again while it fades out, the track fades back in.
  const SoundHandle c = sndGetCurrentMusic();
  sndPlayMusic("b", kMusicFade, 1, nullptr);
  sndPlayMusic("c", kMusicFade, 1, nullptr);
  EXPECT_EQ(sndGetFadeFlags(c), kFadeInByTimer);
  Pass(30);
  EXPECT_EQ(sndGetCurrentMusic(), c);
  EXPECT_TRUE(sndIsPlaying(c));
}

TEST_F(SoundMusicTest, WithoutTheFadeFlagTheTrackChangesAtOnce) {
  sndPlayMusic("a", 0, 1, nullptr);
  const SoundHandle a = sndGetCurrentMusic();
  sndPlayMusic("b", 0, 1, nullptr);
  EXPECT_EQ(Current(), "b");
  EXPECT_FALSE(sndIsPlaying(a));
  EXPECT_TRUE(sndIsMusicPlaying());
}

TEST_F(SoundMusicTest, StopsFadedOrAtOnce) {
  sndPlayMusic("a", 0, 1, nullptr);
  sndPlayMusic("b", kMusicFade, 1, nullptr);  // waits behind a fade-out
  sndStopMusicEx(kFadeOutByTimer);
  for (int pass = 0; pass < 30 && sndGetCurrentMusic(); ++pass) Pass();
  EXPECT_FALSE(sndGetCurrentMusic());
  EXPECT_FALSE(sndIsMusicPlaying());
  Pass(20);
  EXPECT_FALSE(sndGetCurrentMusic());  // the dropped request never starts

  sndPlayMusic("a", 0, 1, nullptr);
  const SoundHandle a = sndGetCurrentMusic();
  sndStopMusic(0);
  EXPECT_FALSE(sndGetCurrentMusic());
  EXPECT_FALSE(sndIsPlaying(a));
  sndPlayMusic(nullptr, 0, 1, nullptr);  // nothing to restart
  EXPECT_FALSE(sndGetCurrentMusic());
}

TEST_F(SoundMusicTest, FadeDoneAtTheEndThenARestartOfTheStoppedTrack) {
  sndPlayMusic("short", kFadeInByPosition | kFadeOutByPosition | kFadeDoneAtEnd, 0, &RecordEnd);
  const SoundHandle first = sndGetCurrentMusic();
  EXPECT_EQ(sndGetFadeFlags(first), 35);
  for (int pass = 0; pass < 20 && gEnded.empty(); ++pass) Pass();
  ASSERT_EQ(gEnded.size(), 1u);
  EXPECT_EQ(gEnded[0], first);
  EXPECT_FALSE(sndIsMusicPlaying());

  sndPlayMusic(nullptr, 0, 0, nullptr);
  EXPECT_EQ(Current(), "short");
  EXPECT_NE(sndGetCurrentMusic(), first);
  EXPECT_TRUE(sndIsMusicPlaying());
}

// A fade-done callback runs after the pass that ended the fade; by then the
// game may have started another track, which must stay the current one.
TEST_F(SoundMusicTest, LateFadeOutCallbackLeavesANewerTrackAlone) {
  sndPlayMusic("a", 0, 1, nullptr);
  sndPlayMusic("b", kMusicFade, 1, nullptr);
  const SoundHandle a = sndGetCurrentMusic();
  for (int pass = 0; pass < 30 && sndIsPlaying(a); ++pass) {
    sound_library_fixture::gNow += 100;
    sound_library_fixture::gDevice->Advance(100);
    sndUpdate(true);  // a thread pass: the callback waits in the queue
  }
  ASSERT_FALSE(sndIsPlaying(a));
  sndStopMusic(0);
  sndPlayMusic("c", 0, 1, nullptr);
  const SoundHandle c = sndGetCurrentMusic();
  sndUpdate(false);  // runs the queued callback of a
  EXPECT_EQ(sndGetCurrentMusic(), c);
  EXPECT_TRUE(sndIsPlaying(c));
  EXPECT_EQ(Current(), "c");
}

TEST_F(SoundMusicTest, UnknownTrackIsASilentSoundOfThatName) {
  const SoundHandle ghost = sndGetMusic("ghost");
  ASSERT_TRUE(ghost);
  EXPECT_EQ(sndGetName(ghost), "ghost");
  sndPlaySound(ghost, 0);
  EXPECT_FALSE(sndIsPlaying(ghost));
  EXPECT_FALSE(sndGetMusic(""));
}

}  // namespace
