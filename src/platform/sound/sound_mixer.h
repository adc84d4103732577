#pragma once
// The software mixer behind every sound device: it keeps the secondary
// buffers and mixes the playing ones into the 16-bit stereo output.
//
// How the audio thread and the others share the buffers. One SpinLock per
// mixer guards all the state the mix reads: the list of playing buffers, each
// buffer's bytes, cursor, volume, pan, frequency and flags. Mix holds it for
// one pass over the playing buffers (tens of microseconds for dozens of
// voices); every other call holds it for a few field updates or, at Unlock,
// for one copy of the locked bytes. Writers never touch the bytes the mix
// reads directly: Lock hands out a staging copy that belongs to the locking
// thread alone (allocated there, outside the lock), and Unlock copies it into
// the buffer under the lock. So Mix never allocates, never takes a mutex and
// never reads memory another thread writes at the same time; a buffer
// released by another thread is unlinked under the same lock and so is never
// mixed afterwards.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/sound_device.h"
#include "platform/system/memory_blocks.h"
#include "platform/system/spin_lock.h"

namespace platform {

// Linear gain of a volume in hundredths of a decibel: 10^(volume / 2000);
// kVolumeMin and below give exact silence.
float VolumeToGain(int32_t volume);

// Channel gains of a pan: the side away from the pan is lowered by |pan| / 100
// dB (full left or right silences the other side); the near side stays at 1.
void PanToGains(int32_t pan, float* left, float* right);

class SoundMixer;

// A secondary buffer mixed by a SoundMixer. It keeps its mixer alive, so it
// stays safe to call (and to release) after its device is gone.
class MixerBuffer final : public SecondaryBuffer {
 public:
  ~MixerBuffer() override;

  uint32_t Size() const override { return bytes_; }
  const PcmFormat& Format() const override { return format_; }
  SoundResult Play(bool looping) override;
  SoundResult Stop() override;
  SoundResult GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) const override;
  SoundResult SetCurrentPosition(uint32_t playCursor) override;
  SoundResult Lock(uint32_t offset, uint32_t bytes, LockRegions* regions) override;
  SoundResult Unlock(const LockRegions& regions) override;
  SoundResult GetStatus(uint32_t* status) const override;
  SoundResult Restore() override;
  SoundResult SetVolume(int32_t volume) override;
  SoundResult GetVolume(int32_t* volume) const override;
  SoundResult SetPan(int32_t pan) override;
  SoundResult GetPan(int32_t* pan) const override;
  SoundResult SetFrequency(uint32_t frequency) override;
  SoundResult GetFrequency(uint32_t* frequency) const override;

  // Loses the buffer as a device does when another program takes the sound
  // over: it stops and needs Restore (for tests and the recording device).
  void MarkLost();

 private:
  friend class SoundMixer;
  MixerBuffer(std::shared_ptr<SoundMixer> mixer, const PcmFormat& format, uint32_t bytes,
              Block<uint8_t> data);

  // Fixed at creation.
  const std::shared_ptr<SoundMixer> mixer_;
  const PcmFormat format_;
  const uint32_t bytes_;
  const uint32_t frames_;  // whole frames; a trailing partial frame never plays
  const Block<uint8_t> data_;

  // Guarded by the mixer's lock.
  uint64_t position_ = 0;  // frames, 32.32 fixed point
  uint32_t frequency_;
  int32_t volume_ = kVolumeMax;
  int32_t pan_ = kPanCenter;
  float gainLeft_ = 1.0f;
  float gainRight_ = 1.0f;
  bool playing_ = false;
  bool looping_ = false;
  bool lost_ = false;
  bool locked_ = false;
  MixerBuffer* prev_ = nullptr;  // the mixer's list of playing buffers
  MixerBuffer* next_ = nullptr;

  // Belongs to the thread that holds the buffer locked.
  Block<uint8_t> staging_;
  size_t stagingBytes_ = 0;
  uint32_t lockOffset_ = 0;
  uint32_t lockFirst_ = 0;
  uint32_t lockSecond_ = 0;
};

class SoundMixer : public std::enable_shared_from_this<SoundMixer> {
 public:
  // `outputRate` is the output's frames per second; `periodFrames` the most
  // frames one Mix call of the device asks for (it sizes the scratch memory
  // and the distance of the write cursor ahead of the play cursor).
  static std::shared_ptr<SoundMixer> Create(uint32_t outputRate = 44100,
                                            uint32_t periodFrames = 512);
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  SoundResult CreateBuffer(const PcmFormat& format, uint32_t bytes,
                           std::unique_ptr<MixerBuffer>* buffer);

  // Mixes `frames` frames of every playing buffer into `out` (interleaved
  // left/right 16-bit samples, overwritten) and moves their play cursors.
  // Safe on the audio thread: no allocation and no mutex; at worst it yields
  // while another thread finishes a short step under the mixer's lock.
  // Silence while the device is lost.
  void Mix(int16_t* out, uint32_t frames);

  // The device behind the mixer is gone (or back): every buffer then reports
  // lost, status queries fail and the output is silence.
  void SetDeviceLost(bool lost);
  bool DeviceLost() const;

  // A check run (under the mixer's lock, so it must be quick and must not call
  // back into the mixer) before calls that report loss; returning true marks
  // the device lost. A device clears its probe before it goes away.
  using LossProbe = bool (*)(void* context);
  void SetLossProbe(LossProbe probe, void* context);

  uint32_t OutputRate() const { return outputRate_; }
  uint32_t PeriodFrames() const { return periodFrames_; }
  int PlayingBufferCount() const;

 private:
  friend class MixerBuffer;
  SoundMixer(uint32_t outputRate, uint32_t periodFrames);

  bool CheckDeviceLocked();  // runs the probe; true when the device is lost
  // A buffer's rate over the output's, 32.32 fixed point: the cursor's advance
  // per output frame.
  uint64_t StepFor(uint32_t frequency) const;
  void LinkLocked(MixerBuffer* buffer);
  void UnlinkLocked(MixerBuffer* buffer);
  void MixChunk(int16_t* out, uint32_t frames);
  // Adds `frames` output frames of one buffer to the accumulator; false when
  // a buffer without looping reached its end.
  template <int Bits, int Channels>
  static bool MixBuffer(MixerBuffer& buffer, float* accumulator, uint32_t frames, uint64_t step);

  const uint32_t outputRate_;
  const uint32_t periodFrames_;
  mutable SpinLock lock_;
  MixerBuffer* playing_ = nullptr;  // head of the list of playing buffers
  bool deviceLost_ = false;
  LossProbe probe_ = nullptr;
  void* probeContext_ = nullptr;
  std::vector<float> accumulator_;  // stereo, periodFrames_ frames; used under lock_
};

}  // namespace platform
