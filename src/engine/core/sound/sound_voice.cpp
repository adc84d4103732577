// Voices of the sound library: buffers, fills, start and stop, the service of
// streamed sounds and fades. Every function here runs under the sound mutex.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/files/log.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/core/sound/sound_state.h"

namespace {

using platform::SoundResult;

bool Streams(const SoundVariant& variant) {
  return variant.reader != nullptr;
}

double Seconds(uint32_t bytes, uint32_t bytesPerSecond) {
  return bytesPerSecond ? static_cast<double>(bytes) / bytesPerSecond : 0.0;
}

// Ends a fade: the callback is queued for the main thread (the streaming
// thread never calls into the game).
void EndFade(SoundEntry* entry) {
  entry->fadeTimer = 0;
  if (!entry->fadeDone) return;
  const SoundFadeDone callback = entry->fadeDone;
  entry->fadeDone = nullptr;
  Sound().fadeDoneQueue.push_back(PendingFadeDone{callback, SoundHandleOf(entry)});
}

constexpr int kTimedFadeFlags =
    kFadeInByTimer | kFadeOutByTimer | kFadeDoneOnTimer | kFadeDoneAtEnd;

void ClearTimedFades(SoundEntry* entry) {
  entry->SetFadeFlags(entry->FadeFlags() & ~kTimedFadeFlags);
}

}  // namespace

// ---------------------------------------------------------------------------
// Volume, pan, frequency

int VolumeCurve(float a) {
  if (!(a > 0.0f)) a = 0.0f;
  if (a > 1.0f) a = 1.0f;
  // The product in float: the float nearest 0.9 times 255 in double lies just
  // below 229.5 and would step down, while in float it is 229.5 as in the
  // decimal value the caller meant (fades pass tenths of the volume).
  const double steps = static_cast<double>(std::lround(255.0f * a));
  const double level = std::log10(1.0 + 9.0 * std::log(steps + 1.0) / (8.0 * std::log(2.0)));
  return static_cast<int>(std::floor(10000.0 * level + 0.5)) - 10000;
}

int PanToDirectSound(float pan) {
  if (!(pan == pan)) pan = 0.0f;
  if (pan > 1.0f) pan = 1.0f;
  if (pan < -1.0f) pan = -1.0f;
  if (pan == 0.0f) return 0;
  const int a = VolumeCurve(1.0f - std::fabs(pan));
  return pan > 0 ? -a : a;
}

void ApplyVolume(SoundEntry* entry, float volume) {
  if (volume < 0) return;
  SoundVariant* variant = entry->Current();
  if (!variant || !variant->buffer) return;
  const float level = ((variant->maxVolume - variant->minVolume) * volume + variant->minVolume) *
                      Sound().groupVolume[entry->Group()];
  variant->buffer->SetVolume(VolumeCurve(level));
}

void SetFrequencyFactor(SoundEntry* entry, float factor) {
  if (!(factor > 0)) return;
  SoundVariant* variant = entry->Current();
  if (!variant || !variant->buffer) return;
  double hz = std::floor(static_cast<double>(factor) * 44100.0 + 0.5);
  if (hz < platform::kFrequencyMin) hz = platform::kFrequencyMin;
  if (hz > platform::kFrequencyMax) hz = platform::kFrequencyMax;
  variant->buffer->SetFrequency(static_cast<uint32_t>(hz));
}

void PickRandomVariant(SoundEntry* entry) {
  SoundLibrary& lib = Sound();
  lib.random = lib.random * 214013u + 2531011u;
  const uint32_t r = (lib.random >> 16) & 0x7FFF;
  entry->SetVariantIndex(
      static_cast<int>((r * static_cast<uint32_t>(entry->VariantCount())) >> 15));
}

// ---------------------------------------------------------------------------
// Buffers

bool CreateVoiceBuffer(SoundVariant& variant, uint32_t size, const platform::PcmFormat& format) {
  SoundLibrary& lib = Sound();
  if (!lib.device) return false;
  variant.buffer.reset();
  variant.bufferSize = size;
  variant.written = variant.played = 0;
  const SoundResult result = lib.device->CreateSecondaryBuffer(format, size, &variant.buffer);
  if (result != SoundResult::Ok) {
    variant.buffer.reset();
    DebugOutPrintf("Sound buffer of %u bytes not created: %s", size,
                   platform::SoundResultName(result));
    return false;
  }
  return true;
}

