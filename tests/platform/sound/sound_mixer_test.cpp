/*
 * Drives the sound mixer without a real device: tests fill buffers through a lock, start them and
 * pull interleaved stereo 16-bit frames with Mix. Apart from the last test, which mixes on a
 * second thread, sound time advances just by the frames a test asks for, so cursors and samples
 * can be checked exactly. Mix counts frames while cursors, positions and locks count bytes, hence
 * the factors of two for mono 16-bit buffers. In a mixed block, out[2 * i] is the left sample of
 * frame i and the next one is the right.
 */
#include "platform/sound/sound_mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/system/memory_blocks.h"
#include "sound_test_util.h"

namespace {

using platform::LockRegions;
using platform::MixerBuffer;
using platform::PcmFormat;
using platform::SoundMixer;
using platform::SoundResult;
using sound_test::Bytes16;
using sound_test::Pcm;
using sound_test::PlayCursor;
using sound_test::Ramp16;
using sound_test::Status;

// The test framework builds a new fixture for each test, so every test gets its own mixer with no
// voices left over. Buffers held in a test body are destroyed before the mixer member is released.
class SoundMixerTest : public ::testing::Test {
 protected:
  // Creates a buffer of exactly the given bytes and fills it. The result is null if creation
  // failed; EXPECT is used because ASSERT cannot return from a function that has a result.
  std::unique_ptr<MixerBuffer> Make(const PcmFormat& format, const std::vector<uint8_t>& bytes) {
    std::unique_ptr<MixerBuffer> buffer;
    EXPECT_EQ(mixer->CreateBuffer(format, static_cast<uint32_t>(bytes.size()), &buffer),
              SoundResult::Ok);
    if (buffer) sound_test::Fill(*buffer, bytes);
    return buffer;
  }
  // A looping mono 16-bit buffer at the output rate holding one value.
  std::unique_ptr<MixerBuffer> Constant(int16_t value, int frames = 64) {
    // A constant stays the same under interpolation and across the wrap, so a test may check any
    // mixed frame without working out the cursor.
    return Make(Pcm(44100, 1, 16), Bytes16(std::vector<int16_t>(frames, value)));
  }
  std::vector<int16_t> Mix(uint32_t frames) {
    // The output starts as 12345, not 0, so a check for silence passes only if Mix writes the
    // samples itself.
    std::vector<int16_t> out(frames * 2, 12345);
    mixer->Mix(out.data(), frames);
    return out;
  }

  // Output runs at 44100 Hz, the rate all expected cursor distances are worked out from. The 256
  // comes back in the write cursor test as part of the lead over the play cursor.
  std::shared_ptr<SoundMixer> mixer = SoundMixer::Create(44100, 256);
};

TEST(SoundGain, VolumeAndPanCurves) {
  const struct {
    int32_t volume;
    float gain;
  } volumes[] = {{0, 1.0f},      {-512, 0.5546f}, {-2000, 0.1f},
                 {-6000, 1e-3f}, {-10000, 0.0f},  {-20000, 0.0f}};
  // The expected gains follow 10^(volume / 2000): -512 gives 10^-0.256 = 0.5546 and -2000 gives
  // 0.1. From -10000 down the expected gain is zero.
  for (const auto& c : volumes) {
    EXPECT_NEAR(platform::VolumeToGain(c.volume), c.gain, 1e-4) << c.volume;
  }
  const struct {
    int32_t pan;
    float left, right;
  } pans[] = {{0, 1, 1},         {2000, 0.1f, 1}, {-2000, 1, 0.1f},
              {512, 0.5546f, 1}, {10000, 0, 1},   {-10000, 1, 0}};
  for (const auto& c : pans) {
    // Both start at -1, which is no gain, so a channel that PanToGains leaves unwritten fails the
    // check. A positive pan lowers the left channel and a negative one the right, by the same
    // curve as volume; the other side stays at 1.
    float left = -1;
    float right = -1;
    platform::PanToGains(c.pan, &left, &right);
    EXPECT_NEAR(left, c.left, 1e-4) << c.pan;
    EXPECT_NEAR(right, c.right, 1e-4) << c.pan;
  }
}

TEST_F(SoundMixerTest, EveryFormatMixesToStereo16) {
  const struct {
    PcmFormat format;
    std::vector<uint8_t> frame;
    int16_t left, right;
  } cases[] = {
      {Pcm(44100, 1, 8), {192}, 16384, 16384},
      {Pcm(44100, 2, 8), {64, 192}, -16384, 16384},
      {Pcm(44100, 1, 16), Bytes16({1000}), 1000, 1000},
      {Pcm(44100, 2, 16), Bytes16({1000, -2000}), 1000, -2000},
      {Pcm(11025, 2, 16), Bytes16({-32768, 32767}), -32768, 32767},
  };
  // 8-bit samples are unsigned around 128: 192 becomes (192 - 128) * 256 = 16384 and 64 becomes
  // -16384. Mono goes to both sides at full level. The 11025 Hz row checks that interpolating
  // between equal extreme samples neither overflows nor drifts.
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes;
    // Forty frames are fewer than the 100 mixed, so the rows at 44100 Hz also pass the loop point
    // twice. The buffer dies at the end of each round, so rows do not add up.
    for (int i = 0; i < 40; ++i) bytes.insert(bytes.end(), c.frame.begin(), c.frame.end());
    auto buffer = Make(c.format, bytes);
    ASSERT_EQ(buffer->Play(true), SoundResult::Ok);
    const auto out = Mix(100);
    for (int i = 0; i < 100; ++i) {
      ASSERT_EQ(out[2 * i], c.left) << "channels " << c.format.channels << " bits "
                                    << c.format.bitsPerSample << " frame " << i;
      ASSERT_EQ(out[2 * i + 1], c.right);
    }
  }
}

