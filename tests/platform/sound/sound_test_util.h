/*
 * Builds PCM formats and sample bytes, and wraps the lock, cursor and status calls of a buffer so
 * that a test can use them in one expression. The wrappers check the result themselves, so calls
 * expected to fail must be made directly on the buffer.
 */
#pragma once
// Small builders shared by the sound device tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/sound/sound_device.h"

namespace sound_test {

// Derives the dependent fields, such as 2 * 16 / 8 = 4 bytes per frame, but validates nothing, so
// tests can also build formats to be refused.
inline platform::PcmFormat Pcm(uint32_t rate, uint16_t channels, uint16_t bits) {
  platform::PcmFormat f;
  f.channels = channels;
  f.samplesPerSecond = rate;
  f.bitsPerSample = bits;
  f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.avgBytesPerSecond = rate * f.blockAlign;
  return f;
}

// 16-bit little-endian bytes of the samples.
inline std::vector<uint8_t> Bytes16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes;
  for (int16_t s : samples) {
    // Low byte first: -2000 is 0xF830 and becomes 30 F8.
    bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) & 0xFF));
    bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
  }
  return bytes;
}

// Mono ramp: sample k = first + k * delta.
inline std::vector<uint8_t> Ramp16(int frames, int first, int delta) {
  std::vector<int16_t> samples;
  // Values must fit 16 bits; from 0 in steps of 100, sample 327 is the last that does.
  for (int k = 0; k < frames; ++k) samples.push_back(static_cast<int16_t>(first + k * delta));
  return Bytes16(samples);
}

// Writes `bytes` from offset 0 through one lock.
inline void Fill(platform::SecondaryBuffer& buffer, const std::vector<uint8_t>& bytes) {
  // `bytes` must not be empty, as a lock of 0 bytes is refused.
  platform::LockRegions regions;
  ASSERT_EQ(buffer.Lock(0, static_cast<uint32_t>(bytes.size()), &regions),
            platform::SoundResult::Ok);
  ASSERT_EQ(regions.firstBytes, bytes.size());
  std::memcpy(regions.first, bytes.data(), bytes.size());
  ASSERT_EQ(buffer.Unlock(regions), platform::SoundResult::Ok);
}

inline uint32_t PlayCursor(const platform::SecondaryBuffer& buffer) {
  uint32_t play = 0;
  EXPECT_EQ(buffer.GetCurrentPosition(&play, nullptr), platform::SoundResult::Ok);
  return play;
}

inline uint32_t Status(const platform::SecondaryBuffer& buffer) {
  uint32_t status = 0;
  EXPECT_EQ(buffer.GetStatus(&status), platform::SoundResult::Ok);
  return status;
}

}  // namespace sound_test
