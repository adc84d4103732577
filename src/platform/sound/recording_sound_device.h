#pragma once
// A sound device for tests of the sound library: it mixes like the real one
// but plays nothing, and its time moves only when the test advances it, so
// play cursors, the end of a sound and streaming refills happen exactly when
// the test says. It logs every call that creates, changes or releases a
// buffer, and fails or loses buffers and the device on demand.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/sound_device.h"
#include "platform/sound/sound_mixer.h"

namespace platform {

class RecordingSoundDevice final : public SoundDevice {
 public:
  // `periodFrames`: frames per mix pass (441 = 10 ms at 44.1 kHz).
  explicit RecordingSoundDevice(uint32_t periodFrames = 441);
  ~RecordingSoundDevice() override;

  SoundResult CreateSecondaryBuffer(const PcmFormat& format, uint32_t bytes,
                                    std::unique_ptr<SecondaryBuffer>* buffer) override;
  PcmFormat OutputFormat() const override { return PrimaryPcmFormat(); }
  // Logged as "output paused" / "output resumed"; while paused Advance plays
  // nothing and the buffers stand still.
  void SetOutputPaused(bool paused) override;
  bool OutputPaused() const { return paused_; }

  // Plays `milliseconds` of output (44.1 frames per millisecond, rounded down)
  // and keeps it in LastOutput() (interleaved left/right); silence while the
  // output is paused.
  void Advance(uint32_t milliseconds);
  void Mix(int16_t* out, uint32_t frames) { mixer_->Mix(out, frames); }
  const std::vector<int16_t>& LastOutput() const { return lastOutput_; }

  // One line per call that creates, changes or releases a buffer, in call
  // order; queries are not logged. Buffers are numbered from 1 in creation
  // order: "create #1 22050 Hz 1 ch 16 bit 1000 bytes", "#1 play loop",
  // "#1 play once", "#1 stop", "#1 position 0", "#1 lock 900 +300",
  // "#1 unlock 100+200", "#1 restore", "#1 volume -512", "#1 pan 512",
  // "#1 frequency 22050", "#1 release". A call that does not give Ok ends in
  // " -> " and the result's name.
  std::vector<std::string> Calls() const;
  void ClearCalls();

  // Faults. Creation fails with Failed while `fail` is set.
  void FailBufferCreation(bool fail);
  // Loses one buffer (by number) or every live buffer, as the system does when
  // another program takes the sound over. False for an unknown number.
  bool LoseBuffer(int id);
  void LoseAllBuffers();
  // The device goes away (or comes back): status queries fail, play and lock
  // report lost buffers, and the output is silence.
  void SetDeviceLost(bool lost) { mixer_->SetDeviceLost(lost); }

  int LiveBufferCount() const;
  SoundMixer& Mixer() { return *mixer_; }

  struct State;  // shared with the buffers, which may outlive the device

 private:
  std::shared_ptr<State> state_;
  std::shared_ptr<SoundMixer> mixer_;
  std::vector<int16_t> lastOutput_;
  bool paused_ = false;
};

}  // namespace platform
