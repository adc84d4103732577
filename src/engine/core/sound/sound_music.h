#pragma once
// Music: one track plays at a time. A new track with the fade flag waits for
// the current one to fade out (one request waits at a time; a newer one takes
// its place); without it the current track stops at once. Tracks are the
// sounds of group 1, looked up by name and else loaded from the music script.
// Main thread only.
#include "engine/core/sound/sound.h"

// Request flags of sndPlayMusic.
inline constexpr int kMusicFade = 1;
// With kMusicFadeFlags and a fadeDone, the low six bits of the request's flags
// are the new track's fade flags (see sndFade) and fadeDone its callback.
inline constexpr int kMusicFadeFlags = 32;

inline constexpr char kMusicScript[] = "data/snd/music.ini";

// A copy of the named track, or a new track from the music script's section
// (silent when the script lacks it); null for a null or empty name.
SoundHandle sndGetMusic(const char* name);
// Plays the named track. Without a name, restarts the current track when it
// has stopped.
void sndPlayMusic(const char* name, int flags, int loop, SoundFadeDone fadeDone);
// Drops a waiting request and stops the current track: faded out when it
// plays and `flags` has kFadeOutByTimer, else at once.
void sndStopMusicEx(int flags);
void sndStopMusic(int flags);
// Drops a waiting request and stops the current track at once.
void sndMusicDone();
bool sndIsMusicPlaying();
// The track that plays or was last started (null when none).
SoundHandle sndGetCurrentMusic();
