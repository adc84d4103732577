#include "game/screens/flow/music_playlist.h"

#include "engine/core/sound.h"
#include "engine/core/sound_music.h"

namespace {

constexpr const char* kTracks[kPlaylistTrackCount] = {"music1", "music2", "music3"};
int gNextTrack = 0;

void PlayNextTrack(SoundHandle) {
  PlayMusicPlaylist();
}

}  // namespace

void PlayMusicPlaylist() {
  sndSetFadeTime(kPlaylistFadeTimeMs);
  const char* track = kTracks[gNextTrack];
  gNextTrack = (gNextTrack + 1) % kPlaylistTrackCount;
  sndPlayMusic(track, kPlaylistMusicFlags, 0, &PlayNextTrack);
}

const char* NextPlaylistTrack() {
  return kTracks[gNextTrack];
}