TEST_F(SoundMixerTest, NewBuffersHoldSilence) {
  for (uint16_t bits : {8, 16}) {
    // Created directly and not with Make, which would overwrite the initial content under test.
    // Silence differs by format: 8-bit samples must hold 128 and 16-bit ones 0, and both have to
    // mix to zero.
    std::unique_ptr<MixerBuffer> buffer;
    ASSERT_EQ(mixer->CreateBuffer(Pcm(22050, 1, bits), 100, &buffer), SoundResult::Ok);
    ASSERT_EQ(buffer->Play(true), SoundResult::Ok);
    EXPECT_EQ(Mix(50), std::vector<int16_t>(100, 0)) << bits;
  }
}

TEST_F(SoundMixerTest, VolumeAndPanScaleTheChannels) {
  auto buffer = Constant(10000);
  ASSERT_EQ(buffer->Play(true), SoundResult::Ok);
  const struct {
    int32_t volume, pan;
    int16_t left, right;
  } cases[] = {
      {0, 0, 10000, 10000},    {-512, 0, 5546, 5546},    {0, 2000, 1000, 10000},
      {0, -2000, 10000, 1000}, {-2000, 2000, 100, 1000}, {0, 10000, 0, 10000},
      {0, -10000, 10000, 0},   {-10000, 0, 0, 0},
  };
  // One playing buffer serves all rows, so each change must take effect on a running voice. Volume
  // and pan multiply: volume -2000 with pan 2000 leaves 10000 * 0.1 * 0.1 = 100 on the left and
  // 1000 on the right.
  for (const auto& c : cases) {
    ASSERT_EQ(buffer->SetVolume(c.volume), SoundResult::Ok);
    ASSERT_EQ(buffer->SetPan(c.pan), SoundResult::Ok);
    const auto out = Mix(8);
    // Samples 14 and 15 are the left and right of the last of the eight frames. The tolerance of 1
    // allows for rounding of the gains.
    EXPECT_NEAR(out[14], c.left, 1) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[15], c.right, 1) << c.volume << " " << c.pan;
  }
  // Starts at values the getters must replace, since the last row of the table left volume -10000
  // and pan 0.
  int32_t volume = 1;
  int32_t pan = 1;
  EXPECT_EQ(buffer->SetVolume(-10001), SoundResult::InvalidParam);
  EXPECT_EQ(buffer->SetVolume(1), SoundResult::InvalidParam);
  EXPECT_EQ(buffer->SetPan(10001), SoundResult::InvalidParam);
  EXPECT_EQ(buffer->SetPan(-10001), SoundResult::InvalidParam);
  ASSERT_EQ(buffer->GetVolume(&volume), SoundResult::Ok);
  ASSERT_EQ(buffer->GetPan(&pan), SoundResult::Ok);
  EXPECT_EQ(volume, -10000);  // refused values leave the last good ones
  EXPECT_EQ(pan, 0);
}

