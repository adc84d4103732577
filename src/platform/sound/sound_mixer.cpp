/*
 * Resamples and sums PCM buffers into 16-bit stereo output. Sample bytes enter through a Lock and
 * Unlock pair, Play links the buffer into the mixer's list, and Mix walks that list chunk by
 * chunk, adding scaled floats to an accumulator that is clamped to 16 bits at the end. The setters
 * leave ready-made gains and a rate behind for the next pass to pick up. Methods whose names end
 * in Locked, and MixChunk and MixBuffer too, rely on their caller already holding the mixer's
 * lock.
 */
#include "platform/sound/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

namespace platform {
namespace {

using Guard = std::lock_guard<SpinLock>;

// Staging memory of a lock is kept for the next lock up to this size (the
// refills of a streamed buffer); larger locks (whole static sounds) give it
// back at once.
constexpr size_t kKeepStagingBytes = 256 * 1024;

// The blockAlign test matters most to the rest: cursors are divided by blockAlign while MixBuffer
// steps by its own compile-time frame size, so the two must agree. 16-bit stereo gives 2 x 16 / 8
// = 4. The average byte rate is deliberately not a reason to refuse a format.
bool ValidFormat(const PcmFormat& format) {
  if (format.formatTag != kPcmFormatTag) return false;
  if (format.channels != 1 && format.channels != 2) return false;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
  if (format.blockAlign != format.channels * format.bitsPerSample / 8) return false;
  return format.samplesPerSecond >= kFrequencyMin && format.samplesPerSecond <= kFrequencyMax;
}

// Samples in 16-bit units: 8-bit PCM is unsigned around 128, 16-bit PCM is
// signed little-endian whatever the machine.
template <int Bits>
inline float ReadSample(const uint8_t* p) {
  // Scaling by 256 brings 8-bit samples to the 16-bit range: 0 becomes -32768, 128 becomes 0 and
  // 255 becomes 32512.
  if constexpr (Bits == 8) {
    return (static_cast<float>(p[0]) - 128.0f) * 256.0f;
  } else {
    return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))));
  }
}

}  // namespace

float VolumeToGain(int32_t volume) {
  // The formula would still give 0.00001 at -10000, so silence needs its own case. In between,
  // -2000 (20 dB down) gives 10^-1 = 0.1.
  if (volume <= kVolumeMin) return 0.0f;
  if (volume >= kVolumeMax) return 1.0f;
  return static_cast<float>(std::pow(10.0, static_cast<double>(volume) / 2000.0));
}

void PanToGains(int32_t pan, float* left, float* right) {
  pan = std::clamp(pan, kPanLeft, kPanRight);
  *left = pan > 0 ? VolumeToGain(-pan) : 1.0f;
  *right = pan < 0 ? VolumeToGain(pan) : 1.0f;
}

// ---------------------------------------------------------------- MixerBuffer

MixerBuffer::MixerBuffer(std::shared_ptr<SoundMixer> mixer, const PcmFormat& format, uint32_t bytes,
                         Block<uint8_t> data)
    : mixer_(std::move(mixer)),
      format_(format),
      bytes_(bytes),
      frames_(bytes / format.blockAlign),
      data_(std::move(data)),
      frequency_(format.samplesPerSecond) {}

// The guard ends with this body, before the members are destroyed, so the lock is released while
// mixer_ still keeps the mixer alive.
MixerBuffer::~MixerBuffer() {
  Guard guard(mixer_->lock_);
  if (playing_) mixer_->UnlinkLocked(this);
}

SoundResult MixerBuffer::Play(bool looping) {
  Guard guard(mixer_->lock_);
  if (mixer_->CheckDeviceLocked() || lost_) return SoundResult::BufferLost;
  looping_ = looping;
  // A buffer is in the mixer's list exactly while playing_ is set. Linking it a second time would
  // corrupt the list, so a repeated Play changes just the looping choice.
  if (!playing_) {
    playing_ = true;
    mixer_->LinkLocked(this);
  }
  return SoundResult::Ok;
}

SoundResult MixerBuffer::Stop() {
  Guard guard(mixer_->lock_);
  if (playing_) {
    playing_ = false;
    mixer_->UnlinkLocked(this);
  }
  return SoundResult::Ok;
}

