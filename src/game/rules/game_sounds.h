#pragma once
// The game's sound set-up and shutdown, and the pan of sounds placed on the
// screen. Main thread only.

inline constexpr char kSoundsScript[] = "data/snd/sounds.ini";
inline constexpr char kGameMusicScript[] = "data/snd/music.ini";
inline constexpr char kOldSoundsScript[] = "data/sound.ini";

// Loads the three sound scripts and sets the volumes of the sound and music
// groups from data/snd/sounds.ini [main]; with the developer flag
// Game_No_Sound both groups are silent.
void LoadSoundVolumes();
// Frees the three sound scripts, stops the music and the sound library.
void FreeGameSounds();
// The pan of a sound at screen position x: (x - 512) / 512 times
// data/snd/sounds.ini [main] `pan_factor` (read once), limited to -1 ... 1.
float GetSoundPan(int x);
