#include "engine/core/sound/sound_file.h"

#include <vorbis/vorbisfile.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/files/file.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/log.h"

namespace {

uint16_t LoadU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reads exactly `count` bytes; false on a short read.
bool ReadExact(cFileBase* file, void* buffer, int count) {
  return file->Read(buffer, count) == count;
}

// Hands an open file back. The file manager's Close does no more than this,
// and a reader may be closed on the streaming thread, which must not reach
// the manager itself.
void ReleaseFile(cFileBase*& file) {
  if (!file) return;
  file->Close();
  delete file;
  file = nullptr;
}

void ZeroFill(void* buffer, int from, int count) {
  if (count > from) std::memset(static_cast<uint8_t*>(buffer) + from, 0, count - from);
}

}  // namespace

int CFileSND::Open(const char* /*name*/) {
  return 1;
}

int CFileSND::Read(void* /*buffer*/, int /*count*/, bool /*loop*/) {
  return 0;
}

const char* MatchExtension(const char* name, const char* extension) {
  if (!name || !extension) return nullptr;
  const char* dot = std::strrchr(name, '.');
  if (!dot) return nullptr;
  const char* ext = dot + 1;
  for (size_t i = 0;; ++i) {
    char a = ext[i], b = extension[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return nullptr;
    if (!a) return ext;
  }
}

CFileSND* CreateSoundFile(const char* name) {
  if (MatchExtension(name, "wav")) return new CFileWAV;
  if (MatchExtension(name, "ogg")) return new CFileOGG;
  return nullptr;
}

void MakePcmFormat(platform::PcmFormat* format, uint32_t samplesPerSecond, uint16_t channels) {
  format->formatTag = platform::kPcmFormatTag;
  format->channels = channels;
  format->samplesPerSecond = samplesPerSecond;
  format->bitsPerSample = 16;
  format->blockAlign = static_cast<uint16_t>(channels * 2);
  format->avgBytesPerSecond = format->blockAlign * samplesPerSecond;
  format->extraSize = 0;
}

// ---------------------------------------------------------------------------
// WAV

CFileWAV::~CFileWAV() {
  Close(0);
}

int CFileWAV::Close(int code) {
  ReleaseFile(file_);
  return code;
}

int CFileWAV::Open(const char* name) {
  Close(0);
  dataStart = 0;
  dataSize = 0;
  bytesRead = 0;
  file_ = FileOpen(name, kFileModeRead);
  if (!file_) return 1;

  uint8_t header[12];
  if (!ReadExact(file_, header, sizeof header)) return Close(1);
  std::memcpy(riff.chunkId, header, 4);
  riff.riffSize = LoadU32(header + 4);
  std::memcpy(riff.formType, header + 8, 4);
  if (std::memcmp(riff.formType, "WAVE", 4) != 0) return Close(1);

  uint8_t fmt[24];
  if (!ReadExact(file_, fmt, sizeof fmt)) return Close(1);
  std::memcpy(formatChunk.chunkId, fmt, 4);
  formatChunk.chunkSize = LoadU32(fmt + 4);
  std::memcpy(formatChunk.pcm, fmt + 8, 16);
  format.formatTag = LoadU16(fmt + 8);
  format.channels = LoadU16(fmt + 10);
  format.samplesPerSecond = LoadU32(fmt + 12);
  format.avgBytesPerSecond = LoadU32(fmt + 16);
  format.blockAlign = LoadU16(fmt + 20);
  format.bitsPerSample = LoadU16(fmt + 22);
  format.extraSize = 0;
  if (formatChunk.chunkSize > 16) {
    const uint32_t rest = formatChunk.chunkSize - 16;
    if (rest > INT_MAX || !file_->SeekRelative(static_cast<int>(rest))) return Close(1);
  }
  if (std::memcmp(formatChunk.chunkId, "fmt", 3) != 0 || format.formatTag != 1) return Close(1);

  // The chunk walk. Every step must read its whole chunk header: a file cut
  // short ends the walk instead of seeking on past its end for ever.
  uint8_t chunk[8];
  if (!ReadExact(file_, chunk, sizeof chunk)) return Close(1);
  for (;;) {
    const int position = file_->Tell();
    if (position < 0 || static_cast<uint32_t>(position) >= riff.riffSize) break;
    const uint32_t size = LoadU32(chunk + 4);
    if (std::memcmp(chunk, "data", 4) == 0) {
      dataSize = size;
      dataStart = static_cast<uint32_t>(position);
      Rewind();
      return 0;
    }
    if (size > INT_MAX || !file_->SeekRelative(static_cast<int>(size))) break;
    if (!ReadExact(file_, chunk, sizeof chunk)) break;
  }
  return Close(1);
}

void CFileWAV::Rewind() {
  if (file_) file_->Seek(static_cast<int>(dataStart));
  bytesRead = 0;
}

int CFileWAV::Read(void* buffer, int count, bool loop) {
  if (count <= 0) return 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  int delivered = 0;
  for (;;) {
    while (delivered < count && bytesRead < dataSize) {
      const uint32_t left = dataSize - bytesRead;
      const int want = static_cast<uint32_t>(count - delivered) < left ? count - delivered
                                                                       : static_cast<int>(left);
      const int got = file_ ? file_->Read(bytes + delivered, want) : 0;
      if (got <= 0) {
        // The file is shorter than its data chunk says.
        ZeroFill(buffer, delivered, count);
        return delivered;
      }
      bytesRead += static_cast<uint32_t>(got);
      delivered += got;
    }
    if (delivered == count) return count;
    // With no data at all there is no beginning to loop back to: silence.
    if (!loop || dataSize == 0) break;
    Rewind();
  }
  ZeroFill(buffer, delivered, count);
  return delivered;
}

// ---------------------------------------------------------------------------
// Ogg Vorbis

namespace {

size_t OggRead(void* pointer, size_t size, size_t count, void* source) {
  auto* file = static_cast<cFileBase*>(source);
  if (size == 0 || count == 0) return 0;
  size_t bytes = size * count;
  if (count > INT_MAX / size) bytes = (INT_MAX / size) * size;
  const int got = file->Read(pointer, static_cast<int>(bytes));
  return got > 0 ? static_cast<size_t>(got) / size : 0;
}

int OggSeek(void* source, ogg_int64_t offset, int origin) {
  auto* file = static_cast<cFileBase*>(source);
  ogg_int64_t target;
  switch (origin) {
    case SEEK_SET:
      target = offset;
      break;
    case SEEK_CUR:
      target = static_cast<ogg_int64_t>(file->Tell()) + offset;
      break;
    case SEEK_END:
      target = static_cast<ogg_int64_t>(file->GetSize()) + offset;
      break;
    default:
      return -1;
  }
  if (target < 0 || target > INT_MAX) return -1;
  return file->Seek(static_cast<int>(target)) ? 0 : -1;
}

long OggTell(void* source) {
  return static_cast<cFileBase*>(source)->Tell();
}

}  // namespace

CFileOGG::CFileOGG() : decoder_(new OggVorbis_File) {
  std::memset(decoder_, 0, sizeof *decoder_);
}

CFileOGG::~CFileOGG() {
  Close(0);
  delete decoder_;
}

int CFileOGG::Close(int code) {
  if (decoderOpen_) {
    ov_clear(decoder_);
    decoderOpen_ = false;
  }
  ReleaseFile(file_);
  return code;
}

int CFileOGG::Open(const char* name) {
  Close(0);
  dataSize = 0;
  bytesRead = 0;
  file_ = FileOpen(name, kFileModeRead);
  if (!file_) return 1;

  std::memset(decoder_, 0, sizeof *decoder_);
  // No close function: the file goes back through Close, once.
  const ov_callbacks callbacks = {&OggRead, &OggSeek, nullptr, &OggTell};
  if (ov_open_callbacks(file_, decoder_, nullptr, 0, callbacks) != 0) return Close(2);
  decoderOpen_ = true;

  const vorbis_info* info = ov_info(decoder_, 0);
  if (!info || info->channels <= 0 || info->channels > 0xFFFF || info->rate <= 0) return Close(2);
  MakePcmFormat(&format, static_cast<uint32_t>(info->rate), static_cast<uint16_t>(info->channels));

  const ogg_int64_t samples = ov_pcm_total(decoder_, 0);
  if (samples < 0) return Close(2);
  const ogg_int64_t bytes = samples * format.bitsPerSample * format.channels / 8;
  dataSize =
      bytes > static_cast<ogg_int64_t>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(bytes);

  // The stream's real rate of bytes. A stream without length has none to
  // measure, and the rate of the format stays.
  const double seconds = ov_time_total(decoder_, 0);
  if (seconds > 0) {
    const double measured = std::floor(static_cast<double>(dataSize) / seconds + 0.5);
    const uint32_t e = measured > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(measured);
    if (e != format.avgBytesPerSecond) {
      DebugOutPrintf("CFileOGG::Open Warning: 2 different values of AvgBytesPerSec detected! %d %d",
                     static_cast<int>(e), static_cast<int>(format.avgBytesPerSecond));
      format.avgBytesPerSecond = e;
    }
  }
  Rewind();
  return 0;
}

void CFileOGG::Rewind() {
  bytesRead = 0;
  if (decoderOpen_) ov_pcm_seek(decoder_, 0);
}

int CFileOGG::Read(void* buffer, int count, bool loop) {
  if (count <= 0) return 0;
  auto* bytes = static_cast<char*>(buffer);
  int delivered = 0;
  bool decodedSinceRewind = true;
  while (delivered < count) {
    if (bytesRead >= dataSize) {
      // A looping read starts again unless the data has nothing to give.
      if (loop && dataSize > 0 && decodedSinceRewind) {
        Rewind();
        decodedSinceRewind = false;
        continue;
      }
      ZeroFill(buffer, delivered, count);
      return count;
    }
    if (!decoderOpen_) break;
    int section = 0;
    const long got = ov_read(decoder_, bytes + delivered, count - delivered, 0, 2, 1, &section);
    if (got == 0) {
      // The stream ended before the size its header promised: the data ends
      // here, so a looping sound restarts and another one falls silent.
      bytesRead = dataSize;
      continue;
    }
    if (got < 0) break;
    bytesRead += static_cast<uint32_t>(got);
    delivered += static_cast<int>(got);
    decodedSinceRewind = true;
  }
  // A decoder error: what was decoded stays, the rest is silence.
  ZeroFill(buffer, delivered, count);
  return delivered;
}