SoundResult MixerBuffer::GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) const {
  Guard guard(mixer_->lock_);
  if (mixer_->CheckDeviceLocked()) return SoundResult::Failed;
  const uint32_t frame = static_cast<uint32_t>(position_ >> 32);
  uint32_t writeFrame = frame;
  if (playing_) {
    // The next mix pass may read a period's worth of output converted to this
    // buffer's rate, plus the frame it interpolates towards.
    const uint64_t step = mixer_->StepFor(frequency_);
    // With an output of 44100 Hz, a period of 512 and a buffer at 22050 Hz, the step is 0.5 and
    // the write cursor lies 256 + 2 = 258 frames ahead, wrapped at the buffer's end. The modulo is
    // valid because the smallest buffer, 4 bytes, still holds one frame of the largest size.
    const uint64_t ahead = ((mixer_->periodFrames_ * step) >> 32) + 2;
    writeFrame = static_cast<uint32_t>((frame + ahead) % frames_);
  }
  if (playCursor) *playCursor = frame * format_.blockAlign;
  if (writeCursor) *writeCursor = writeFrame * format_.blockAlign;
  return SoundResult::Ok;
}

SoundResult MixerBuffer::SetCurrentPosition(uint32_t playCursor) {
  if (playCursor >= bytes_) return SoundResult::InvalidParam;
  Guard guard(mixer_->lock_);
  // The modulo catches a cursor inside a trailing partial frame. A 10-byte buffer of 4-byte frames
  // has 2 whole frames; cursor 9 gives frame 2, which wraps to 0 and keeps the position below the
  // end, as MixBuffer requires.
  position_ = static_cast<uint64_t>((playCursor / format_.blockAlign) % frames_) << 32;
  return SoundResult::Ok;
}

// Claims the buffer by setting locked_, then prepares the staging copy. The regions are cleared
// first, so a failed call leaves null pointers and zero counts behind.
SoundResult MixerBuffer::Lock(uint32_t offset, uint32_t bytes, LockRegions* regions) {
  if (!regions) return SoundResult::InvalidParam;
  *regions = LockRegions{};
  if (bytes == 0 || bytes > bytes_ || offset >= bytes_) return SoundResult::InvalidParam;
  {
    Guard guard(mixer_->lock_);
    if (mixer_->CheckDeviceLocked() || lost_) return SoundResult::BufferLost;
    if (locked_) return SoundResult::InvalidCall;
    locked_ = true;
  }
  // From here the staging memory is this thread's alone; it is allocated
  // outside the mixer's lock so that the audio thread never waits for it.
  if (stagingBytes_ < bytes) {
    // The old block is freed before the larger one is requested, and the size is zeroed with it,
    // so that a failed allocation leaves a consistent empty state and the next Lock tries again.
    staging_.reset();
    stagingBytes_ = 0;
    staging_ = TryAllocateArray<uint8_t>(bytes);
    if (!staging_) {
      Guard guard(mixer_->lock_);
      locked_ = false;
      return SoundResult::Failed;
    }
    stagingBytes_ = bytes;
  }
  lockOffset_ = offset;
  // In a 1000-byte buffer, locking 300 bytes from offset 900 gives 100 bytes up to the end and 200
  // from the start. In staging the two parts lie next to each other.
  lockFirst_ = std::min(bytes, bytes_ - offset);
  lockSecond_ = bytes - lockFirst_;
  {
    Guard guard(mixer_->lock_);
    std::memcpy(staging_.get(), data_.get() + offset, lockFirst_);
    if (lockSecond_ > 0) std::memcpy(staging_.get() + lockFirst_, data_.get(), lockSecond_);
  }
  regions->first = staging_.get();
  regions->firstBytes = lockFirst_;
  if (lockSecond_ > 0) {
    regions->second = staging_.get() + lockFirst_;
    regions->secondBytes = lockSecond_;
  }
  return SoundResult::Ok;
}

// A call refused for its regions leaves the buffer locked, so the caller can repeat Unlock with
// the right ones.
SoundResult MixerBuffer::Unlock(const LockRegions& regions) {
  {
    Guard guard(mixer_->lock_);
    if (!locked_) return SoundResult::InvalidCall;
  }
  // Only the regions the last Lock handed out, and no more bytes than it did.
  if (regions.first != staging_.get() || regions.firstBytes > lockFirst_) {
    return SoundResult::InvalidParam;
  }
  if (regions.secondBytes > 0 &&
      (regions.second != staging_.get() + lockFirst_ || regions.secondBytes > lockSecond_)) {
    return SoundResult::InvalidParam;
  }
  {
    Guard guard(mixer_->lock_);
    // Counts come from the caller, who may have lowered them, but source and target positions come
    // from the lock itself. A shortened first region therefore does not shift the second, which
    // still starts at lockFirst_ in staging.
    std::memcpy(data_.get() + lockOffset_, staging_.get(), regions.firstBytes);
    if (regions.secondBytes > 0) {
      std::memcpy(data_.get(), staging_.get() + lockFirst_, regions.secondBytes);
    }
  }
  // Must come before locked_ is cleared: from then on another thread's Lock may claim the same
  // staging memory. Freeing it here also keeps the deallocation outside the mixer's lock.
  if (stagingBytes_ > kKeepStagingBytes) {
    staging_.reset();
    stagingBytes_ = 0;
  }
  Guard guard(mixer_->lock_);
  locked_ = false;
  return SoundResult::Ok;
}

