/*
 * Wraps the mixer's buffers so that each changing call runs there first and is then written down
 * as a line of text with its result. The lines, the buffer numbers, the map of live buffers and
 * the creation fault sit in one State, shared by the device and its buffers under one mutex.
 * Advance pulls output from the mixer for a given stretch of time, so the caller sets the pace.
 */
#include "platform/sound/recording_sound_device.h"

#include <map>
#include <mutex>
#include <utility>

namespace platform {

struct RecordingSoundDevice::State {
  mutable std::mutex mutex;
  std::vector<std::string> calls;
  // Not owned. An entry is erased before its buffer is destroyed, so a pointer found here is valid
  // while the mutex is held.
  std::map<int, MixerBuffer*> live;  // by number
  int nextId = 1;
  bool failCreation = false;

  // Takes the mutex itself, so a caller must not already hold it: std::mutex is not recursive.
  void Log(std::string line, SoundResult result) {
    if (result != SoundResult::Ok) line += std::string(" -> ") + SoundResultName(result);
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(std::move(line));
  }
};

namespace {

// Logs each changing call, then hands it to the mixer's buffer.
class RecordedBuffer final : public SecondaryBuffer {
 public:
  RecordedBuffer(std::shared_ptr<RecordingSoundDevice::State> state, int id,
                 std::unique_ptr<MixerBuffer> inner)
      : state_(std::move(state)), id_(id), inner_(std::move(inner)) {}

  // Members are destroyed after this body, so inner_ still exists until its entry has left the
  // map. The inner block frees the mutex before Log takes it again.
  ~RecordedBuffer() override {
    {
      std::lock_guard<std::mutex> lock(state_->mutex);
      state_->live.erase(id_);
    }
    Log("release", SoundResult::Ok);
  }

  uint32_t Size() const override { return inner_->Size(); }
  const PcmFormat& Format() const override { return inner_->Format(); }

  SoundResult Play(bool looping) override {
    // The mixer's call is an argument, so it has finished and its result is known before the line
    // is written.
    return Log(looping ? "play loop" : "play once", inner_->Play(looping));
  }
  SoundResult Stop() override { return Log("stop", inner_->Stop()); }
  SoundResult GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) const override {
    return inner_->GetCurrentPosition(playCursor, writeCursor);
  }
  SoundResult SetCurrentPosition(uint32_t playCursor) override {
    return Log("position " + std::to_string(playCursor), inner_->SetCurrentPosition(playCursor));
  }
  SoundResult Lock(uint32_t offset, uint32_t bytes, LockRegions* regions) override {
    return Log("lock " + std::to_string(offset) + " +" + std::to_string(bytes),
               inner_->Lock(offset, bytes, regions));
  }
  SoundResult Unlock(const LockRegions& regions) override {
    return Log(
        "unlock " + std::to_string(regions.firstBytes) + "+" + std::to_string(regions.secondBytes),
        inner_->Unlock(regions));
  }
  SoundResult GetStatus(uint32_t* status) const override { return inner_->GetStatus(status); }
  SoundResult Restore() override { return Log("restore", inner_->Restore()); }
  SoundResult SetVolume(int32_t volume) override {
    return Log("volume " + std::to_string(volume), inner_->SetVolume(volume));
  }
  SoundResult GetVolume(int32_t* volume) const override { return inner_->GetVolume(volume); }
  SoundResult SetPan(int32_t pan) override {
    return Log("pan " + std::to_string(pan), inner_->SetPan(pan));
  }
  SoundResult GetPan(int32_t* pan) const override { return inner_->GetPan(pan); }
  SoundResult SetFrequency(uint32_t frequency) override {
    return Log("frequency " + std::to_string(frequency), inner_->SetFrequency(frequency));
  }
  SoundResult GetFrequency(uint32_t* frequency) const override {
    return inner_->GetFrequency(frequency);
  }

 private:
  // Returns the result unchanged so that callers can return through it. Buffer 3 with "pan 512"
  // gives "#3 pan 512".
  SoundResult Log(const std::string& what, SoundResult result) {
    // Appended piece by piece: "literal" + std::string trips a false
    // -Wrestrict of GCC 12 at -O3.
    std::string line = "#";
    line += std::to_string(id_);
    line += ' ';
    line += what;
    state_->Log(line, result);
    return result;
  }

