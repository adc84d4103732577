#pragma once
// The sound library running on the recording device in a temporary working
// folder, with a fake engine clock and service passes driven by the test (no
// streaming thread). Header only: tests that use it link engine_core.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/app/app_timer.h"
#include "engine/core/base/singleton.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/language.h"
#include "engine/core/sound/sound.h"
#include "platform/sound/recording_sound_device.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace sound_library_fixture {

inline uint64_t gNow = 0;
inline uint64_t FakeClock() {
  return gNow;
}

// The library's current device; null once the library released it.
inline platform::RecordingSoundDevice* gDevice = nullptr;

class TrackedDevice : public platform::SoundDevice {
 public:
  TrackedDevice() : inner_(std::make_unique<platform::RecordingSoundDevice>()) {
    gDevice = inner_.get();
  }
  ~TrackedDevice() override {
    if (gDevice == inner_.get()) gDevice = nullptr;
  }
  platform::SoundResult CreateSecondaryBuffer(
      const platform::PcmFormat& format, uint32_t bytes,
      std::unique_ptr<platform::SecondaryBuffer>* buffer) override {
    return inner_->CreateSecondaryBuffer(format, bytes, buffer);
  }
  platform::PcmFormat OutputFormat() const override { return inner_->OutputFormat(); }
  void SetOutputPaused(bool paused) override { inner_->SetOutputPaused(paused); }

 private:
  std::unique_ptr<platform::RecordingSoundDevice> inner_;
};

inline void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
inline void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A mono 16-bit WAV file of `rate` frames a second around the samples'
// bytes (little-endian).
inline std::string MonoWav16(uint32_t rate, const std::string& data) {
  std::string fmt;
  PutU16(fmt, 1);
  PutU16(fmt, 1);
  PutU32(fmt, rate);
  PutU32(fmt, rate * 2);
  PutU16(fmt, 2);
  PutU16(fmt, 16);
  std::string chunks = "fmt ";
  PutU32(chunks, static_cast<uint32_t>(fmt.size()));
  chunks += fmt + "data";
  PutU32(chunks, static_cast<uint32_t>(data.size()));
  chunks += data;
  std::string out = "RIFF";
  PutU32(out, static_cast<uint32_t>(chunks.size() + 4));
  return out + "WAVE" + chunks;
}

// A mono 16-bit 44.1 kHz WAV file of `milliseconds` of a quiet ramp.
inline std::string MonoWav(int milliseconds) {
  const uint32_t rate = 44100;
  const uint32_t frames = rate * static_cast<uint32_t>(milliseconds) / 1000;
  std::string data;
  for (uint32_t k = 0; k < frames; ++k) PutU16(data, static_cast<uint16_t>((k * 37) % 2000));
  return MonoWav16(rate, data);
}

class SoundLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = std::make_unique<testing_support::ScopedWorkingFolder>();
    root_ = work_->Path();
    SetLanguage("en");
    gNow = 5000;
    SetEngineClock(&FakeClock);
    InitTimer();
    gNow += 1000;
    previousFactory_ =
        platform::SetSoundDeviceFactory([](std::string*) -> std::unique_ptr<platform::SoundDevice> {
          return std::make_unique<TrackedDevice>();
        });
    sndSetStreamingThreadEnabled(false);
    sndInit(nullptr);
    sndSetFadeTime(1000);
    for (int group = 0; group < 4; ++group) sndSetGroupVolume(1.0f, group);
  }
  void TearDown() override {
    sndDone();
    platform::SetSoundDeviceFactory(previousFactory_);
    SetEngineClock(nullptr);
    ClearIniCache();
    DestroyAllSingletons();
    ResetLanguage();
    work_.reset();
  }

  void Put(const std::string& relative, const std::string& content) {
    ASSERT_TRUE(testing_support::WriteFile(root_ + "/" + relative, content));
    platform::InvalidatePathCache();
    ClearIniCache();
  }

  // One service pass, 100 ms after the last one, with 100 ms of output.
  void Pass(int count = 1) {
    for (int i = 0; i < count; ++i) {
      gNow += 100;
      if (gDevice) gDevice->Advance(100);
      sndUpdate(false);
    }
  }

  std::string root_;
  std::unique_ptr<testing_support::ScopedWorkingFolder> work_;
  platform::SoundDeviceFactory previousFactory_;
};

}  // namespace sound_library_fixture
