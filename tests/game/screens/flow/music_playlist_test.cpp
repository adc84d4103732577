// The level playlist: its draws from the visual stream (three different
// tracks, the previous last slot kept, two tracks new, the logic stream
// untouched), and the tracks played on the recording device: each end
// starts the next slot, F8 before any level plays music1, levels 25 and 45
// leave the music alone.
#include "game/screens/flow/music_playlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/sound/sound_calls.h"
#include "engine/core/sound/sound_music.h"
#include "engine/core/sound/sound_script.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/random.h"
#include "support/sound_library_fixture.h"

namespace {

using sound_library_fixture::MonoWav;

// The playlist and both random streams are shared globals, so the test seeds and resets them
// first. It then compares each draw with a copy of the playlist before it.
TEST(MusicPlaylistDraws, KeepTheLastSlotTakeTwoNewTracksAndNeverTouchTheLogicStream) {
  Random::Init(4242);
  GetMusicPlaylist() = MusicPlaylist();
  const int32_t logic = Random::LogicState();
  const int32_t visual = Random::VisualState();
  // This first draw fills the slots, so the loop below starts from a real previous playlist rather
  // than a freshly reset one.
  DrawPlaylist();
  EXPECT_NE(Random::VisualState(), visual);
  std::set<int> seenInFirstSlot;
  for (int draw = 0; draw < 300; ++draw) {
    SCOPED_TRACE(draw);
    // Held by value, because the next draw overwrites the shared playlist; a reference would
    // compare the new slots with themselves.
    const MusicPlaylist before = GetMusicPlaylist();
    DrawPlaylist();
    const MusicPlaylist& after = GetMusicPlaylist();
    // A set drops repeats, so a size of 3 proves the three slots differ.
    const std::set<int> tracks(after.slots.begin(), after.slots.end());
    ASSERT_EQ(tracks.size(), 3u);
    for (int track : tracks) ASSERT_TRUE(track >= 0 && track < kLevelTrackCount);
    EXPECT_EQ(tracks.count(before.slots[2]), 1u);
    int fresh = 0;
    for (int track : tracks)
      fresh += std::count(before.slots.begin(), before.slots.end(), track) == 0 ? 1 : 0;
    EXPECT_EQ(fresh, 2);
    EXPECT_EQ(after.counter, 0);
    seenInFirstSlot.insert(after.slots[0]);
  }
  // Every track comes first now and then.
  EXPECT_EQ(seenInFirstSlot.size(), static_cast<size_t>(kLevelTrackCount));
  EXPECT_EQ(Random::LogicState(), logic);
}

// Pins the exact order of random calls: a draw that took one number more or fewer, or scaled it
// otherwise, would give other slots.
TEST(MusicPlaylistDraws, TheFirstDrawTakesThreeOfASixShuffle) {
  Random::Init(99);
  GetMusicPlaylist() = MusicPlaylist();
  DrawPlaylist();
  const MusicPlaylist drawn = GetMusicPlaylist();
  EXPECT_FALSE(drawn.firstDraw);
  // The same shuffle by hand from the same seed.
  Random::Init(99);
  int list[kLevelTrackCount] = {0, 1, 2, 3, 4, 5};
  // Each position swaps with an index from the whole list, not just the remainder. The scaling
  // turns 16384 into 3 and 32767 into 5, so the index stays within 0 to 5.
  for (int i = 0; i < kLevelTrackCount; ++i)
    std::swap(list[i], list[Random::get(32768, true) * kLevelTrackCount / 32768]);
  EXPECT_EQ(drawn.slots[0], list[0]);
  EXPECT_EQ(drawn.slots[1], list[1]);
  EXPECT_EQ(drawn.slots[2], list[2]);
}

class MusicPlaylistTest : public sound_library_fixture::SoundLibraryTest {
 protected:
  void SetUp() override {
    SoundLibraryTest::SetUp();
    std::string script = "[main]\nmode=1\n";
    for (int k = 1; k <= kLevelTrackCount; ++k) {
      const std::string name = "music" + std::to_string(k);
      // Odd tracks get 400 and even ones 300, so neighbouring numbers differ in length.
      Put("data/" + name + ".wav", MonoWav(300 + 100 * (k % 2)));
      script += "[" + name + "]\nmusic=data/" + name + ".wav\n";
    }
    Put("data/menu.wav", MonoWav(300));
    script += "[menu]\nmusic=data/menu.wav\n";
    // The script has to be stored before it is loaded by the same name.
    Put(kMusicScript, script);
    sndLoadScript(kMusicScript);
    // Other tests may have left slots drawn; a new playlist has its first draw still ahead, which
    // the tests check.
    GetMusicPlaylist() = MusicPlaylist();
    Random::Init(7);
  }
  void TearDown() override {
    sndMusicDone();
    SoundLibraryTest::TearDown();
  }
  static std::string Playing() { return sndGetName(sndGetCurrentMusic()); }
  // Slots count tracks from 0 and the script's sections from 1, so a slot holding 0 is "music1".
  static std::string TrackOf(int slot) {
    return "music" + std::to_string(GetMusicPlaylist().slots[slot] + 1);
  }
};

TEST_F(MusicPlaylistTest, F8BeforeAnyLevelPlaysMusic1AndALevelPlaysItsSlotsInTurn) {
  StartMusicPlaylist();
  EXPECT_EQ(Playing(), "music1");
  EXPECT_EQ(sndGetFadeTime(), kPlaylistFadeTimeMs);
  EXPECT_EQ(sndGetFadeFlags(sndGetCurrentMusic()), kPlaylistMusicFlags);
  EXPECT_TRUE(GetMusicPlaylist().firstDraw);

  GetPlayerProfile().Current().level = 3;
  PlayLevelMusic();
  ASSERT_FALSE(GetMusicPlaylist().firstDraw);
  // The fade-out of music1 comes first, then slot 0; each end starts the
  // next slot, round the three.
  const std::vector<std::string> expected{TrackOf(0), TrackOf(1), TrackOf(2), TrackOf(0)};
  std::vector<std::string> played;
  // Waits for one name more than expected, since music1 may still be fading in front: five entries
  // for four slots.
  for (int pass = 0; pass < 200 && played.size() < expected.size() + 1; ++pass) {
    Pass();
    const std::string now = Playing();
    if (played.empty() || played.back() != now) played.push_back(now);
  }
  // When slot 0 is itself music1, the leading entry is the expected one and stays.
  if (TrackOf(0) != "music1" && !played.empty() && played.front() == "music1")
    played.erase(played.begin());
  // The minimum keeps a short recording short, so it fails the comparison instead of being padded
  // with empty names.
  played.resize(std::min(played.size(), expected.size()));
  EXPECT_EQ(played, expected);
}

TEST_F(MusicPlaylistTest, Levels25And45LeaveTheMusicAlone) {
  sndPlayMusic("menu", kMusicFade, 1, nullptr);
  for (int level : {25, 45}) {
    GetPlayerProfile().Current().level = level;
    PlayLevelMusic();
    EXPECT_EQ(Playing(), "menu") << level;
    EXPECT_TRUE(GetMusicPlaylist().firstDraw) << level;
  }
  GetPlayerProfile().Current().level = 26;
  PlayLevelMusic();
  // The menu track may linger while it fades, so the change is awaited for up to 50 passes.
  for (int pass = 0; pass < 50 && Playing() == "menu"; ++pass) Pass();
  EXPECT_EQ(Playing(), TrackOf(0));
}

}  // namespace
