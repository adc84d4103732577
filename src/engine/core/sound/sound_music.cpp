/*
 * Plays one music track at a time, keeping its handle and at most one waiting request in a single
 * shared state. A play request goes to QueueRequest, which starts the track, keeps the current one
 * when the names match, or replaces it, either at once or after a fade-out. In the fading case
 * MusicFadedOut later starts the waiting request. The state has no lock of its own, so calls must
 * stay on the main thread.
 */
#include "engine/core/sound/sound_music.h"

#include <optional>
#include <string>

#include "engine/core/sound/sound_calls.h"
#include "engine/core/sound/sound_script.h"

namespace {

struct MusicRequest {
  std::string name;
  int flags = 0;
  int loop = 0;
  SoundFadeDone fadeDone = nullptr;
};

struct MusicState {
  // Stays set after a track ends by itself, which lets sndPlayMusic restart it without a name.
  SoundHandle currentMusic;
  std::optional<MusicRequest> pendingMusic;
};

MusicState& Music() {
  static MusicState state;
  return state;
}

void StopAndRelease(SoundHandle sound) {
  sndStop(sound);
  sndRelease(sound);
}

void StopCurrentNow() {
  MusicState& music = Music();
  StopAndRelease(music.currentMusic);
  music.currentMusic = {};
}

// Starts a track while no music plays.
void StartTrack(const MusicRequest& request) {
  MusicState& music = Music();
  StopCurrentNow();
  music.currentMusic = sndGetMusic(request.name.c_str());
  if (request.flags & kMusicFade) {
    // Flags 33 (1 + 32) with a callback pass 33 to sndFade; without a callback the track gets the
    // plain fade-in by position.
    const bool ownFade = (request.flags & kMusicFadeFlags) && request.fadeDone;
    sndFade(music.currentMusic, ownFade ? (request.flags & 0x3F) : kFadeInByPosition,
            ownFade ? request.fadeDone : nullptr);
  }
  sndPlaySound(music.currentMusic, request.loop);
}

// Fade-done callbacks run later on the main thread, after other calls may
// have replaced the track; only the current track's end moves the music on.
void MusicFadedOut(SoundHandle sound) {
  MusicState& music = Music();
  // Comes before the comparison, so a replaced track is released too.
  StopAndRelease(sound);
  if (sound != music.currentMusic) return;
  music.currentMusic = {};
  if (!music.pendingMusic) return;
  // Taken out before the start, so the request is played once and StartTrack does not read from
  // the shared state.
  const MusicRequest request = std::move(*music.pendingMusic);
  music.pendingMusic.reset();
  StartTrack(request);
}

void MusicStopped(SoundHandle sound) {
  MusicState& music = Music();
  StopAndRelease(sound);
  if (sound == music.currentMusic) music.currentMusic = {};
}

void QueueRequest(MusicRequest request) {
  MusicState& music = Music();
  const SoundHandle current = music.currentMusic;
  if (!sndIsPlaying(current)) {
    StartTrack(request);
    return;
  }
  music.pendingMusic.reset();
  if (SoundNameEquals(request.name.c_str(), sndGetName(current).c_str())) {
    const bool fadingOut = (sndGetFadeFlags(current) & (kFadeOutByPosition | kFadeOutByTimer)) != 0;
    if ((request.flags & kMusicFade) && fadingOut) {
      sndFade(current, kFadeInByTimer);
    } else {
      // The fade may have left the buffer at a lowered volume, so the base volume is set again.
      sndFade(current, 0);
      sndSetVolume(current, sndGetVolume(current));
    }
    return;
  }
  if (request.flags & kMusicFade) {
    sndFade(current, kFadeOutByTimer | kFadeDoneOnTimer, &MusicFadedOut);
    // In time although the fade has begun: the callback is queued and runs later on this thread.
    music.pendingMusic = std::move(request);
    return;
  }
  StopCurrentNow();
  music.currentMusic = sndGetMusic(request.name.c_str());
  sndPlaySound(music.currentMusic, request.loop);
}

}  // namespace

SoundHandle sndGetMusic(const char* name) {
  if (!name || !*name) return {};
  const SoundHandle sound = sndGetSound(name, kSoundGroupMusic);
  if (sound) return sound;
  return sndLoadScriptSection(kMusicScript, name);
}

void sndPlayMusic(const char* name, int flags, int loop, SoundFadeDone fadeDone) {
  MusicState& music = Music();
  if (name && *name) {
    QueueRequest(MusicRequest{name, flags, loop, fadeDone});
    return;
  }
  if (!music.currentMusic || sndIsPlaying(music.currentMusic)) return;
  const std::string currentName = sndGetName(music.currentMusic);
  if (currentName.empty()) return;
  QueueRequest(MusicRequest{currentName, flags, loop, fadeDone});
}

void sndStopMusicEx(int flags) {
  MusicState& music = Music();
  // Dropped first, so that a MusicFadedOut still to come finds nothing to start.
  music.pendingMusic.reset();
  if (sndIsPlaying(music.currentMusic) && (flags & kFadeOutByTimer)) {
    sndFade(music.currentMusic, kFadeOutByTimer | kFadeDoneOnTimer, &MusicStopped);
    return;
  }
  StopCurrentNow();
}

void sndStopMusic(int flags) {
  sndStopMusicEx(flags);
}

void sndMusicDone() {
  Music().pendingMusic.reset();
  StopCurrentNow();
}

bool sndIsMusicPlaying() {
  return sndIsPlaying(Music().currentMusic);
}

SoundHandle sndGetCurrentMusic() {
  return Music().currentMusic;
}
