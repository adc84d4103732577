#pragma once
// The game's sound set-up and shutdown, the pan of sounds placed on the
// screen, and the one way the game's rules play named sounds: through the
// game sound output, which is the sound library unless a test records them.
// Main thread only.
#include <cstdint>

#include "engine/core/sound/sound.h"

inline constexpr char kSoundsScript[] = "data/snd/sounds.ini";
inline constexpr char kGameMusicScript[] = "data/snd/music.ini";
inline constexpr char kOldSoundsScript[] = "data/sound.ini";
// The sounds of a running level, loaded by its build and freed at its end.
inline constexpr char kLevelSoundsScript[] = "data/snd/gameSounds.ini";

// A screen x that places a sound nowhere: it plays without a pan.
inline constexpr int32_t kNoSoundPosition = INT32_MIN;

// Loads the three sound scripts and sets the volumes of the sound and music
// groups from data/snd/sounds.ini [main]; with the developer flag
// Game_No_Sound both groups are silent.
void LoadSoundVolumes();
// Frees the three sound scripts, stops the music and the sound library.
void FreeGameSounds();
// The pan of a sound at screen position x: (x - 512) / 512 times
// data/snd/sounds.ini [main] `pan_factor` (read once), limited to -1 ... 1.
float GetSoundPan(int x);

// Where the rules' named sounds go.
class IGameSoundOutput {
 public:
  virtual ~IGameSoundOutput() = default;
  // sndPlay: once, at the sound's own volume.
  virtual void Play(const char* name, int group) = 0;
  // sndPlayEx: a negative volume or frequency keeps the sound's own.
  virtual void PlayEx(const char* name, int group, float volume, float pan, float frequency) = 0;
};
// Installs an output (null: the sound library again); returns the previous
// one (null for the sound library).
IGameSoundOutput* SetGameSoundOutput(IGameSoundOutput* output);

// A named sound of the sound group, once.
void PlayGameSound(const char* name);
// A named sound of the sound group at a screen x (kNoSoundPosition: no pan)
// and a volume, once; nothing for a null or empty name.
void PlaySoundAt(const char* name, int32_t x, float volume);
// Pans a sound object to the screen x (unless kNoSoundPosition), sets its
// volume and starts it without loop; nothing for a null handle.
void PlaySoundObject(SoundHandle sound, int32_t x, float volume);
// A copy of "StatisticsCount", which the result screen plays as it counts.
SoundHandle GetStatisticsCountSound();