TEST_F(SoundMixerTest, VoicesAddUpAndClip) {
  const struct {
    int16_t a, b, sum;
  } cases[] = {
      {1000, 2000, 3000}, {20000, 20000, 32767}, {-20000, -20000, -32768}, {30000, -30000, 0}};
  // The sum is limited to the 16-bit range and does not wrap: 20000 + 20000 = 40000 gives 32767.
  // Samples 0 and 7 are the first left and the last right of four frames.
  for (const auto& c : cases) {
    auto first = Constant(c.a);
    auto second = Constant(c.b);
    first->Play(true);
    second->Play(true);
    const auto out = Mix(4);
    EXPECT_EQ(out[0], c.sum);
    EXPECT_EQ(out[7], c.sum);
  }
}

TEST_F(SoundMixerTest, FrequencySetsTheCursorSpeedAndInterpolates) {
  // Ramp with sample k = 100 k; 1000 frames, so no cursor wraps here.
  const struct {
    uint32_t formatRate, frequency, mixedFrames, cursorFrames;
  } cases[] = {
      {44100, 0, 100, 100},     {44100, 22050, 100, 50},  {44100, 88200, 100, 200},
      {22050, 0, 100, 50},      {11025, 44100, 100, 100}, {44100, 441, 1000, 10},
      {8000, 200000, 100, 453},
  };
  // The cursor moves mixedFrames * frequency / 44100 source frames, with the fraction dropped in
  // the reported position: 100 * 200000 / 44100 = 453.5 reads as 453. Frequency 0 selects the rate
  // of the format, and GetFrequency then reports that rate instead of 0.
  for (const auto& c : cases) {
    auto buffer = Make(Pcm(c.formatRate, 1, 16), Ramp16(1000, 0, 10));
    ASSERT_EQ(buffer->SetFrequency(c.frequency), SoundResult::Ok);
    uint32_t frequency = 0;
    ASSERT_EQ(buffer->GetFrequency(&frequency), SoundResult::Ok);
    EXPECT_EQ(frequency, c.frequency ? c.frequency : c.formatRate);
    ASSERT_EQ(buffer->Play(true), SoundResult::Ok);
    const auto out = Mix(c.mixedFrames);
    EXPECT_EQ(PlayCursor(*buffer), c.cursorFrames * 2) << c.formatRate << " " << c.frequency;
    buffer->Stop();
  }
  // Half speed: every other output frame lies halfway between two samples.
  auto buffer = Make(Pcm(44100, 1, 16), Ramp16(1000, 0, 100));
  // At 22050 Hz each output frame advances half a sample, and neighbours differ by 100, so the
  // output climbs by 50. Twenty frames use only the first ten or so samples, well inside the
  // 16-bit part of the ramp.
  buffer->SetFrequency(22050);
  buffer->Play(true);
  const auto out = Mix(20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(out[2 * i], i * 50) << i;
  EXPECT_EQ(buffer->SetFrequency(99), SoundResult::InvalidParam);
  EXPECT_EQ(buffer->SetFrequency(200001), SoundResult::InvalidParam);
}

TEST_F(SoundMixerTest, LoopingCursorWrapsToTheStart) {
  auto buffer = Make(Pcm(44100, 1, 16), Ramp16(100, 1, 1));  // samples 1 ... 100
  ASSERT_EQ(buffer->Play(true), SoundResult::Ok);
  EXPECT_EQ(Status(*buffer), platform::kStatusPlaying | platform::kStatusLooping);
  // 250 frames over a loop of 100 are two full rounds and 50 frames more. Frame 249 therefore
  // plays sample 49, whose value is 50, and the cursor rests at frame 50, byte 100.
  const auto out = Mix(250);
  EXPECT_EQ(out[2 * 99], 100);
  EXPECT_EQ(out[2 * 100], 1);  // wrapped
  EXPECT_EQ(out[2 * 249], 50);
  EXPECT_EQ(PlayCursor(*buffer), 50u * 2);
  // Between the last frame and the first the mix interpolates across the wrap.
  buffer->SetFrequency(22050);
  // Byte 198 is frame 99, the last one, with value 100. At half speed the next output frame lies
  // between it and frame 0 with value 1, giving (100 + 1) / 2 = 50.5.
  buffer->SetCurrentPosition(99 * 2);
  const auto half = Mix(3);
  EXPECT_EQ(half[0], 100);
  EXPECT_EQ(half[2], 51);  // 50.5, rounded half away from zero
  EXPECT_EQ(half[4], 1);
}

TEST_F(SoundMixerTest, NonLoopingBufferStopsAtItsEnd) {
  auto buffer = Make(Pcm(44100, 1, 16), Ramp16(100, 1, 1));
  ASSERT_EQ(buffer->Play(false), SoundResult::Ok);
  EXPECT_EQ(Status(*buffer), platform::kStatusPlaying);
  // The buffer ends after 100 of the 150 frames, so the end falls inside one Mix call and the rest
  // of that block must be silent. Reaching the end also rewinds the cursor to 0, unlike Stop.
  auto out = Mix(150);
  EXPECT_EQ(out[2 * 99], 100);
  for (int i = 100; i < 150; ++i) ASSERT_EQ(out[2 * i], 0) << i;
  EXPECT_EQ(Status(*buffer), 0u);
  EXPECT_EQ(PlayCursor(*buffer), 0u);
  EXPECT_EQ(mixer->PlayingBufferCount(), 0);
  // Played again it starts from the beginning.
  ASSERT_EQ(buffer->Play(false), SoundResult::Ok);
  out = Mix(2);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[2], 2);
}

