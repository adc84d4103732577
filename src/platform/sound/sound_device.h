#pragma once
// The sound device the engine's sound library plays through.
//
// Only the system's default output is used. The library creates secondary
// buffers, each holding sound in the sound's own PCM format (8 or 16 bits, mono
// or stereo, any rate from 100 Hz to 200 kHz), and plays them into one mix. The
// units are the ones the library computes in: volume in hundredths of a
// decibel (-10000 silence ... 0 as recorded), pan in hundredths of a decibel
// taken off the other side (-10000 left only ... 10000 right only), frequency
// in Hz. Cursors and lock offsets are byte offsets into the buffer.
//
// Every call returns a SoundResult; nothing throws. A buffer can be "lost"
// (its status shows kStatusBufferLost; play and lock report BufferLost) and
// then needs Restore. When the output device itself goes away, status queries
// fail and Restore cannot help: the owner releases every buffer and the device
// and creates a new device later.
//
// Threads: every call may come from any thread; a buffer's own calls are
// expected to be serialised by its owner (the sound library holds its mutex),
// but the device keeps itself consistent either way.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

constexpr uint16_t kPcmFormatTag = 1;

// PCM wave format record: how the bytes of a buffer are laid out.
struct PcmFormat {
  uint16_t formatTag = kPcmFormatTag;
  uint16_t channels = 2;
  uint32_t samplesPerSecond = 44100;
  // Informative only: the mixer goes by samplesPerSecond and blockAlign (a
  // reader may correct this value to the stream's real rate of bytes).
  uint32_t avgBytesPerSecond = 176400;
  uint16_t blockAlign = 4;  // channels x bitsPerSample / 8
  uint16_t bitsPerSample = 16;
  uint16_t extraSize = 0;
};

// The format of the device's own output after mixing: 44,100 Hz, stereo, 16 bits.
PcmFormat PrimaryPcmFormat();

enum class SoundResult {
  Ok,
  BufferLost,    // restore the buffer, then try again
  InvalidParam,  // a value out of range, a bad format or size
  InvalidCall,   // the call does not fit the buffer's state (locked twice)
  Failed,        // the device is gone or memory ran out
};

// "Ok", "BufferLost", ... for log lines.
const char* SoundResultName(SoundResult result);

constexpr int32_t kVolumeMin = -10000;  // silence
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanCenter = 0;
constexpr int32_t kPanRight = 10000;
constexpr uint32_t kFrequencyMin = 100;
constexpr uint32_t kFrequencyMax = 200000;
constexpr uint32_t kFrequencyOriginal = 0;  // SetFrequency(0): back to the format's rate
constexpr uint32_t kBufferBytesMin = 4;
constexpr uint32_t kBufferBytesMax = 0x0FFFFFFF;

// Bits of a buffer's status.
constexpr uint32_t kStatusPlaying = 1;
constexpr uint32_t kStatusBufferLost = 2;
constexpr uint32_t kStatusLooping = 4;

// The memory a Lock hands out: the locked range in buffer order, split in two
// where it wraps past the end of the buffer (second is null without a wrap).
struct LockRegions {
  void* first = nullptr;
  uint32_t firstBytes = 0;
  void* second = nullptr;
  uint32_t secondBytes = 0;
};

class SecondaryBuffer {
 public:
  virtual ~SecondaryBuffer() = default;  // releases the buffer (stops it first)

  virtual uint32_t Size() const = 0;  // bytes
  virtual const PcmFormat& Format() const = 0;

  // Starts playing from the play cursor; a buffer that plays already only
  // takes the new looping choice. Without looping the buffer stops at its end
  // and its play cursor goes back to 0, so a later Play starts it again.
  virtual SoundResult Play(bool looping) = 0;
  // Stops where it is: the play cursor stays.
  virtual SoundResult Stop() = 0;

  // Play cursor: the byte the mix reads next. Write cursor: where writing is
  // safe again, ahead of the bytes the next mix pass may read. Either pointer
  // may be null.
  virtual SoundResult GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) const = 0;
  // Moves the play cursor (rounded down to a whole frame); offset < Size().
  virtual SoundResult SetCurrentPosition(uint32_t playCursor) = 0;

  // Locks `bytes` bytes from `offset` for writing (offset < Size(),
  // 0 < bytes <= Size()); a range past the end continues at offset 0 in the
  // second region. The regions hold the buffer's current bytes; what is
  // written there reaches the buffer at Unlock, all at once. One lock at a
  // time per buffer.
  virtual SoundResult Lock(uint32_t offset, uint32_t bytes, LockRegions* regions) = 0;
  // Takes the regions of the last Lock; their byte counts may be lowered to
  // what was written.
  virtual SoundResult Unlock(const LockRegions& regions) = 0;

  // kStatus* bits. Fails (Failed) when the device is gone.
  virtual SoundResult GetStatus(uint32_t* status) const = 0;
  // Makes a lost buffer usable again; its bytes are kept. Fails with
  // BufferLost while the device is gone.
  virtual SoundResult Restore() = 0;

  virtual SoundResult SetVolume(int32_t volume) = 0;  // kVolumeMin ... kVolumeMax
  virtual SoundResult GetVolume(int32_t* volume) const = 0;
  virtual SoundResult SetPan(int32_t pan) = 0;  // kPanLeft ... kPanRight
  virtual SoundResult GetPan(int32_t* pan) const = 0;
  // kFrequencyMin ... kFrequencyMax Hz, or kFrequencyOriginal.
  virtual SoundResult SetFrequency(uint32_t frequency) = 0;
  virtual SoundResult GetFrequency(uint32_t* frequency) const = 0;
};

class SoundDevice {
 public:
  // Releasing the device stops its output. Buffers it made may outlive it
  // safely; from then on they fail like buffers of a lost device.
  virtual ~SoundDevice() = default;

  // A new stopped buffer of `bytes` bytes of silence in `format`, at volume 0,
  // pan 0 and the format's rate.
  virtual SoundResult CreateSecondaryBuffer(const PcmFormat& format, uint32_t bytes,
                                            std::unique_ptr<SecondaryBuffer>* buffer) = 0;
  virtual PcmFormat OutputFormat() const = 0;
  // While `paused` the output stops and so does every bit of work behind it
  // (no mixing, no wake-ups of an audio thread): for an application that is
  // inactive with every sound paused. Buffers keep their bytes and cursors,
  // and playing ones do not advance meanwhile. A device that cannot come
  // back reports its buffers lost.
  virtual void SetOutputPaused(bool paused) = 0;
};

// The default output device through the current factory: the SDL device
// unless a test installed its own. Null when no device can be opened; `error`
// then says why.
std::unique_ptr<SoundDevice> CreateDefaultSoundDevice(std::string* error = nullptr);

// Opens the system's default output through SDL (SDL_AUDIODRIVER=dummy plays
// silently), ignoring any installed factory.
std::unique_ptr<SoundDevice> CreateSdlSoundDevice(std::string* error = nullptr);

// Replaces the factory behind CreateDefaultSoundDevice (an empty one restores
// the SDL device) and returns the old one.
using SoundDeviceFactory = std::function<std::unique_ptr<SoundDevice>(std::string* error)>;
SoundDeviceFactory SetSoundDeviceFactory(SoundDeviceFactory factory);

}  // namespace platform