  const std::shared_ptr<RecordingSoundDevice::State> state_;
  const int id_;
  const std::unique_ptr<MixerBuffer> inner_;
};

}  // namespace

RecordingSoundDevice::RecordingSoundDevice(uint32_t periodFrames)
    : state_(std::make_shared<State>()),
      mixer_(SoundMixer::Create(PrimaryPcmFormat().samplesPerSecond, periodFrames)) {}

RecordingSoundDevice::~RecordingSoundDevice() {
  // Buffers can outlive the device; from here on they act as if the device were gone.
  mixer_->SetDeviceLost(true);
}

SoundResult RecordingSoundDevice::CreateSecondaryBuffer(const PcmFormat& format, uint32_t bytes,
                                                        std::unique_ptr<SecondaryBuffer>* buffer) {
  if (!buffer) return SoundResult::InvalidParam;
  // Emptied first, so a failure leaves null. A recorded buffer held there logs its release before
  // the create line, and its destructor needs the mutex, so this must stay outside the lock.
  buffer->reset();
  std::string line =
      std::to_string(format.samplesPerSecond) + " Hz " + std::to_string(format.channels) + " ch " +
      std::to_string(format.bitsPerSample) + " bit " + std::to_string(bytes) + " bytes";
  bool fail = false;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    fail = state_->failCreation;
  }
  std::unique_ptr<MixerBuffer> inner;
  const SoundResult result =
      fail ? SoundResult::Failed : mixer_->CreateBuffer(format, bytes, &inner);
  if (result != SoundResult::Ok) {
    // A failed creation uses up no number: its line has no "#", and the next success takes the
    // number.
    state_->Log("create " + line, result);
    return result;
  }
  int id = 0;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    id = state_->nextId++;
    // Moving the unique_ptr below does not move the buffer itself, so this address stays right.
    state_->live[id] = inner.get();
  }
  state_->Log("create #" + std::to_string(id) + " " + line, result);
  *buffer = std::make_unique<RecordedBuffer>(state_, id, std::move(inner));
  return result;
}

void RecordingSoundDevice::Advance(uint32_t milliseconds) {
  // The product is 64-bit because at 44100 Hz it passes 32 bits after about 97 seconds. The
  // fraction is dropped on each call: 15 ms gives 661 frames, so ten such calls give 6610, while
  // one of 150 ms gives 6615.
  const uint32_t frames =
      static_cast<uint32_t>(static_cast<uint64_t>(milliseconds) * mixer_->OutputRate() / 1000);
  // Two samples per frame, zeroed first, so a paused device still yields silence of the full
  // length.
  lastOutput_.assign(static_cast<size_t>(frames) * 2, 0);
  if (!paused_) mixer_->Mix(lastOutput_.data(), frames);
}

void RecordingSoundDevice::SetOutputPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  state_->Log(paused ? "output paused" : "output resumed", SoundResult::Ok);
}

std::vector<std::string> RecordingSoundDevice::Calls() const {
  // Returns a copy made under the lock, so later calls do not change it.
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->calls;
}

// Only the lines go; live buffers keep their numbers and new ones count on from there.
void RecordingSoundDevice::ClearCalls() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->calls.clear();
}

void RecordingSoundDevice::FailBufferCreation(bool fail) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->failCreation = fail;
}

bool RecordingSoundDevice::LoseBuffer(int id) {
  // MarkLost runs under the state's mutex so that the buffer cannot be
  // released meanwhile; it takes only the mixer's lock, never this mutex.
  std::lock_guard<std::mutex> lock(state_->mutex);
  const auto it = state_->live.find(id);
  if (it == state_->live.end()) return false;
  // Goes straight to the mixer's buffer, past the recording wrapper, so the loss itself adds no
  // line.
  it->second->MarkLost();
  return true;
}

void RecordingSoundDevice::LoseAllBuffers() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  for (auto& [id, buffer] : state_->live) buffer->MarkLost();
}

// A stopped or lost buffer still counts; only its destruction takes it out of the map.
int RecordingSoundDevice::LiveBufferCount() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return static_cast<int>(state_->live.size());
}

}  // namespace platform