TEST_F(SoundMixerTest, StopKeepsThePlayCursor) {
  auto buffer = Make(Pcm(44100, 1, 16), Ramp16(100, 1, 1));
  buffer->Play(true);
  // Thirty frames of two bytes put the cursor at byte 60. Mixing while stopped must not move it,
  // so the next Play resumes with sample 31 and not with 1.
  Mix(30);
  ASSERT_EQ(buffer->Stop(), SoundResult::Ok);
  EXPECT_EQ(PlayCursor(*buffer), 60u);
  EXPECT_EQ(Mix(10), std::vector<int16_t>(20, 0));
  EXPECT_EQ(PlayCursor(*buffer), 60u);
  buffer->Play(true);
  EXPECT_EQ(Mix(1)[0], 31);
  // Positions are rounded down to whole frames and must lie inside the buffer.
  EXPECT_EQ(buffer->SetCurrentPosition(21), SoundResult::Ok);
  EXPECT_EQ(PlayCursor(*buffer), 20u);
  // The buffer holds 200 bytes, so 199 is the last valid position and 200 is already outside; it
  // is refused, not wrapped to 0.
  EXPECT_EQ(buffer->SetCurrentPosition(200), SoundResult::InvalidParam);
}

TEST_F(SoundMixerTest, WriteCursorRunsAheadOfTheNextMixPass) {
  auto buffer = Make(Pcm(44100, 1, 16), Ramp16(1000, 0, 1));
  uint32_t play = 1;
  uint32_t write = 1;
  buffer->SetCurrentPosition(100);
  ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), SoundResult::Ok);
  EXPECT_EQ(write, play);  // stopped
  buffer->Play(true);
  ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), SoundResult::Ok);
  // While playing, the write cursor leads by 256 + 2 frames: from byte 100 it stands at 100 + 258
  // * 2 = 616. A stopped buffer has no lead.
  EXPECT_EQ(write, play + (256 + 2) * 2);
  buffer->SetCurrentPosition(1900);
  ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), SoundResult::Ok);
  // Byte 1900 is frame 950, and 950 + 258 passes the end at 1000, so the write cursor is at frame
  // 208, byte 416.
  EXPECT_EQ(write, (950u + 258 - 1000) * 2);  // wraps
}

