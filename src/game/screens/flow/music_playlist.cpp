#include "game/screens/flow/music_playlist.h"

#include <algorithm>
#include <string>

#include "engine/core/sound/sound.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/core/sound/sound_music.h"
#include "game/levels/level_controllers.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/random.h"

namespace {

constexpr int kRandomRange = 32768;
// Levels whose own music (their scripted scenes start it) goes on.
constexpr int kLevelsWithOwnMusic[] = {25, 45};

MusicPlaylist gPlaylist;
std::string gNextName;

int NextVisualValue() {
  return Random::get(kRandomRange, true);
}

int SlotTrack(int counter) {
  const int track = counter >= 0 && counter < kPlaylistTrackCount ? gPlaylist.slots[counter] : 0;
  return track >= 0 && track < kLevelTrackCount ? track : 0;
}

void PlayNextTrack(SoundHandle) {
  PlayNextPlaylistTrack(false);
}

}  // namespace

MusicPlaylist& GetMusicPlaylist() {
  return gPlaylist;
}

void ShuffleTracks6(int* list, int n) {
  n = std::clamp(n, 0, kLevelTrackCount);
  for (int i = 0; i < n; ++i) std::swap(list[i], list[NextVisualValue() * n / kRandomRange]);
}

void ShuffleTracks3(std::array<int, kPlaylistTrackCount>& slots) {
  for (int i = 0; i < kPlaylistTrackCount; ++i)
    std::swap(slots[i], slots[NextVisualValue() * kPlaylistTrackCount / kRandomRange]);
}

void DrawPlaylist() {
  int list[kLevelTrackCount];
  if (gPlaylist.firstDraw) {
    for (int k = 0; k < kLevelTrackCount; ++k) list[k] = k;
    ShuffleTracks6(list, kLevelTrackCount);
    std::copy(list, list + kPlaylistTrackCount, gPlaylist.slots.begin());
    gPlaylist.firstDraw = false;
  } else {
    int n = 0;
    for (int k = 0; k < kLevelTrackCount; ++k) {
      if (std::find(gPlaylist.slots.begin(), gPlaylist.slots.end(), k) == gPlaylist.slots.end())
        list[n++] = k;
    }
    ShuffleTracks6(list, n);
    // Fewer than two free tracks happen only with damaged slots; they keep
    // their tracks.
    for (int s = 0; s < 2 && s < n; ++s) gPlaylist.slots[s] = list[s];
    ShuffleTracks3(gPlaylist.slots);
  }
  gPlaylist.counter = 0;
}

const char* NextPlaylistTrack() {
  gNextName = "music" + std::to_string(SlotTrack(gPlaylist.counter) + 1);
  return gNextName.c_str();
}

void PlayNextPlaylistTrack(bool redraw) {
  sndSetFadeTime(kPlaylistFadeTimeMs);
  if (redraw) DrawPlaylist();
  const std::string name = NextPlaylistTrack();
  gPlaylist.counter = gPlaylist.counter >= 0 && gPlaylist.counter < kPlaylistTrackCount - 1
                          ? gPlaylist.counter + 1
                          : 0;
  const SoundHandle playing = sndGetCurrentMusic();
  const bool same =
      sndIsPlaying(playing) && SoundNameEquals(sndGetName(playing).c_str(), name.c_str());
  sndPlayMusic(name.c_str(), kPlaylistMusicFlags, 0, &PlayNextTrack);
  // The track asked for plays already: the music keeps it and drops its
  // fades, and with them the end that would start the next track. Its end
  // is armed again, or the playlist would stop after it.
  if (same) sndFade(playing, kPlaylistMusicFlags & 0x3F, &PlayNextTrack);
}

void PlayLevelMusic() {
  const int level = GetPlayerProfile().Current().level;
  for (int own : kLevelsWithOwnMusic) {
    if (level == own) return;
  }
  PlayNextPlaylistTrack(true);
}

void StartMusicPlaylist() {
  PlayNextPlaylistTrack(false);
}

void InstallLevelMusic() {
  LevelControllerMakers makers = GetLevelControllerMakers();
  makers.playLevelMusic = &PlayLevelMusic;
  SetLevelControllerMakers(makers);
}