SoundResult MixerBuffer::GetStatus(uint32_t* status) const {
  if (!status) return SoundResult::InvalidParam;
  Guard guard(mixer_->lock_);
  if (mixer_->CheckDeviceLocked()) return SoundResult::Failed;
  *status = (playing_ ? kStatusPlaying : 0u) | (lost_ ? kStatusBufferLost : 0u) |
            (playing_ && looping_ ? kStatusLooping : 0u);
  return SoundResult::Ok;
}

// Clears just the lost mark. MarkLost also stopped the buffer, so sound needs another Play, which
// goes on from the kept cursor.
SoundResult MixerBuffer::Restore() {
  Guard guard(mixer_->lock_);
  if (mixer_->CheckDeviceLocked()) return SoundResult::BufferLost;
  lost_ = false;
  return SoundResult::Ok;
}

SoundResult MixerBuffer::SetVolume(int32_t volume) {
  if (volume < kVolumeMin || volume > kVolumeMax) return SoundResult::InvalidParam;
  float left = 0.0f;
  float right = 0.0f;
  Guard guard(mixer_->lock_);
  // The pan gains are computed under the lock because pan_ is shared; SetPan can do this step
  // earlier since it works from its argument. Both setters rebuild both gains: volume -2000 with
  // pan 2000 gives 0.1 x 0.1 = 0.01 on the left and 0.1 on the right.
  PanToGains(pan_, &left, &right);
  const float gain = VolumeToGain(volume);
  volume_ = volume;
  gainLeft_ = gain * left;
  gainRight_ = gain * right;
  return SoundResult::Ok;
}

SoundResult MixerBuffer::GetVolume(int32_t* volume) const {
  if (!volume) return SoundResult::InvalidParam;
  Guard guard(mixer_->lock_);
  *volume = volume_;
  return SoundResult::Ok;
}

SoundResult MixerBuffer::SetPan(int32_t pan) {
  if (pan < kPanLeft || pan > kPanRight) return SoundResult::InvalidParam;
  float left = 0.0f;
  float right = 0.0f;
  PanToGains(pan, &left, &right);
  Guard guard(mixer_->lock_);
  const float gain = VolumeToGain(volume_);
  pan_ = pan;
  gainLeft_ = gain * left;
  gainRight_ = gain * right;
  return SoundResult::Ok;
}

SoundResult MixerBuffer::GetPan(int32_t* pan) const {
  if (!pan) return SoundResult::InvalidParam;
  Guard guard(mixer_->lock_);
  *pan = pan_;
  return SoundResult::Ok;
}

SoundResult MixerBuffer::SetFrequency(uint32_t frequency) {
  // Replacing 0 has to precede the range check, which would refuse it.
  if (frequency == kFrequencyOriginal) frequency = format_.samplesPerSecond;
  if (frequency < kFrequencyMin || frequency > kFrequencyMax) return SoundResult::InvalidParam;
  Guard guard(mixer_->lock_);
  frequency_ = frequency;
  return SoundResult::Ok;
}

SoundResult MixerBuffer::GetFrequency(uint32_t* frequency) const {
  if (!frequency) return SoundResult::InvalidParam;
  Guard guard(mixer_->lock_);
  *frequency = frequency_;
  return SoundResult::Ok;
}

// Unlinking under the lock means a pass already running finishes first and the next one no longer
// sees the buffer.
void MixerBuffer::MarkLost() {
  Guard guard(mixer_->lock_);
  lost_ = true;
  if (playing_) {
    playing_ = false;
    mixer_->UnlinkLocked(this);
  }
}

// ----------------------------------------------------------------- SoundMixer