bool FillVoice(SoundVariant& variant, uint32_t offset, int count, bool loop) {
  if (!variant.buffer || count <= 0 || !variant.reader) return false;
  platform::LockRegions regions;
  SoundResult result = variant.buffer->Lock(offset, static_cast<uint32_t>(count), &regions);
  if (result == SoundResult::BufferLost) {
    variant.buffer->Restore();
    result = variant.buffer->Lock(offset, static_cast<uint32_t>(count), &regions);
  }
  if (result != SoundResult::Ok) return false;
  uint32_t bytes = 0;
  if (regions.first && regions.firstBytes)
    bytes += static_cast<uint32_t>(
        variant.reader->Read(regions.first, static_cast<int>(regions.firstBytes), loop));
  if (regions.second && regions.secondBytes)
    bytes += static_cast<uint32_t>(
        variant.reader->Read(regions.second, static_cast<int>(regions.secondBytes), loop));
  variant.buffer->Unlock(regions);
  variant.written += bytes;
  if (!loop && variant.written > variant.reader->dataSize)
    variant.written = variant.reader->dataSize;
  return true;
}

void SetupVoice(SoundVariant& variant, int group, bool keepReader) {
  CFileSND* reader = variant.reader.get();
  if (!reader) return;
  variant.duration = Seconds(reader->dataSize, reader->format.avgBytesPerSecond);
  if (reader->dataSize > kStaticSoundMaxBytes || group == kSoundGroupMusic) {
    CreateVoiceBuffer(variant, kStreamBufferBytes, reader->format);
    if (keepReader) return;
    variant.written = variant.played = 0;
    reader->Rewind();
    FillVoice(variant, 0, static_cast<int>(variant.bufferSize), true);
    if (variant.buffer) variant.buffer->SetCurrentPosition(0);
    return;
  }
  if (CreateVoiceBuffer(variant, reader->dataSize, reader->format)) {
    reader->Rewind();
    FillVoice(variant, 0, static_cast<int>(reader->dataSize), true);
  }
  variant.reader.reset();
}

namespace {

// The ring filled from the data's start, the play position at its start.
void PrefillStream(SoundVariant& variant) {
  variant.written = variant.played = 0;
  variant.reader->Rewind();
  FillVoice(variant, 0, static_cast<int>(variant.bufferSize), true);
  if (variant.buffer) variant.buffer->SetCurrentPosition(0);
}

// Whether the entry lets go of its stream's file while it does not play.
bool ReleasesIdleFile(const SoundEntry* entry) {
  return entry->VariantCount() == 1;
}

}  // namespace

void ReleaseIdleStream(SoundEntry* entry) {
  if (!entry || !ReleasesIdleFile(entry) || entry->Has(sound_flags::kPlaying)) return;
  SoundVariant* variant = entry->Current();
  if (variant && variant->reader) variant->reader->Close(0);
}

int LoadVariant(SoundVariant& variant, int group) {
  variant.reader.reset(CreateSoundFile(variant.fileName.c_str()));
  variant.duration = 0;
  if (!variant.reader) return 1;
  if (variant.reader->Open(variant.fileName.c_str()) != 0) {
    variant.reader.reset();
    return 1;
  }
  SetupVoice(variant, group, false);
  return 0;
}

// ---------------------------------------------------------------------------
// Start, stop, status

