#pragma once
// The sound library: one table of sound entries played through the sound
// device, a streaming thread that keeps long sounds and music fed, fades, and
// the pause with the window's focus.
//
// A sound is handed out as a SoundHandle: the entry's address with the
// generation number the entry got when it entered the table. A handle whose
// entry was freed (even when a new entry now sits at the same address) is no
// longer valid, and every call treats it, like the null handle, as doing
// nothing.
//
// Threads: every call here belongs to the main thread. The streaming thread
// runs service passes only; it never calls into the ini cache, the file
// manager or the game, so fade-done callbacks are queued and run on the main
// thread by sndUpdate(false), outside the sound mutex.
#include <cstdint>

namespace platform {
class Window;
}

struct SoundEntry;

struct SoundHandle {
  SoundEntry* entry = nullptr;
  uint32_t generation = 0;

  explicit operator bool() const { return entry != nullptr; }
  friend bool operator==(const SoundHandle&, const SoundHandle&) = default;
};

// Called once when a fade ends (on the main thread, outside the sound mutex).
using SoundFadeDone = void (*)(SoundHandle sound);

// The six fade flags of sndFade.
inline constexpr int kFadeInByPosition = 1;   // over the first fade time of the data
inline constexpr int kFadeOutByPosition = 2;  // over the last fade time of the data
inline constexpr int kFadeInByTimer = 4;      // then full volume and fade-done
inline constexpr int kFadeOutByTimer = 8;     // then stop, full volume and fade-done
inline constexpr int kFadeDoneOnTimer = 16;   // fade-done once the timer has run out
inline constexpr int kFadeDoneAtEnd = 32;     // fade-done at the end of the data

// Volume groups.
inline constexpr int kSoundGroupSounds = 0;
inline constexpr int kSoundGroupMusic = 1;

// Starts the library: the device (when one can be opened) and the streaming
// thread (also without a device). Null uses the engine window. Registers the
// library's shell services.
void sndInit(platform::Window* window = nullptr);
// Stops the streaming thread (it finishes a pass in progress, then ends),
// frees every entry and releases the device.
void sndDone();
// A device exists.
bool sndIsInited();
// Creates the device when there is none (also on a device change).
void sndCheckDevice();
// The library behind the device; always present here. True when loaded.
bool sndLoadLibrary();
void sndFreeLibrary();

// One service pass: refills streamed sounds, steps fades and notices their
// ends. Input: the engine time; a pass runs only when 50 ms (100 ms from the
// thread) have gone by since the last one. Changes every serviced entry.
// From the main thread (fromThread false) it then runs the queued fade-done
// callbacks, whether or not a pass ran.
void sndUpdate(bool fromThread);
// Pauses every playing sound when `active` is false; resumes the sounds it
// paused, from where they stopped, when true.
void sndPauseAll(bool active);
// Releases every buffer and the device (the device was lost).
void sndReleaseBuffers();
// Starts a fade (the flags above) with an optional fade-done callback.
void sndFade(SoundHandle sound, int fadeFlags, SoundFadeDone fadeDone = nullptr);
// Fade time = ms rounded down to a multiple of 50; 0 or less gives 1000.
void sndSetFadeTime(int milliseconds);
int sndGetFadeTime();
int sndGetFadeFlags(SoundHandle sound);
// Dumps the table to the engine log.
void sndDBGOut();
bool sndIsValid(SoundHandle sound);

// A loop value of 0 or more sets the loop flag to its lowest bit (a negative
// one leaves it); then starts the sound.
void sndPlaySound(SoundHandle sound, int loop);
// Stops the sound; it starts again from its beginning.
void sndStop(SoundHandle sound);
bool sndIsPlaying(SoundHandle sound);
// Stops the sound where it is.
void sndPauseSound(SoundHandle sound);
// Stops the sound and frees its entry.
void sndFree(SoundHandle sound);

// Volume 0 ... 1 of the sound's current buffer.
void sndSetVolume(SoundHandle sound, float volume);
// Volume 0 ... 1 of a group (0 to 3); the group's sounds take it at once.
void sndSetGroupVolume(float volume, int group);
float sndGetGroupVolume(int group);

// Tests drive service passes themselves: with false, sndInit starts no
// streaming thread. True by default.
void sndSetStreamingThreadEnabled(bool enabled);
