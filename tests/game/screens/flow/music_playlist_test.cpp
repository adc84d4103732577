// The music playlist on the recording device: each track's end starts the
// next, round the cycle of three.
#include "game/screens/flow/music_playlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/sound_calls.h"
#include "engine/core/sound_music.h"
#include "engine/core/sound_script.h"
#include "support/sound_library_fixture.h"

namespace {

using sound_library_fixture::MonoWav;

class MusicPlaylistTest : public sound_library_fixture::SoundLibraryTest {};

TEST_F(MusicPlaylistTest, CyclesThroughItsThreeTracks) {
  Put("data/m1.wav", MonoWav(300));
  Put("data/m2.wav", MonoWav(400));
  Put("data/m3.wav", MonoWav(300));
  Put(kMusicScript,
      "[main]\nmode=1\n[music1]\nmusic=data/m1.wav\n[music2]\nmusic=data/m2.wav\n"
      "[music3]\nmusic=data/m3.wav\n");
  sndLoadScript(kMusicScript);

  ASSERT_STREQ(NextPlaylistTrack(), "music1");
  PlayMusicPlaylist();
  EXPECT_EQ(sndGetFadeTime(), kPlaylistFadeTimeMs);
  EXPECT_EQ(sndGetFadeFlags(sndGetCurrentMusic()), kPlaylistMusicFlags);

  // The track after "musicN" in the cycle of three.
  const auto following = [](const std::string& track) {
    return "music" + std::to_string((track.back() - '0') % kPlaylistTrackCount + 1);
  };
  std::vector<std::string> played{sndGetName(sndGetCurrentMusic())};
  for (int pass = 0; pass < 100 && played.size() < 5; ++pass) {
    Pass();
    const std::string now = sndGetName(sndGetCurrentMusic());
    if (now != played.back()) {
      // Each change starts the track after the one that ended.
      EXPECT_EQ(now, following(played.back())) << "pass " << pass;
      played.push_back(now);
    }
    // No gap: the pass that ends a track starts the next.
    EXPECT_TRUE(sndIsMusicPlaying()) << "pass " << pass;
    EXPECT_EQ(NextPlaylistTrack(), following(now)) << "pass " << pass;
  }
  EXPECT_EQ(played, (std::vector<std::string>{"music1", "music2", "music3", "music1", "music2"}));
  sndMusicDone();
}

}  // namespace
