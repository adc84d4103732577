// The real SDL device (on SDL's dummy driver in tests: it runs the audio
// thread at the real pace and plays nothing), the device factory, and the
// recording device the sound library's tests drive.
#include "platform/sound/sound_device.h"

#include <gtest/gtest.h>

#include "platform/sound/recording_sound_device.h"
#include "platform/system/clock.h"
#include "sound_test_util.h"

namespace {

using platform::LockRegions;
using platform::RecordingSoundDevice;
using platform::SecondaryBuffer;
using platform::SoundResult;
using sound_test::Pcm;
using sound_test::PlayCursor;
using sound_test::Ramp16;
using sound_test::Status;

// Polls `done` while the audio thread plays at its real pace. The minute
// only ends a wait for what never comes: a loaded machine is slow to run
// the thread, not that slow.
template <typename Condition>
bool WaitFor(Condition done) {
  const uint64_t until = platform::MonotonicMs() + 60000;
  while (!done()) {
    if (platform::MonotonicMs() > until) return false;
    platform::SleepMs(5);
  }
  return true;
}

std::unique_ptr<SecondaryBuffer> Create(platform::SoundDevice& device,
                                        const platform::PcmFormat& format, uint32_t bytes) {
  std::unique_ptr<SecondaryBuffer> buffer;
  EXPECT_EQ(device.CreateSecondaryBuffer(format, bytes, &buffer), SoundResult::Ok);
  return buffer;
}

TEST(SdlSoundDevice, DefaultDeviceOpensAndPlays) {
  std::string error;
  auto device = platform::CreateSdlSoundDevice(&error);
  ASSERT_NE(device, nullptr) << error;
  const platform::PcmFormat output = device->OutputFormat();
  EXPECT_EQ(output.samplesPerSecond, 44100u);
  EXPECT_EQ(output.channels, 2);
  EXPECT_EQ(output.bitsPerSample, 16);

  // A looping half second: the audio thread moves its play cursor.
  auto music = Create(*device, Pcm(22050, 1, 16), 22050);
  ASSERT_NE(music, nullptr);
  sound_test::Fill(*music, Ramp16(11025, -5000, 1));
  ASSERT_EQ(music->Play(true), SoundResult::Ok);
  EXPECT_TRUE(WaitFor([&] { return PlayCursor(*music) > 0; }));
  // A short sound without looping plays to its end and stops by itself.
  auto click = Create(*device, Pcm(44100, 2, 8), 441 * 2);
  ASSERT_NE(click, nullptr);
  ASSERT_EQ(click->Play(false), SoundResult::Ok);
  EXPECT_TRUE(WaitFor([&] { return Status(*click) == 0; }));
  EXPECT_EQ(music->Stop(), SoundResult::Ok);
  EXPECT_EQ(Status(*music), 0u);
}

TEST(SdlSoundDevice, BuffersMayOutliveTheirDevice) {
  auto device = platform::CreateSdlSoundDevice();
  ASSERT_NE(device, nullptr);
  auto buffer = Create(*device, Pcm(44100, 2, 16), 4096);
  ASSERT_NE(buffer, nullptr);
  buffer->Play(true);
  device.reset();
  uint32_t status = 0;
  EXPECT_EQ(buffer->GetStatus(&status), SoundResult::Failed);
  EXPECT_EQ(buffer->Play(true), SoundResult::BufferLost);
  EXPECT_EQ(buffer->Restore(), SoundResult::BufferLost);
  buffer.reset();
  // A new device opens after the old one went.
  EXPECT_NE(platform::CreateSdlSoundDevice(), nullptr);
}

TEST(SoundDeviceFactory, TestsCanReplaceTheDevice) {
  RecordingSoundDevice* made = nullptr;
  auto previous = platform::SetSoundDeviceFactory([&](std::string*) {
    auto device = std::make_unique<RecordingSoundDevice>();
    made = device.get();
    return std::unique_ptr<platform::SoundDevice>(std::move(device));
  });
  auto device = platform::CreateDefaultSoundDevice();
  EXPECT_NE(device, nullptr);
  EXPECT_EQ(device.get(), made);
  platform::SetSoundDeviceFactory(std::move(previous));
  // Without a factory the default device is SDL's.
  device = platform::CreateDefaultSoundDevice();
  EXPECT_NE(device, nullptr);
  EXPECT_EQ(dynamic_cast<RecordingSoundDevice*>(device.get()), nullptr);
}

TEST(RecordingSoundDevice, LogsChangingCallsAndMovesOnlyWhenAdvanced) {
  RecordingSoundDevice device;
  auto buffer = Create(device, Pcm(22050, 1, 16), 1000);
  ASSERT_NE(buffer, nullptr);
  LockRegions regions;
  ASSERT_EQ(buffer->Lock(900, 300, &regions), SoundResult::Ok);
  ASSERT_EQ(buffer->Unlock(regions), SoundResult::Ok);
  buffer->SetVolume(-512);
  buffer->SetPan(512);
  buffer->SetFrequency(44100);
  buffer->Play(true);
  platform::SleepMs(20);
  EXPECT_EQ(PlayCursor(*buffer), 0u);  // no time passes by itself
  device.Advance(10);                  // 441 output frames = 441 buffer frames at 44.1 kHz
  EXPECT_EQ(PlayCursor(*buffer), 441u * 2 % 1000);
  EXPECT_EQ(device.LastOutput().size(), 441u * 2);
  buffer->Stop();
  buffer->SetCurrentPosition(0);
  EXPECT_EQ(buffer->SetVolume(5), SoundResult::InvalidParam);
  buffer.reset();
  const std::vector<std::string> expected = {
      "create #1 22050 Hz 1 ch 16 bit 1000 bytes",
      "#1 lock 900 +300",
      "#1 unlock 100+200",
      "#1 volume -512",
      "#1 pan 512",
      "#1 frequency 44100",
      "#1 play loop",
      "#1 stop",
      "#1 position 0",
      "#1 volume 5 -> InvalidParam",
      "#1 release",
  };
  EXPECT_EQ(device.Calls(), expected);
  EXPECT_EQ(device.LiveBufferCount(), 0);
}

TEST(RecordingSoundDevice, FailsAndLosesOnDemand) {
  RecordingSoundDevice device;
  device.FailBufferCreation(true);
  std::unique_ptr<SecondaryBuffer> failed;
  EXPECT_EQ(device.CreateSecondaryBuffer(Pcm(44100, 2, 16), 100, &failed), SoundResult::Failed);
  EXPECT_EQ(failed, nullptr);
  device.FailBufferCreation(false);
  auto first = Create(device, Pcm(44100, 2, 16), 100);
  auto second = Create(device, Pcm(44100, 2, 16), 100);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(device.Calls().front(), "create 44100 Hz 2 ch 16 bit 100 bytes -> Failed");

  first->Play(true);
  second->Play(true);
  EXPECT_TRUE(device.LoseBuffer(2));
  EXPECT_FALSE(device.LoseBuffer(7));
  EXPECT_EQ(Status(*first), platform::kStatusPlaying | platform::kStatusLooping);
  EXPECT_EQ(Status(*second), platform::kStatusBufferLost);
  device.LoseAllBuffers();
  EXPECT_EQ(Status(*first), platform::kStatusBufferLost);
  EXPECT_EQ(first->Restore(), SoundResult::Ok);

  device.SetDeviceLost(true);
  uint32_t status = 0;
  EXPECT_EQ(first->GetStatus(&status), SoundResult::Failed);
  EXPECT_EQ(first->Play(false), SoundResult::BufferLost);
  EXPECT_EQ(device.Calls().back(), "#1 play once -> BufferLost");
}

}  // namespace
