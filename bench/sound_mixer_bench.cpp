// Cost of one pass of the software mixer on the audio thread: voices of mixed
// formats and rates (so that most of them resample) into one 10 ms period.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/sound/sound_mixer.h"

namespace {

// The byte rate is built on `blockAlign`, so that field must be set first: 2 channels of 16 bits
// give 4 bytes a frame, and 44100 frames then give 176400 bytes a second.
platform::PcmFormat Pcm(uint32_t rate, uint16_t channels, uint16_t bits) {
  platform::PcmFormat f;
  f.channels = channels;
  f.samplesPerSecond = rate;
  f.bitsPerSample = bits;
  f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.avgBytesPerSecond = rate * f.blockAlign;
  return f;
}

void BM_MixVoicesInto10ms(benchmark::State& state) {
  constexpr uint32_t kFrames = 441;  // 10 ms at 44.1 kHz
  const int voices = static_cast<int>(state.range(0));
  auto mixer = platform::SoundMixer::Create(44100, kFrames);
  const platform::PcmFormat formats[] = {Pcm(44100, 2, 16), Pcm(22050, 1, 16), Pcm(11025, 1, 8),
                                         Pcm(32000, 2, 16)};
  std::vector<std::unique_ptr<platform::MixerBuffer>> buffers;
  for (int i = 0; i < voices; ++i) {
    const platform::PcmFormat& format = formats[i % 4];
    std::unique_ptr<platform::MixerBuffer> buffer;
    mixer->CreateBuffer(format, format.avgBytesPerSecond, &buffer);  // one second
    platform::LockRegions regions;
    buffer->Lock(0, buffer->Size(), &regions);
    auto* bytes = static_cast<uint8_t*>(regions.first);
    // The cast keeps the low byte; as 37 is odd, the pattern runs through all 256 values before it
    // repeats, and `i` shifts it for each voice.
    for (uint32_t k = 0; k < regions.firstBytes; ++k) bytes[k] = static_cast<uint8_t>(k * 37 + i);
    buffer->Unlock(regions);
    // Volumes stay within -2999 to 0 and pans within -10000 to 10000; voice 1 gets -97 and -9387.
    buffer->SetVolume(-(i * 97 % 3000));
    buffer->SetPan(i * 613 % 20001 - 10000);
    // Voice 0 is pitched to 55125 Hz, so even the single-voice run has a rate unlike the mixer's.
    if (i % 3 == 0) buffer->SetFrequency(format.samplesPerSecond * 5 / 4);  // pitched
    buffer->Play(true);
    buffers.push_back(std::move(buffer));
  }
  std::vector<int16_t> out(kFrames * 2);
  for (auto _ : state) {
    mixer->Mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  // An item is one frame of one voice, 3528 per pass with 8 voices, which makes rates comparable
  // across voice counts.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * voices * kFrames);
}
// From 8 up, the counts are multiples of four, so the formats have equal shares.
BENCHMARK(BM_MixVoicesInto10ms)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

}  // namespace