std::shared_ptr<SoundMixer> SoundMixer::Create(uint32_t outputRate, uint32_t periodFrames) {
  // The constructor is private, which rules out make_shared. Raising both values to at least 1
  // prevents a division by zero in StepFor and chunks of zero frames in Mix, whose loop would
  // never end.
  return std::shared_ptr<SoundMixer>(
      new SoundMixer(std::max(outputRate, 1u), std::max(periodFrames, 1u)));
}

SoundMixer::SoundMixer(uint32_t outputRate, uint32_t periodFrames)
    : outputRate_(outputRate),
      periodFrames_(periodFrames),
      accumulator_(static_cast<size_t>(periodFrames) * 2) {}

SoundResult SoundMixer::CreateBuffer(const PcmFormat& format, uint32_t bytes,
                                     std::unique_ptr<MixerBuffer>* buffer) {
  if (!buffer) return SoundResult::InvalidParam;
  // Any buffer the caller still held is released up front, so every later failure leaves the
  // pointer null.
  buffer->reset();
  if (!ValidFormat(format) || bytes < kBufferBytesMin || bytes > kBufferBytesMax) {
    return SoundResult::InvalidParam;
  }
  {
    Guard guard(lock_);
    if (CheckDeviceLocked()) return SoundResult::Failed;
  }
  Block<uint8_t> data = TryAllocateArray<uint8_t>(bytes);
  if (!data) return SoundResult::Failed;
  // Silence: 8-bit samples centre on 128.
  std::memset(data.get(), format.bitsPerSample == 8 ? 0x80 : 0, bytes);
  buffer->reset(new MixerBuffer(shared_from_this(), format, bytes, std::move(data)));
  return SoundResult::Ok;
}

// Leaves the playing list and the cursors alone: buffers that were playing continue where they
// stood once the device is marked back.
void SoundMixer::SetDeviceLost(bool lost) {
  Guard guard(lock_);
  deviceLost_ = lost;
}

bool SoundMixer::DeviceLost() const {
  Guard guard(lock_);
  return deviceLost_;
}

void SoundMixer::SetLossProbe(LossProbe probe, void* context) {
  Guard guard(lock_);
  probe_ = probe;
  probeContext_ = context;
}

int SoundMixer::PlayingBufferCount() const {
  Guard guard(lock_);
  int count = 0;
  for (const MixerBuffer* b = playing_; b; b = b->next_) ++count;
  return count;
}

// For 441 Hz on a 44100 Hz output the exact step is 42949672.96, rounded to 42949673. After 100
// steps the position is 4294967300, just past one whole frame (4294967296); truncating would give
// 4294967200 and still read frame 0.
uint64_t SoundMixer::StepFor(uint32_t frequency) const {
  // Rounded to nearest, so that simple ratios (1/100 of the output rate) land
  // on whole frames after the number of steps they should.
  return ((static_cast<uint64_t>(frequency) << 32) + outputRate_ / 2) / outputRate_;
}

// The result latches: once the probe has reported a loss it is not asked again until
// SetDeviceLost(false) clears the flag.
bool SoundMixer::CheckDeviceLocked() {
  if (!deviceLost_ && probe_ && probe_(probeContext_)) deviceLost_ = true;
  return deviceLost_;
}

// Inserts at the head, so the cost does not depend on how many buffers play. The buffer must not
// be in the list yet.
void SoundMixer::LinkLocked(MixerBuffer* buffer) {
  buffer->prev_ = nullptr;
  buffer->next_ = playing_;
  if (playing_) playing_->prev_ = buffer;
  playing_ = buffer;
}

void SoundMixer::UnlinkLocked(MixerBuffer* buffer) {
  if (buffer->prev_) {
    buffer->prev_->next_ = buffer->next_;
  } else if (playing_ == buffer) {
    playing_ = buffer->next_;
  }
  if (buffer->next_) buffer->next_->prev_ = buffer->prev_;
  // Clearing both links leaves the buffer ready to be linked again, but it also means a walk over
  // the list must read next_ before unlinking.
  buffer->prev_ = buffer->next_ = nullptr;
}

void SoundMixer::Mix(int16_t* out, uint32_t frames) {
  Guard guard(lock_);
  // Reads the stored flag without running the probe. Cursors stay where they are during the
  // silence.
  if (deviceLost_) {
    std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(int16_t));
    return;
  }
  while (frames > 0) {
    // The accumulator holds periodFrames_ frames, so a longer request is split: 1200 frames with a
    // period of 512 are mixed as 512, 512 and 176.
    const uint32_t n = std::min(frames, periodFrames_);
    MixChunk(out, n);
    out += static_cast<size_t>(n) * 2;
    frames -= n;
  }
}

