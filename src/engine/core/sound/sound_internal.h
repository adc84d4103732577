#pragma once
// The sound library's entries, voices and internal operations, shared with
// the sound scripts and sound calls built on top of it. Every operation here
// expects the caller to hold SoundMutex().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/synch.h"
#include "engine/core/sound/sound.h"
#include "engine/core/sound/sound_file.h"
#include "platform/sound/sound_device.h"

// Bits of SoundEntry::flags.
namespace sound_flags {
inline constexpr uint32_t kPlaying = 1u << 0;
inline constexpr uint32_t kLoop = 1u << 1;
inline constexpr uint32_t kGroupShift = 2;
inline constexpr uint32_t kGroupMask = 3u << kGroupShift;
inline constexpr uint32_t kServiced = 1u << 4;
inline constexpr uint32_t kAutoFree = 1u << 5;
inline constexpr uint32_t kFadeShift = 6;
inline constexpr uint32_t kFadeMask = 0x3Fu << kFadeShift;
inline constexpr uint32_t kVariantShift = 12;
inline constexpr uint32_t kVariantMask = 0xFu << kVariantShift;
inline constexpr uint32_t kVariantCountShift = 16;
inline constexpr uint32_t kVariantCountMask = 0xFu << kVariantCountShift;
inline constexpr uint32_t kPausedByFocus = 1u << 20;
inline constexpr uint32_t kOnce = 1u << 21;
}  // namespace sound_flags

inline constexpr int kSoundMaxVariants = 8;
// Sounds above this many bytes of data stream; smaller ones sit whole in a
// static buffer (music always streams).
inline constexpr uint32_t kStaticSoundMaxBytes = 1048576;
inline constexpr uint32_t kStreamBufferBytes = 131072;
inline constexpr int kServiceStepMs = 100;

struct SoundVariant {
  int32_t rSquared = 0;
  std::string fileName;
  float minVolume = 0.0f;
  float maxVolume = 1.0f;
  float minFrequency = 0.0f;
  float maxFrequency = 1.0f;
  float pan = 0.0f;
  std::unique_ptr<platform::SecondaryBuffer> buffer;
  std::unique_ptr<CFileSND> reader;  // while the variant streams
  uint32_t written = 0;              // bytes written since the last rewind
  uint32_t played = 0;               // bytes played since the last rewind
  double duration = 0.0;             // seconds of data
  uint32_t bufferSize = 0;
  // A file that gave no sound data is named once, not at every play.
  bool silenceReported = false;
};

struct SoundEntry {
  uint32_t flags = 0;
  float volume = 1.0f;
  float frequency = -1.0f;
  float pan = 0.0f;
  std::string name;
  int32_t fadeTimer = 0;
  SoundFadeDone fadeDone = nullptr;
  std::vector<SoundVariant> variants;  // 1 or 8
  uint32_t generation = 0;             // given by the table on insert
  // The sound script that made the entry; empty for copies and file sounds.
  // Freeing a script frees only its own entries, never a copy still in use.
  std::string script;

  bool Has(uint32_t bit) const { return (flags & bit) != 0; }
  void Set(uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; }
  int Group() const {
    return static_cast<int>((flags & sound_flags::kGroupMask) >> sound_flags::kGroupShift);
  }
  void SetGroup(int group);
  int FadeFlags() const {
    return static_cast<int>((flags & sound_flags::kFadeMask) >> sound_flags::kFadeShift);
  }
  void SetFadeFlags(int fadeFlags);
  int VariantIndex() const {
    return static_cast<int>((flags & sound_flags::kVariantMask) >> sound_flags::kVariantShift);
  }
  void SetVariantIndex(int index);
  int VariantCount() const {
    return static_cast<int>((flags & sound_flags::kVariantCountMask) >>
                            sound_flags::kVariantCountShift);
  }
  void SetVariantCount(int count);
  // The current variant, or null when the index is not below the count.
  SoundVariant* Current();
};

// The lock around every entry operation and every change of the table.
gSynchMutex& SoundMutex();

// A new entry, not yet in the table: one variant, or room for eight when
// `multi` (variantCount 1 either way), in the given group.
std::unique_ptr<SoundEntry> MakeSoundEntry(const char* name, int group, bool multi);
// Puts the entry into the first empty slot (else appends, the capacity
// growing by half) and returns its handle.
SoundHandle SoundTableInsert(std::unique_ptr<SoundEntry> entry);
// The live entry of a handle, or null.
SoundEntry* SoundResolve(SoundHandle sound);
SoundHandle SoundHandleOf(const SoundEntry* entry);
// Slots in table order (null for empty ones), for lookups by name.
int SoundTableSize();
SoundEntry* SoundTableAt(int slot);

// Voices.
bool CreateVoiceBuffer(SoundVariant& variant, uint32_t size, const platform::PcmFormat& format);
void SetupVoice(SoundVariant& variant, int group, bool keepReader);
// 0 when the file was opened, 1 otherwise. Main thread only (it opens a file).
int LoadVariant(SoundVariant& variant, int group);
// A streamed sound holds its file only while it plays (StartSound opens it
// again, StopSound lets it go): a file held for every track known would use
// up the process's files, and reading the game's data would then fail. This
// lets go of the file of a freshly loaded entry that does not play. An entry
// of several variants keeps its files: the streaming thread, which opens
// none, starts the next variant when one ends.
void ReleaseIdleStream(SoundEntry* entry);
bool FillVoice(SoundVariant& variant, uint32_t offset, int count, bool loop);
// Starts the entry's current variant; the device's output comes back first
// when it was paused while the application was inactive.
void StartSound(SoundEntry* entry);
// Stops the device's output (and lets the streaming thread rest) while the
// application is inactive and every sound is paused; ResumeSoundOutput
// brings it back.
void PauseSoundOutput();
void ResumeSoundOutput();
void StopSound(SoundEntry* entry);
bool IsPlayingNow(SoundEntry* entry);
void HandleLostBuffer(SoundEntry* entry, SoundVariant& variant);
// One service of a playing streamed entry. Input: the play cursor of its
// buffer. Changes: played (from the cursor) and written (the ring refilled
// from written up to the play position); without a device both advance by a
// whole ring, so the end still comes. Then steps the fade by 100 ms.
void ServiceSound(SoundEntry* entry);
// Steps a streamed entry's fade. Inputs: `elapsedMs` (subtracted from
// fadeTimer), the fade time, played against the data size. Changes: the
// buffer volume, the fade flags, playing (stopped at the end or after a
// timed fade-out), the current variant (a new random pick at the end).
// Output: a fade-done callback queued for the main thread when a fade ends.
void FadeStep(SoundEntry* entry, int elapsedMs);
// Picks the current variant at random (the library's own random state).
void PickRandomVariant(SoundEntry* entry);

// Volume, pan and frequency in the device's units.
// The volume curve: an attenuation in hundredths of a dB for a in 0 ... 1.
int VolumeCurve(float a);
void ApplyVolume(SoundEntry* entry, float volume);
int PanToDirectSound(float pan);
void SetFrequencyFactor(SoundEntry* entry, float factor);