void StartSound(SoundEntry* entry) {
  SoundVariant* variant = entry->Current();
  if (!variant) return;
  ResumeSoundOutput();
  if (variant->reader && !variant->reader->IsOpen() && !OnSoundThread()) {
    // An idle stream let go of its file (ReleaseIdleStream): it is opened
    // again and read from its start, into a buffer of the format it has
    // now. A file gone meanwhile is loaded anew below, which says why
    // nothing plays.
    if (variant->reader->Open(variant->fileName.c_str()) == 0) {
      SetupVoice(*variant, entry->Group(), false);
    } else {
      variant->reader.reset();
      variant->buffer.reset();
    }
  }
  if (!variant->buffer && Sound().device) {
    // A streamed variant keeps its reader (open by now): a new buffer is
    // enough, and the streaming thread may make it. Loading opens a file,
    // which only the main thread may do.
    if (variant->reader)
      SetupVoice(*variant, entry->Group(), false);
    else if (!OnSoundThread())
      LoadVariant(*variant, entry->Group());
  }
  entry->Set(sound_flags::kPlaying, false);
  const bool loop = entry->Has(sound_flags::kLoop);
  SoundResult result = SoundResult::Failed;
  if (variant->buffer) {
    result = variant->buffer->Play(loop || Streams(*variant));
    if (result == SoundResult::BufferLost) {
      variant->buffer->Restore();
      result = variant->buffer->Play(loop || Streams(*variant));
    }
  }
  if (result == SoundResult::Ok) {
    entry->Set(sound_flags::kPlaying, true);
    ApplyVolume(entry, entry->volume);
    SetFrequencyFactor(entry, entry->frequency);
    variant->buffer->SetPan(PanToDirectSound(variant->pan * entry->pan));
  } else {
    HandleLostBuffer(entry, *variant);
    // Without a device a streamed sound still advances and ends.
    if (Streams(*variant)) entry->Set(sound_flags::kPlaying, true);
  }
  if (entry->Has(sound_flags::kPlaying) && Streams(*variant)) {
    entry->Set(sound_flags::kServiced, true);
    FadeStep(entry, 0);
  }
}

void StopSound(SoundEntry* entry) {
  entry->Set(sound_flags::kPlaying | sound_flags::kServiced, false);
  SoundVariant* variant = entry->Current();
  if (!variant) return;
  if (variant->buffer) variant->buffer->Stop();
  variant->written = variant->played = 0;
  if (variant->reader && ReleasesIdleFile(entry)) {
    // Read again from its start when it next plays (StartSound).
    variant->reader->Close(0);
  } else if (variant->reader) {
    PrefillStream(*variant);
    return;
  }
  if (variant->buffer) variant->buffer->SetCurrentPosition(0);
}

bool IsPlayingNow(SoundEntry* entry) {
  SoundVariant* variant = entry->Current();
  if (!variant || !variant->buffer) return false;
  uint32_t status = 0;
  if (variant->buffer->GetStatus(&status) != SoundResult::Ok) {
    entry->Set(sound_flags::kPlaying, false);
    return false;
  }
  const bool playing = (status & platform::kStatusPlaying) != 0;
  entry->Set(sound_flags::kPlaying, playing);
  return playing;
}

void HandleLostBuffer(SoundEntry* entry, SoundVariant& variant) {
  uint32_t status = 0;
  if (variant.buffer && variant.buffer->GetStatus(&status) != SoundResult::Ok) {
    DebugOutPrintf("Sound device lost: every sound buffer is released until a device returns");
    sndReleaseBuffers();
  }
  if (!variant.buffer && !variant.reader) {
    // Without a device every sound is silent, which is no news per sound.
    // With one, the file gave nothing to play: missing, unreadable or empty.
    if (Sound().device && !variant.silenceReported) {
      variant.silenceReported = true;
      // Named as the data names it: the script's section, with its file
      // when that differs (a sound loaded from a file is named by it); the
      // table slot for a sound with neither.
      std::string label = entry->name;
      if (label.empty()) label = variant.fileName;
      for (int slot = 0; label.empty() && slot < SoundTableSize(); ++slot) {
        if (SoundTableAt(slot) == entry) label = "in slot " + std::to_string(slot);
      }
      if (!variant.fileName.empty() && !SoundNameEquals(label.c_str(), variant.fileName.c_str()))
        label += " (" + variant.fileName + ")";
      DebugOutPrintf("Sound %s is not played: %s", label.c_str(),
                     variant.fileName.empty() ? "its section names no sound file"
                                              : "its file gives no sound data");
    }
    StopSound(entry);
  }
}

// ---------------------------------------------------------------------------
// Service and fades