TEST_F(SoundMixerTest, LockSplitsAtTheWrap) {
  const struct {
    uint32_t offset, bytes, first, second;
  } cases[] = {{0, 1000, 1000, 0}, {900, 300, 100, 200},  {999, 1, 1, 0},
               {999, 2, 1, 1},     {500, 1000, 500, 500}, {0, 1, 1, 0}};
  // A lock that runs past the end comes back as two regions: 300 bytes at 900 are the 100 up to
  // the end and 200 from the start. A lock that ends exactly at the end has no second region, and
  // its pointer is null.
  for (const auto& c : cases) {
    std::vector<uint8_t> before(1000);
    for (size_t i = 0; i < before.size(); ++i) before[i] = static_cast<uint8_t>(i * 7);
    auto buffer = Make(Pcm(8000, 1, 8), before);
    LockRegions regions;
    ASSERT_EQ(buffer->Lock(c.offset, c.bytes, &regions), SoundResult::Ok);
    ASSERT_EQ(regions.firstBytes, c.first) << c.offset << " +" << c.bytes;
    ASSERT_EQ(regions.secondBytes, c.second);
    EXPECT_EQ(regions.second == nullptr, c.second == 0);
    // The regions show the current bytes, in buffer order.
    EXPECT_EQ(std::memcmp(regions.first, before.data() + c.offset, c.first), 0);
    if (c.second) {
      EXPECT_EQ(std::memcmp(regions.second, before.data(), c.second), 0);
    }
    // Different fill values show which region a byte came from, so swapped or misplaced regions
    // fail the comparison below.
    std::memset(regions.first, 0xA1, c.first);
    if (c.second) std::memset(regions.second, 0xB2, c.second);
    ASSERT_EQ(buffer->Unlock(regions), SoundResult::Ok);

    std::vector<uint8_t> expected = before;
    std::memset(expected.data() + c.offset, 0xA1, c.first);
    std::memset(expected.data(), 0xB2, c.second);
    // Locking the whole buffer from 0 gives one region, which lets the full content be compared,
    // including the bytes the first lock did not cover.
    ASSERT_EQ(buffer->Lock(0, 1000, &regions), SoundResult::Ok);
    EXPECT_EQ(std::memcmp(regions.first, expected.data(), 1000), 0) << c.offset << " +" << c.bytes;
    ASSERT_EQ(buffer->Unlock(regions), SoundResult::Ok);
  }
}

TEST_F(SoundMixerTest, LockMisuseIsRefused) {
  auto buffer = Make(Pcm(8000, 1, 8), std::vector<uint8_t>(1000, 5));
  LockRegions regions;
  EXPECT_EQ(buffer->Lock(0, 0, &regions), SoundResult::InvalidParam);
  EXPECT_EQ(buffer->Lock(0, 1001, &regions), SoundResult::InvalidParam);
  EXPECT_EQ(buffer->Lock(1000, 1, &regions), SoundResult::InvalidParam);
  EXPECT_EQ(buffer->Lock(0, 1, nullptr), SoundResult::InvalidParam);
  EXPECT_EQ(buffer->Unlock(regions), SoundResult::InvalidCall);  // not locked

  ASSERT_EQ(buffer->Lock(10, 100, &regions), SoundResult::Ok);
  LockRegions other;
  // One lock at a time: a second one is refused even though its range does not overlap the first.
  EXPECT_EQ(buffer->Lock(500, 10, &other), SoundResult::InvalidCall);
  LockRegions foreign = regions;
  uint8_t elsewhere[100];
  // Unlock checks that the regions are the ones Lock handed out and are no longer than it granted.
  // A refused Unlock leaves the buffer locked, which is why the correct one further down still
  // succeeds.
  foreign.first = elsewhere;
  EXPECT_EQ(buffer->Unlock(foreign), SoundResult::InvalidParam);
  LockRegions tooLong = regions;
  tooLong.firstBytes = 101;
  EXPECT_EQ(buffer->Unlock(tooLong), SoundResult::InvalidParam);
  // Only the bytes reported written reach the buffer.
  std::memset(regions.first, 9, 100);
  // The lock starts at offset 10, so reporting 10 bytes commits bytes 10 to 19. The other 90 were
  // changed in the region too, but the buffer keeps its old 5 there.
  regions.firstBytes = 10;
  ASSERT_EQ(buffer->Unlock(regions), SoundResult::Ok);
  ASSERT_EQ(buffer->Lock(0, 1000, &regions), SoundResult::Ok);
  const auto* bytes = static_cast<const uint8_t*>(regions.first);
  EXPECT_EQ(bytes[9], 5);
  EXPECT_EQ(bytes[10], 9);
  EXPECT_EQ(bytes[19], 9);
  EXPECT_EQ(bytes[20], 5);
  EXPECT_EQ(buffer->Unlock(regions), SoundResult::Ok);
}