void SoundMixer::MixChunk(int16_t* out, uint32_t frames) {
  float* acc = accumulator_.data();
  std::fill_n(acc, static_cast<size_t>(frames) * 2, 0.0f);
  for (MixerBuffer* b = playing_; b;) {
    // Read ahead of the mixing because a buffer that ends is unlinked below, which nulls its
    // next_.
    MixerBuffer* next = b->next_;
    const uint64_t step = StepFor(b->frequency_);
    // Bit depth and channel count select one of four instantiations, so the sample loop has no
    // format branches: 8-bit mono is 0, 8-bit stereo 1, 16-bit mono 2 and 16-bit stereo 3.
    const int kind = (b->format_.bitsPerSample == 16 ? 2 : 0) + (b->format_.channels == 2 ? 1 : 0);
    bool goesOn = true;
    switch (kind) {
      case 0:
        goesOn = MixBuffer<8, 1>(*b, acc, frames, step);
        break;
      case 1:
        goesOn = MixBuffer<8, 2>(*b, acc, frames, step);
        break;
      case 2:
        goesOn = MixBuffer<16, 1>(*b, acc, frames, step);
        break;
      default:
        goesOn = MixBuffer<16, 2>(*b, acc, frames, step);
        break;
    }
    if (!goesOn) {
      b->playing_ = false;
      UnlinkLocked(b);
    }
    b = next;
  }
  for (size_t i = 0, n = static_cast<size_t>(frames) * 2; i < n; ++i) {
    // Rounded half away from zero: a plain conversion, no call into libm.
    const float v = std::clamp(acc[i], -32768.0f, 32767.0f);
    out[i] = static_cast<int16_t>(static_cast<int32_t>(v + (v < 0.0f ? -0.5f : 0.5f)));
  }
}

// The position is 32.32 fixed point: the upper half picks the frame, the lower half the fraction t
// between it and the next. It must be below the end on entry and is kept so after each step, so
// reads stay within the whole frames.
template <int Bits, int Channels>
bool SoundMixer::MixBuffer(MixerBuffer& b, float* acc, uint32_t frames, uint64_t step) {
  constexpr uint32_t kSampleBytes = Bits / 8;
  constexpr uint32_t kFrameBytes = kSampleBytes * Channels;
  const uint8_t* data = b.data_.get();
  const uint32_t last = b.frames_ - 1;
  const uint64_t end = static_cast<uint64_t>(b.frames_) << 32;
  const float gainLeft = b.gainLeft_;
  const float gainRight = b.gainRight_;
  uint64_t pos = b.position_;
  for (uint32_t i = 0; i < frames; ++i) {
    const uint32_t frame = static_cast<uint32_t>(pos >> 32);
    const float t = static_cast<float>(static_cast<uint32_t>(pos)) * (1.0f / 4294967296.0f);
    // Linear interpolation towards the next frame: the first one again for a
    // looping buffer, none past the end of a buffer that stops.
    uint32_t nextFrame = frame + 1;
    if (nextFrame > last) nextFrame = b.looping_ ? 0 : frame;
    const uint8_t* p = data + static_cast<size_t>(frame) * kFrameBytes;
    const uint8_t* q = data + static_cast<size_t>(nextFrame) * kFrameBytes;
    const float l0 = ReadSample<Bits>(p);
    const float l1 = ReadSample<Bits>(q);
    float left = l0 + (l1 - l0) * t;
    float right = left;
    if constexpr (Channels == 2) {
      const float r0 = ReadSample<Bits>(p + kSampleBytes);
      const float r1 = ReadSample<Bits>(q + kSampleBytes);
      right = r0 + (r1 - r0) * t;
    }
    acc[2 * i] += left * gainLeft;
    acc[2 * i + 1] += right * gainRight;
    pos += step;
    if (pos >= end) {
      if (!b.looping_) {
        // Rewinds for a later Play and leaves the unlinking to MixChunk. The rest of the chunk
        // simply receives nothing from this buffer.
        b.position_ = 0;
        return false;
      }
      // A remainder rather than one subtraction, since a step can exceed the whole buffer: one
      // frame at 200000 Hz on a 44100 Hz output advances about 4.54 frames, which wraps to 0.54.
      // The fraction survives, so loops do not drift in pitch.
      pos %= end;
    }
  }
  b.position_ = pos;
  return true;
}

}  // namespace platform