void ServiceSound(SoundEntry* entry) {
  if (!entry->Has(sound_flags::kPlaying) || !entry->Has(sound_flags::kServiced)) return;
  SoundVariant* variant = entry->Current();
  if (!variant || !variant->reader) return;
  if (!variant->buffer) {
    SetupVoice(*variant, entry->Group(), true);
    if (variant->buffer) {
      DebugOutPrintf("Sound device back: a streamed sound has its buffer again");
      StartSound(entry);
      variant = entry->Current();
      if (!variant || !variant->reader) return;
    }
  }
  if (variant->buffer) {
    const uint32_t size = variant->bufferSize;
    uint32_t cursor = 0;
    if (size && variant->buffer->GetCurrentPosition(&cursor, nullptr) == SoundResult::Ok) {
      int64_t delta = static_cast<int64_t>(cursor) - variant->played % size;
      if (delta < 0) delta += size;
      variant->played += static_cast<uint32_t>(delta);
    }
    bool filled = false;
    if (size) {
      const uint32_t from = variant->written % size;
      int64_t count = static_cast<int64_t>(variant->played % size) - from;
      if (count < 0) count += size;
      filled = FillVoice(*variant, from, static_cast<int>(count), entry->Has(sound_flags::kLoop));
    }
    if (!filled) HandleLostBuffer(entry, *variant);
    if (variant->buffer) {
      FadeStep(entry, kServiceStepMs);
      return;
    }
  }
  // No device: the sound moves on silently, so its end still comes.
  variant->written += kStreamBufferBytes;
  variant->played += kStreamBufferBytes;
  FadeStep(entry, kServiceStepMs);
}

void FadeStep(SoundEntry* entry, int elapsedMs) {
  SoundVariant* variant = entry->Current();
  if (!variant || !variant->reader) return;
  const int fadeTime = Sound().fadeTime;
  // The timer keeps counting down between fades; it stops short of the
  // bottom of its range instead of wrapping over.
  if (entry->fadeTimer > INT32_MIN + elapsedMs) entry->fadeTimer -= elapsedMs;
  const uint32_t dataSize = variant->reader->dataSize;
  const uint32_t rate = variant->reader->format.avgBytesPerSecond;
  // A stream without data or without a rate has no length to measure
  // against: it counts as ended.
  const bool measurable = dataSize > 0 && rate > 0;
  const double total = measurable ? Seconds(dataSize, rate) : 0.0;
  const double position = measurable ? Seconds(variant->played % dataSize, rate) : 0.0;
  const double fadeSeconds = fadeTime / 1000.0;
  const float volume = entry->volume;
  const int flags = entry->FadeFlags();

  if (!measurable || variant->played >= dataSize) {
    if (!entry->Has(sound_flags::kLoop)) StopSound(entry);
    if (entry->VariantCount() > 1) {
      StopSound(entry);
      ApplyVolume(entry, volume);
      PickRandomVariant(entry);
      if (entry->Has(sound_flags::kLoop)) StartSound(entry);
    }
    if (flags & kFadeDoneAtEnd) {
      ClearTimedFades(entry);
      EndFade(entry);
      return;
    }
  }
  if ((flags & kFadeDoneOnTimer) && entry->fadeTimer < 0) {
    ClearTimedFades(entry);
    EndFade(entry);
    return;
  }
  if (flags & kFadeInByTimer) {
    if (entry->fadeTimer > 0 && entry->fadeTimer <= fadeTime) {
      ApplyVolume(entry, volume * static_cast<float>(fadeTime - entry->fadeTimer) /
                             static_cast<float>(fadeTime));
      return;
    }
    ApplyVolume(entry, volume);
    ClearTimedFades(entry);
    EndFade(entry);
    return;
  }
  if (flags & kFadeOutByTimer) {
    if (entry->fadeTimer > 0 && entry->fadeTimer <= fadeTime) {
      ApplyVolume(entry,
                  volume * static_cast<float>(entry->fadeTimer) / static_cast<float>(fadeTime));
      return;
    }
    StopSound(entry);
    ApplyVolume(entry, volume);
    ClearTimedFades(entry);
    EndFade(entry);
    return;
  }
  if ((flags & kFadeInByPosition) && position < fadeSeconds) {
    ApplyVolume(entry, static_cast<float>(volume * position / fadeSeconds));
    return;
  }
  if ((flags & kFadeOutByPosition) && position > total - fadeSeconds)
    ApplyVolume(entry, static_cast<float>((total - position) * volume / fadeSeconds));
}
