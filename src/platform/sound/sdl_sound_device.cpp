// The sound device on SDL's audio output: SDL's audio thread calls back for
// each period of output and the mixer fills it. The callback only runs
// SoundMixer::Mix, which takes no mutex (in particular not the sound
// library's) and allocates nothing.
#include <SDL.h>

#include <atomic>
#include <string>
#include <utility>

#include "platform/sound/sound_device.h"
#include "platform/sound/sound_mixer.h"

namespace platform {
namespace {

// About 11.6 ms at 44.1 kHz: short enough for prompt sound effects, long
// enough for a relaxed audio thread.
constexpr int kPeriodFrames = 512;

// Opens the default output with the mixer as its callback's data; 0 on
// failure, with the reason in `error`.
SDL_AudioDeviceID OpenOutput(SoundMixer* mixer, std::string* error);

class SdlSoundDevice final : public SoundDevice {
 public:
  SdlSoundDevice(SDL_AudioDeviceID id, std::shared_ptr<SoundMixer> mixer)
      : id_(id), mixer_(std::move(mixer)) {
    mixer_->SetLossProbe(&SdlSoundDevice::Lost, this);
    SDL_PauseAudioDevice(id_, 0);
  }

  ~SdlSoundDevice() override {
    // Closing returns once the callback has run for the last time.
    if (const SDL_AudioDeviceID id = id_.exchange(0)) SDL_CloseAudioDevice(id);
    mixer_->SetLossProbe(nullptr, nullptr);
    mixer_->SetDeviceLost(true);  // buffers that outlive the device fail from now on
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  SoundResult CreateSecondaryBuffer(const PcmFormat& format, uint32_t bytes,
                                    std::unique_ptr<SecondaryBuffer>* buffer) override {
    if (!buffer) return SoundResult::InvalidParam;
    std::unique_ptr<MixerBuffer> created;
    const SoundResult result = mixer_->CreateBuffer(format, bytes, &created);
    *buffer = std::move(created);
    return result;
  }

  PcmFormat OutputFormat() const override { return PrimaryPcmFormat(); }

  // SDL's audio thread keeps waking for every period of a paused device,
  // writing silence; only a closed device lets it rest. So pausing closes
  // the output and resuming opens it again for the same mixer.
  void SetOutputPaused(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
      if (const SDL_AudioDeviceID id = id_.exchange(0)) SDL_CloseAudioDevice(id);
      return;
    }
    std::string error;
    const SDL_AudioDeviceID id = OpenOutput(mixer_.get(), &error);
    if (id == 0) {
      mixer_->SetDeviceLost(true);
      return;
    }
    id_ = id;
    SDL_PauseAudioDevice(id, 0);
  }

  static void SDLCALL Callback(void* userdata, Uint8* stream, int length) {
    // SDL hands out the stream in the format we asked for: 16-bit stereo.
    static_cast<SoundMixer*>(userdata)->Mix(reinterpret_cast<int16_t*>(stream),
                                            static_cast<uint32_t>(length) / 4);
  }

 private:
  // SDL stops a device that was unplugged or whose server went away; it does
  // not come back, so buffers report loss and the owner opens a new device.
  // An output closed for a pause is not lost.
  static bool Lost(void* context) {
    auto* self = static_cast<SdlSoundDevice*>(context);
    const SDL_AudioDeviceID id = self->id_;
    return id != 0 && SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED;
  }

  std::atomic<SDL_AudioDeviceID> id_;
  const std::shared_ptr<SoundMixer> mixer_;
  bool paused_ = false;  // the owner's calls are serialised
};

SDL_AudioDeviceID OpenOutput(SoundMixer* mixer, std::string* error) {
  const PcmFormat primary = PrimaryPcmFormat();
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(primary.samplesPerSecond);
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(primary.channels);
  want.samples = kPeriodFrames;
  want.callback = &SdlSoundDevice::Callback;
  want.userdata = mixer;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our fixed output to whatever the
  // hardware wants.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0 && error) *error = std::string("SDL audio device: ") + SDL_GetError();
  return id;
}

}  // namespace

std::unique_ptr<SoundDevice> CreateSdlSoundDevice(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  // The mixer is made first so that the callback has it from its first call.
  std::shared_ptr<SoundMixer> mixer =
      SoundMixer::Create(PrimaryPcmFormat().samplesPerSecond, kPeriodFrames);
  const SDL_AudioDeviceID id = OpenOutput(mixer.get(), error);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlSoundDevice>(id, std::move(mixer));
}

}  // namespace platform