// A buffer, or the staging of a lock, the system has no memory for fails
// the call: the buffer is not left locked, and the same lock works once
// memory is there.
TEST_F(SoundMixerTest, MemoryThatRunsOutFailsTheCall) {
  // Larger than the staging a buffer keeps between locks.
  constexpr uint32_t kBytes = 300000;
  auto buffer = Make(Pcm(8000, 1, 8), std::vector<uint8_t>(kBytes, 5));
  ASSERT_NE(buffer, nullptr);
  LockRegions regions;
  {
    // Refuses blocks above 150000 bytes until the scope closes, so both the new buffer and the
    // staging for a full lock fail. The buffer under test has to exist before this point.
    const platform::RefuseBlocksAbove refuse(kBytes / 2);
    std::unique_ptr<MixerBuffer> other;
    EXPECT_EQ(mixer->CreateBuffer(Pcm(8000, 1, 8), kBytes, &other), SoundResult::Failed);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(buffer->Lock(0, kBytes, &regions), SoundResult::Failed);
    EXPECT_EQ(buffer->Unlock(regions), SoundResult::InvalidCall);
  }
  ASSERT_EQ(buffer->Lock(0, kBytes, &regions), SoundResult::Ok);
  EXPECT_EQ(static_cast<const uint8_t*>(regions.first)[kBytes - 1], 5);
  EXPECT_EQ(buffer->Unlock(regions), SoundResult::Ok);
}

TEST_F(SoundMixerTest, LostBufferStopsAndNeedsRestore) {
  auto buffer = Constant(1000);
  buffer->Play(true);
  buffer->MarkLost();
  // The status is exactly the lost flag: losing a buffer also clears playing and looping. Restore
  // clears the flag but does not resume, so Play has to be called again.
  EXPECT_EQ(Status(*buffer), platform::kStatusBufferLost);
  EXPECT_EQ(Mix(4), std::vector<int16_t>(8, 0));
  LockRegions regions;
  EXPECT_EQ(buffer->Play(true), SoundResult::BufferLost);
  EXPECT_EQ(buffer->Lock(0, 4, &regions), SoundResult::BufferLost);
  ASSERT_EQ(buffer->Restore(), SoundResult::Ok);
  EXPECT_EQ(Status(*buffer), 0u);
  ASSERT_EQ(buffer->Play(true), SoundResult::Ok);
  EXPECT_EQ(Mix(1)[0], 1000);  // the bytes survived
}

TEST_F(SoundMixerTest, LostDeviceFailsStatusAndSilences) {
  auto buffer = Constant(1000);
  buffer->Play(true);
  bool gone = false;
  // The probe reads the local through its context pointer, so changing the flag makes the device
  // vanish without a call to the mixer.
  mixer->SetLossProbe([](void* context) { return *static_cast<bool*>(context); }, &gone);
  EXPECT_EQ(Status(*buffer), platform::kStatusPlaying | platform::kStatusLooping);
  gone = true;
  uint32_t status = 0;
  // With the device gone, queries and creation report Failed, while Play and Restore report
  // BufferLost. Restore cannot succeed until the device is back.
  EXPECT_EQ(buffer->GetStatus(&status), SoundResult::Failed);
  EXPECT_TRUE(mixer->DeviceLost());
  EXPECT_EQ(Mix(4), std::vector<int16_t>(8, 0));
  EXPECT_EQ(buffer->Play(true), SoundResult::BufferLost);
  EXPECT_EQ(buffer->Restore(), SoundResult::BufferLost);
  uint32_t play = 0;
  EXPECT_EQ(buffer->GetCurrentPosition(&play, nullptr), SoundResult::Failed);
  std::unique_ptr<MixerBuffer> other;
  EXPECT_EQ(mixer->CreateBuffer(Pcm(44100, 1, 16), 100, &other), SoundResult::Failed);
  EXPECT_EQ(other, nullptr);
  // The mixer and the buffer outlive the local flag, so the probe must be removed before the flag
  // goes out of scope.
  mixer->SetLossProbe(nullptr, nullptr);
}

