#pragma once
// Sound files for the sound tests: WAV files built chunk by chunk (so a test
// can bend any field) and Ogg Vorbis files encoded on the spot.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace sound_fixture {

inline void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
inline void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline std::string Chunk(const char* id, const std::string& body) {
  std::string out(id, 4);
  PutU32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

// The format chunk's body: 16 bytes of PCM format plus `extra` bytes.
inline std::string FormatBody(uint16_t channels, uint32_t rate, uint16_t bits, int extra = 0,
                              uint16_t tag = 1) {
  std::string body;
  PutU16(body, tag);
  PutU16(body, channels);
  PutU32(body, rate);
  PutU32(body, rate * channels * bits / 8);
  PutU16(body, static_cast<uint16_t>(channels * bits / 8));
  PutU16(body, bits);
  body.append(static_cast<size_t>(extra), '\0');
  return body;
}

// RIFF WAVE around the chunks; the RIFF size counts what follows it.
inline std::string Riff(const std::string& chunks, const char* form = "WAVE") {
  std::string out = "RIFF";
  PutU32(out, static_cast<uint32_t>(chunks.size() + 4));
  return out + std::string(form, 4) + chunks;
}

// `bytes` bytes of data where byte i is (i * 7 + 3) & 0xFF: any misplaced
// byte shows.
inline std::string Pattern(size_t bytes) {
  std::string data(bytes, '\0');
  for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return data;
}

inline std::string Wav(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data) {
  return Riff(Chunk("fmt ", FormatBody(channels, rate, bits)) + Chunk("data", data));
}

// 16-bit little-endian mono samples: sample k = (k * 37) % 20000 - 10000.
inline std::string Ramp16(size_t frames) {
  std::string out;
  for (size_t k = 0; k < frames; ++k)
    PutU16(out,
           static_cast<uint16_t>(static_cast<int16_t>(static_cast<int>((k * 37) % 20000) - 10000)));
  return out;
}

// An Ogg Vorbis file of `frames` frames of a quiet tone.
inline std::string EncodeOgg(long rate, int channels, long frames) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) std::abort();
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1234);
  std::string out;
  ogg_page page;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page)) {
    out.append(reinterpret_cast<char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<char*>(page.body), static_cast<size_t>(page.body_len));
  }
  long done = 0;
  bool eos = false;
  while (!eos) {
    const long chunk = frames - done < 1024 ? frames - done : 1024;
    if (chunk > 0) {
      float** in = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
      for (long i = 0; i < chunk; ++i)
        for (int c = 0; c < channels; ++c)
          in[c][i] =
              0.25f * static_cast<float>(std::sin(0.05 * static_cast<double>(done + i) * (c + 1)));
      vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
      done += chunk;
    } else {
      vorbis_analysis_wrote(&dsp, 0);
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) {
          out.append(reinterpret_cast<char*>(page.header), static_cast<size_t>(page.header_len));
          out.append(reinterpret_cast<char*>(page.body), static_cast<size_t>(page.body_len));
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace sound_fixture