TEST_F(SoundMixerTest, RejectsBadFormatsAndSizes) {
  PcmFormat notPcm = Pcm(44100, 2, 16);
  notPcm.formatTag = 3;
  PcmFormat badAlign = Pcm(44100, 2, 16);
  badAlign.blockAlign = 2;
  PcmFormat oddRate = Pcm(44100, 1, 16);
  oddRate.avgBytesPerSecond = 12345;  // a corrected byte rate is fine
  const struct {
    PcmFormat format;
    uint32_t bytes;
    SoundResult result;
  } cases[] = {
      {Pcm(44100, 2, 16), 4, SoundResult::Ok},
      {oddRate, 1001, SoundResult::Ok},  // a trailing half frame is kept, never played
      {Pcm(100, 1, 8), 4, SoundResult::Ok},
      {Pcm(200000, 1, 8), 4, SoundResult::Ok},
      {Pcm(44100, 2, 16), 3, SoundResult::InvalidParam},
      {Pcm(44100, 2, 16), 0, SoundResult::InvalidParam},
      {Pcm(44100, 2, 16), platform::kBufferBytesMax + 1, SoundResult::InvalidParam},
      {notPcm, 100, SoundResult::InvalidParam},
      {badAlign, 100, SoundResult::InvalidParam},
      {Pcm(44100, 3, 16), 120, SoundResult::InvalidParam},
      {Pcm(44100, 0, 16), 120, SoundResult::InvalidParam},
      {Pcm(44100, 1, 24), 120, SoundResult::InvalidParam},
      {Pcm(99, 1, 16), 120, SoundResult::InvalidParam},
      {Pcm(200001, 1, 16), 120, SoundResult::InvalidParam},
  };
  // A buffer needs at least one whole frame: stereo 16-bit takes 4 bytes and refuses 3. The 120
  // bytes divide evenly into frames of 6 and 3 bytes, so the rows with three channels and 24 bits
  // fail for their format and not for their size.
  for (const auto& c : cases) {
    std::unique_ptr<MixerBuffer> buffer;
    EXPECT_EQ(mixer->CreateBuffer(c.format, c.bytes, &buffer), c.result)
        << c.format.samplesPerSecond << " " << c.format.channels << " " << c.format.bitsPerSample
        << " " << c.bytes;
    EXPECT_EQ(buffer != nullptr, c.result == SoundResult::Ok);
    if (buffer) {
      EXPECT_EQ(buffer->Size(), c.bytes);
      EXPECT_EQ(buffer->Play(false), SoundResult::Ok);
      // 2000 frames outlast the slowest accepted row: 4 frames at 100 Hz last 4 * 441 = 1764
      // output frames.
      Mix(2000);  // plays to its end without reading past it
      EXPECT_EQ(Status(*buffer), 0u);
    }
  }
}

TEST_F(SoundMixerTest, BuffersComeAndGoWhileTheAudioThreadMixes) {
  std::atomic<bool> done{false};
  // Mixes without pause while the main thread creates, changes and destroys buffers, so each call
  // can meet a Mix in progress. No samples are checked; the test is about surviving the overlap.
  std::thread audio([&] {
    std::vector<int16_t> out(512 * 2);
    while (!done.load()) mixer->Mix(out.data(), 512);
  });
  const auto ramp = Ramp16(300, -3000, 20);
  for (int i = 0; i < 2000; ++i) {
    // The ramp is 600 bytes: 300 frames in mono rounds and 150 in stereo ones. Both buffers are
    // destroyed at the end of the round, often while still playing.
    auto a = Make(Pcm(22050 + i, 1 + i % 2, 16), ramp);
    auto b = Make(Pcm(8000, 1, 8), std::vector<uint8_t>(50, static_cast<uint8_t>(i)));
    a->Play(i % 3 == 0);
    b->Play(true);
    a->SetVolume(-(i % 10000));
    b->SetPan(i % 20001 - 10000);
    sound_test::Fill(*a, ramp);
    if (i % 7 == 0) b->Stop();
    PlayCursor(*a);
  }
  // The flag must be set before the join, or the thread never ends. The count of 0 shows that
  // destroyed buffers leave the mixer even when nobody stopped them.
  done = true;
  audio.join();
  EXPECT_EQ(mixer->PlayingBufferCount(), 0);
}

}  // namespace
